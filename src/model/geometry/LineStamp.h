#pragma once

#include <QLineF>
#include <QList>
#include <QPointF>
#include <memory>
#include <optional>
#include <vector>

#include "model/geometry/PainterImage.h"

class QPainter;
class QPen;

// Draws aliased one-pixel lines of one opaque colour straight into the
// pixels of the image behind a painter, where there is one: the toolkit's
// line costs some five microseconds, and a thousand crystals draw fourteen
// thousand lines across the window.
//
// Coordinates are the painter's pixel coordinates, pixel m covering [m,
// m + 1). Along the line's major axis (x for lines at most 45 degrees from
// the horizontal, else y) each pixel m between the two ends' pixels, both
// included, takes the one pixel of the minor axis that the line crosses at
// m + 0.5 where it climbs along the minor axis, at m where it falls: the
// toolkit's own rule for its aliased lines with square caps, which it
// computes in fixed point (see the README). The line is given by
// an anchor and a direction rather than by its two ends, so that its pixels
// do not depend on where a view cuts it: a shifted view shifts them by
// exactly the same number of pixels. A dashed pen counts its dashes along
// the major axis from the anchor's pixel.
class LineStamp {
    struct DashTable;

public:
    // What a stamp draws its lines with: its pen's width, colour and dashes.
    struct Ink {
        double width = 1;
        unsigned int pixel = 0;
        // The dash pattern (kept for the program's life), or none: solid.
        const DashTable* dashes = nullptr;
    };

    // For lines in the painter's pen. Usable when the pen is at most 16
    // pixels wide (widths of 0 and 1 draw one pixel), of an opaque solid
    // colour, solid or dashed in whole pen widths, painted opaquely and
    // aliased, untransformed into an image of 32-bit pixels, with a clip of
    // one rectangle at most.
    explicit LineStamp(QPainter* p);
    // For lines in pen, drawn by painter p with its own pen left as it is.
    LineStamp(QPainter* p, const QPen& pen);

    // For lines in the ink of a usable stamp, into target.
    LineStamp(const PainterImage& target, const Ink& ink);

    bool usable() const { return target.has_value(); }
    Ink ink() const { return {width, pixel, dashes}; }

    // The pixels of the line through anchor along direction whose major
    // coordinates lie between those of a and b. Where a one-pixel line of
    // the same colour, solid, on the same anchor and direction, is drawn
    // next from drawnNext's one end to its other, the pixels it will
    // draw again are left out (a beam's dashed carrier under the beam).
    void draw(const QPointF& anchor, const QPointF& direction, const QPointF& a, const QPointF& b,
              const QLineF* drawnNext = nullptr);

    // The pixels that one-pixel lines have looked at so far on this thread
    // (each drawn or, off the area's minor range or in a gap, not).
    static qint64 visited();
    // Adds pixels that lines looked at on other threads for this one (a
    // picture drawn in bands).
    static void countVisited(qint64 pixels);

private:
    // A pen wider than a pixel: the pixels whose centres lie within half its
    // width of the line, square to it, and within half its width beyond the
    // ends along the major axis (square caps); dashes counted in pen widths
    // along the line. The toolkit's own wide line differs on the band's rim
    // and at the caps, which it cuts square to the line.
    void drawWide(const QPointF& anchor, const QPointF& direction, const QPointF& a, const QPointF& b);

    std::optional<PainterImage> target;
    double width = 1;
    unsigned int pixel = 0;
    // A dash pattern of whole pen widths, pixel by pixel.
    struct DashTable {
        // Whether each pixel of one period of the pattern is drawn.
        std::vector<char> drawn;
        // How many pixels from each one of the period on are alike (drawn
        // or not), up to the period's end.
        std::vector<int> sameFrom;
        // The table of pattern, or none where it is not of whole widths
        // from 1 to 64 (or the program has seen too many patterns). Each
        // table is made once and kept for the program's life, so that a
        // stamp and a record of its lines may point at it from any thread.
        static const DashTable* of(const QList<qreal>& pattern);
        // A new table of pattern, or none.
        static std::unique_ptr<const DashTable> built(const QList<qreal>& pattern);
    };
    // For a dashed pen; none for a solid one.
    const DashTable* dashes = nullptr;
};
