#pragma once

#include <QLine>
#include <QRect>
#include <optional>

#include "model/geometry/PainterImage.h"

class QPainter;
class QPen;

// Draws aliased lines one or two pixels wide that run along a pixel row or
// column (the grid's) straight into the image behind a painter, as filled
// rectangles: the toolkit strokes a two-pixel line as a polygon, which at
// a thousand crystals' worth of bands took most of a small scene's paint.
// The pixels are the toolkit's own for such a line with square caps drawn
// between whole-pixel ends: a one-pixel line paints the pixels from one end
// to the other, both included; a two-pixel line also the row or column
// before it, and the pixel before its first end.
class AxisLineStamp {
public:
    // For lines in pen, drawn by painter p with its own pen left as it is.
    // Usable when the pen is solid, one or two pixels wide with square caps,
    // of an opaque solid colour, painted opaquely and aliased, untransformed
    // into an image of 32-bit pixels, with a clip of one rectangle at most.
    AxisLineStamp(QPainter* p, const QPen& pen);

    bool usable() const { return target.has_value(); }

    // Draws the line when it runs along a row or a column and has a
    // length; otherwise draws nothing and returns false.
    bool draw(const QLine& line);

private:
    std::optional<PainterImage> target;
    int width = 1;
    unsigned int pixel = 0;
};
