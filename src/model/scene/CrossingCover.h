#pragma once

#include <QRect>
#include <QtGlobal>
#include <optional>

#include "model/geometry/PixelMask.h"

class ChCoord;
class CrossPoints;
class QPainter;

// The pixels that the crossings' dots paint in what a painter may change,
// worked out before the picture is drawn: each core marks the dots of a
// share of the crossings in a mask of its own, and the masks are united.
// A picture drawn in bands then paints each band's rows of it at the
// crossings' turn, rather than every band looking at all half a million
// crossings, and the work of the densest band (the focus, where most of
// them fall) is shared by every core.
//
// The pixels are those the dots would paint one by one: a dot's pixels do
// not depend on the dots before it, and every dot has the same opaque
// colour, so the union is the same whatever the order and the shares.
class CrossingCover {
public:
    // The cover of the crossings' dots (not highlighted) in what p may
    // change, in parts shares at once; none where p's pixels are not
    // reached directly.
    static std::optional<CrossingCover> mark(QPainter* p, const ChCoord* cc, const CrossPoints& crossings, int parts);

    // Paints its pixels within what p may change in p's pen colour, as the
    // crossings' dots would paint them; false, and nothing painted, where
    // the dots would not be written straight into p's pixels or p may
    // change pixels beyond the marked ones' area.
    bool paint(QPainter* p) const;

    const PixelMask& pixels() const { return marks; }

    // Covers made so far, over all threads.
    static qint64 made();

private:
    explicit CrossingCover(PixelMask marks);

    PixelMask marks;
};
