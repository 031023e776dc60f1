#include "model/geometry/DotCoverage.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <algorithm>
#include <cmath>

DotCoverage::DotCoverage(const QPainter* p, const QColor& colour)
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

    // The image behind the painter: the device itself, or a window's
    // backing store that a widget paints into at an offset.
    QPaintEngine* engine = const_cast<QPainter*>(p)->paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || !engine->paintDevice()
        || engine->paintDevice()->devType() != QInternal::Image)
        return;
    const QTransform t = p->deviceTransform();
    if (t.type() > QTransform::TxTranslate || t.dx() != std::floor(t.dx()) || t.dy() != std::floor(t.dy()))
        return;
    const auto* image = static_cast<const QImage*>(engine->paintDevice());
    const QImage::Format f = image->format();
    if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32 && f != QImage::Format_ARGB32_Premultiplied)
        return;
    target = image;
    offsetX = static_cast<int>(t.dx());
    offsetY = static_cast<int>(t.dy());
}

namespace {

// Calls visit(i, j) for the canvas pixels whose centres lie within the
// ellipse of the dot grown by grow pixels; stops when visit returns false.
template <typename Visit>
bool forPixelsWithin(const QRectF& dot, double grow, int width, int height, Visit visit)
{
    const double rx = dot.width() / 2 + grow, ry = dot.height() / 2 + grow;
    if (!(rx > 0) || !(ry > 0))
        return true;
    const double cx = dot.x() + dot.width() / 2, cy = dot.y() + dot.height() / 2;
    const int j0 = std::max(0, static_cast<int>(std::floor(cy - ry - 0.5)));
    const int j1 = std::min(height - 1, static_cast<int>(std::ceil(cy + ry - 0.5)));
    // Row by row, the pixels whose centres lie within the ellipse: centres
    // i + 0.5 within cx -+ rx sqrt(1 - (dy / ry)^2).
    for (int j = j0; j <= j1; ++j) {
        const double dy = (j + 0.5 - cy) / ry;
        const double t = 1 - dy * dy;
        if (t < 0)
            continue;
        const double half = rx * std::sqrt(t);
        const int i0 = std::max(0, static_cast<int>(std::ceil(cx - half - 0.5)));
        const int i1 = std::min(width - 1, static_cast<int>(std::floor(cx + half - 0.5)));
        for (int i = i0; i <= i1; ++i) {
            if (!visit(i, j))
                return false;
        }
    }
    return true;
}

// Far or non-finite dots are left to the painter, which clips them.
bool near(const QRectF& dot)
{
    return std::isfinite(dot.x()) && std::isfinite(dot.y()) && std::fabs(dot.x()) < 1e6 && std::fabs(dot.y()) < 1e6;
}

}

bool DotCoverage::paintedAt(int i, int j) const
{
    if (marked[static_cast<size_t>(j) * static_cast<size_t>(width) + static_cast<size_t>(i)])
        return true;
    if (!target)
        return false;
    const int x = i + offsetX, y = j + offsetY;
    if (x < 0 || y < 0 || x >= target->width() || y >= target->height())
        return false;
    const auto* line = reinterpret_cast<const unsigned int*>(target->constScanLine(y));
    return line[x] == pixel;
}

bool DotCoverage::covers(const QRectF& dot) const
{
    if (!usable || !near(dot))
        return false;
    return forPixelsWithin(dot, kOutset, width, height, [this](int i, int j) { return paintedAt(i, j); });
}

void DotCoverage::add(const QRectF& dot)
{
    if (!usable || !near(dot))
        return;
    forPixelsWithin(dot, -kInset, width, height, [this](int i, int j) {
        marked[static_cast<size_t>(j) * static_cast<size_t>(width) + static_cast<size_t>(i)] = 1;
        return true;
    });
}
