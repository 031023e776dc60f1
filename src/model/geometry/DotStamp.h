#pragma once

#include <QColor>
#include <QRect>
#include <QRectF>
#include <optional>

#include "model/geometry/PainterImage.h"

class QImage;
class QPainter;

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

    bool usable() const { return target.has_value(); }
    // The pixels it may paint, in the painter's coordinates (when usable).
    QRect area() const { return target ? target->area : QRect(); }
    // Paints the dot: the pixels of its ellipse within the painter's clip.
    void fill(const QRectF& dot);

private:
    std::optional<PainterImage> target;
    unsigned int pixel = 0;
};
