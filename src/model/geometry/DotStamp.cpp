#include "model/geometry/DotStamp.h"

#include <QPainter>

#include "model/geometry/DotPixels.h"

DotStamp::DotStamp(QPainter* p, const QColor& colour)
{
    if (colour.alpha() != 255 || p->compositionMode() != QPainter::CompositionMode_SourceOver || p->opacity() != 1.0)
        return;
    // A clip of more than one rectangle is left to the toolkit.
    const std::optional<PainterImage> image = PainterImage::of(p);
    if (!image || !image->areaKnown)
        return;
    target = *image;
    pixel = colour.rgb() | 0xff000000u;
}

void DotStamp::fill(const QRectF& dot)
{
    if (!target || !DotPixels::near(dot))
        return;
    // A dot wholly beside the area paints nothing there (a pan draws thin
    // strips of the canvas).
    const QRect& area = target->area;
    if (dot.right() < area.left() || dot.left() > area.right() + 1 || dot.bottom() < area.top()
        || dot.top() > area.bottom() + 1)
        return;
    DotPixels::forPixelsWithin(dot, 0, target->area, [&](int i, int j) {
        *target->pixelAt(i, j) = pixel;
        return true;
    });
}
