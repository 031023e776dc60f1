/*
 * Combines two sources of what is already painted: a byte per device pixel set by earlier dots
 * and, where the image can be read, its pixels compared with the fill colour. covers() tests a
 * slightly enlarged ellipse while add() marks a slightly shrunken one, so a doubtful rim leads to
 * filling, not skipping.
 */
#include "model/geometry/DotCoverage.h"

#include "model/geometry/DotPixels.h"
#include "model/geometry/PainterImage.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>

DotCoverage::DotCoverage(QPainter* p, const QColor& colour)
{
    const QPaintDevice* device = p->device();
    if (!device || colour.alpha() != 255 || p->compositionMode() != QPainter::CompositionMode_SourceOver
        || !p->transform().isIdentity())
        return;
    width = device->width();
    height = device->height();
    if (width <= 0 || height <= 0)
        return;
    usable = true;
    marked.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    pixel = colour.rgb() | 0xff000000u;

    if (const std::optional<PainterImage> image = PainterImage::of(p)) {
        target = image->image;
        offsetX = image->offset.x();
        offsetY = image->offset.y();
    }
}

bool DotCoverage::paintedAt(int i, int j) const
{
    if (marked[static_cast<size_t>(j) * static_cast<size_t>(width) + static_cast<size_t>(i)])
        return true;
    if (!target)
        return false;
    const int x = i + offsetX, y = j + offsetY;
    // A pixel outside the image cannot be read back and counts as unpainted.
    if (x < 0 || y < 0 || x >= target->width() || y >= target->height())
        return false;
    const auto* line = reinterpret_cast<const unsigned int*>(target->constScanLine(y));
    return line[x] == pixel;
}

bool DotCoverage::covers(const QRectF& dot) const
{
    if (!usable || !DotPixels::near(dot))
        return false;
    // Stops at the first unpainted pixel; a dot holding no pixel centre within the canvas counts
    // as covered.
    return DotPixels::forPixelsWithin(dot, kOutset, QRect(0, 0, width, height),
                                      [this](int i, int j) { return paintedAt(i, j); });
}

void DotCoverage::add(const QRectF& dot)
{
    if (!usable || !DotPixels::near(dot))
        return;
    // The negative growth takes 0.2 off each half-axis, so a dot narrower than 0.4 marks nothing.
    DotPixels::forPixelsWithin(dot, -kInset, QRect(0, 0, width, height), [this](int i, int j) {
        marked[static_cast<size_t>(j) * static_cast<size_t>(width) + static_cast<size_t>(i)] = 1;
        return true;
    });
}
