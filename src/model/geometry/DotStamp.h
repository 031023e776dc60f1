#pragma once

#include <QColor>
#include <QRect>
#include <QRectF>
#include <memory>
#include <optional>
#include <vector>

#include "model/geometry/PainterImage.h"
#include "model/geometry/PixelMask.h"

class QImage;
class QPainter;
namespace DotPixels {
struct Ellipse;
class Footprints;
}

// Paints round dots of one opaque colour straight into the pixels of the
// image behind a painter, where there is one: the toolkit's path fill costs
// some two microseconds per dot, and a thousand crystals cross in half a
// million points. A pixel takes the colour when its centre lies within the
// dot's ellipse: the ellipse itself, where the toolkit's fill follows a
// flattened outline that may differ from it by a twentieth of a pixel.
class DotStamp {
public:
    // For dots filled by painter p in colour. Usable only when the painter
    // draws untransformed, opaquely, into an image of 32-bit pixels, with a
    // clip of one rectangle at most.
    DotStamp(QPainter* p, const QColor& colour);
    // For dots marked in a mask of area (marks()) rather than painted: the
    // pixels they would paint into a painter whose area that is. Passes over
    // painted dots from the start.
    explicit DotStamp(const QRect& area);
    ~DotStamp();
    DotStamp(const DotStamp&) = delete;
    DotStamp& operator=(const DotStamp&) = delete;

    bool usable() const { return active; }
    // The pixels it may paint, in the painter's coordinates (when usable).
    QRect area() const { return bounds; }
    // From now on, passes over a dot whose pixels this stamp has all painted
    // already: where crossings pile up near a focus, most dots fall on
    // pixels of earlier ones. Exact, since every dot of the stamp has the
    // same opaque colour; it keeps a bit for each pixel of the area.
    void skipPainted();
    // Paints the dot: the pixels of its ellipse within the painter's clip.
    void fill(const QRectF& dot);
    // Paints the pixels marked in marks that lie within its area, as
    // filling the dots that marked them would (when usable and painting).
    void fillMarked(const PixelMask& marks);
    // The pixels painted or marked so far, once it passes over painted dots.
    const PixelMask* marks() const { return mask ? &*mask : nullptr; }
    // Those pixels, taken out of the stamp (an empty mask where it kept
    // none), which passes over no more dots.
    PixelMask takeMarks();

    // The dots written pixel by pixel, and those passed over as painted; of
    // those, the ones whose centre fell into a small square found covered
    // before (no look at the mask).
    struct Work {
        qint64 stamped = 0;
        qint64 skipped = 0;
        qint64 remembered = 0;
    };
    const Work& work() const { return done; }

private:
    // Whether the mask holds every pixel that a dot of e's size may paint
    // with its centre in the small square where e's lies: a few words of
    // the mask, and no arithmetic on the dot's rim.
    bool painted(const DotPixels::Ellipse& e);

    bool active = false;
    QRect bounds;
    // The image painted, or none where the dots are only marked.
    std::optional<PainterImage> target;
    unsigned int pixel = 0;
    std::optional<PixelMask> mask;
    std::unique_ptr<DotPixels::Footprints> footprints;
    // The small squares of centres last found covered, by a hash of their
    // place.
    static constexpr size_t kCoveredSlots = 4096;
    std::vector<quint64> coveredSquares;
    Work done;
};
