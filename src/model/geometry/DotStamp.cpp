#include "model/geometry/DotStamp.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>

#include "model/geometry/DotPixels.h"

DotStamp::DotStamp(QPainter* p, const QColor& colour)
{
    const QPaintDevice* device = p->device();
    if (!device || colour.alpha() != 255 || p->compositionMode() != QPainter::CompositionMode_SourceOver
        || p->opacity() != 1.0 || !p->transform().isIdentity())
        return;
    int dx = 0, dy = 0;
    QImage* image = DotPixels::imageBehind(p, dx, dy);
    if (!image)
        return;
    // The pixels the painter may paint: its device, its own clip, the
    // region the window system asked for, and the image itself. A clip of
    // more than one rectangle is left to the toolkit.
    QRect area(0, 0, device->width(), device->height());
    if (p->hasClipping()) {
        const QRegion clip = p->clipRegion();
        if (clip.rectCount() > 1)
            return;
        area &= clip.boundingRect();
    }
    const QRegion system = p->paintEngine()->systemClip();
    if (!system.isEmpty()) {
        if (system.rectCount() > 1)
            return;
        area &= system.boundingRect().translated(-dx, -dy);
    }
    area &= image->rect().translated(-dx, -dy);
    target = image;
    offsetX = dx;
    offsetY = dy;
    allowed = area;
    pixel = colour.rgb() | 0xff000000u;
}

void DotStamp::fill(const QRectF& dot)
{
    if (!target || !DotPixels::near(dot))
        return;
    // The engine paints into the image's pixels as they were when it began;
    // writing through the constant pixels keeps the image from detaching
    // from them.
    const qsizetype stride = target->bytesPerLine();
    auto* const bits = const_cast<uchar*>(target->constBits());
    DotPixels::forPixelsWithin(dot, 0, allowed, [&](int i, int j) {
        auto* line = reinterpret_cast<unsigned int*>(bits + static_cast<qsizetype>(j + offsetY) * stride);
        line[i + offsetX] = pixel;
        return true;
    });
}
