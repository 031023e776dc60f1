#include "model/geometry/DotStamp.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <algorithm>
#include <cmath>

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
    const double rx = dot.width() / 2, ry = dot.height() / 2;
    if (!(rx > 0) || !(ry > 0))
        return;
    const double cx = dot.x() + rx, cy = dot.y() + ry;
    // The pixels whose centres (i + 0.5, j + 0.5) lie within the ellipse,
    // tried over its bounding box: a dot is a few pixels across.
    const int i0 = std::max(allowed.left(), static_cast<int>(std::floor(cx - rx - 0.5)));
    const int i1 = std::min(allowed.right(), static_cast<int>(std::ceil(cx + rx - 0.5)));
    const int j0 = std::max(allowed.top(), static_cast<int>(std::floor(cy - ry - 0.5)));
    const int j1 = std::min(allowed.bottom(), static_cast<int>(std::ceil(cy + ry - 0.5)));
    // The engine paints into the image's pixels as they were when it began;
    // writing through the constant pixels keeps the image from detaching
    // from them.
    const qsizetype stride = target->bytesPerLine();
    auto* const bits = const_cast<uchar*>(target->constBits());
    for (int j = j0; j <= j1; ++j) {
        const double dy = (j + 0.5 - cy) / ry;
        const double rest = 1 - dy * dy;
        if (rest < 0)
            continue;
        auto* line = reinterpret_cast<unsigned int*>(bits + static_cast<qsizetype>(j + offsetY) * stride) + offsetX;
        for (int i = i0; i <= i1; ++i) {
            const double dx = (i + 0.5 - cx) / rx;
            if (dx * dx <= rest)
                line[i] = pixel;
        }
    }
}
