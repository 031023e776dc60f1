#include "model/scene/ViewFit.h"

#include <algorithm>
#include <cmath>

namespace ViewFit {

void Bounds::widen(double x, double y)
{
    if (!std::isfinite(x) || !std::isfinite(y))
        return;
    if (x < xmin)
        xmin = x;
    if (x > xmax)
        xmax = x;
    if (y < ymin)
        ymin = y;
    if (y > ymax)
        ymax = y;
}

namespace {
// An extent that is not zero and not lost against the coordinates.
double minimumExtent(double a, double b)
{
    return std::max(1.0, 1e-6 * std::max(std::fabs(a), std::fabs(b)));
}
}

QRectF Bounds::fitted() const
{
    if (empty())
        return defaultRect();
    double x0 = xmin, x1 = xmax, y0 = ymin, y1 = ymax;
    double w = x1 - x0, h = y1 - y0;
    if (!(w > 0) && !(h > 0)) {
        // One point: a square around it of the default view's size.
        const double half = std::max(defaultRect().width() / 1.2 / 2, minimumExtent(x0, y0) / 2);
        x0 -= half;
        x1 += half;
        y0 -= half;
        y1 += half;
    } else if (!(w > 0)) {
        const double half = std::max(h, minimumExtent(x0, x1)) / 2;
        x0 -= half;
        x1 += half;
    } else if (!(h > 0)) {
        const double half = std::max(w, minimumExtent(y0, y1)) / 2;
        y0 -= half;
        y1 += half;
    }
    w = x1 - x0;
    h = y1 - y0;
    const QRectF rect(x0 - 0.1 * w, y0 - 0.1 * h, 1.2 * w, 1.2 * h);
    return usable(rect) ? rect : defaultRect();
}

bool usable(const QRectF& rect)
{
    const double x1 = rect.x() + rect.width(), y1 = rect.y() + rect.height();
    return std::isfinite(rect.x()) && std::isfinite(rect.y()) && std::isfinite(x1) && std::isfinite(y1)
           && rect.width() > 0 && rect.height() > 0 && x1 > rect.x() && y1 > rect.y();
}

QRectF centredOn(const QRectF& rect, const Point& p)
{
    // A rectangle without a usable size (only ever written from outside)
    // would keep it forever: it takes the size of the default view instead.
    const QRectF sized = usable(rect) ? rect : defaultRect();
    const QRectF moved(p.x - sized.width() / 2, p.y - sized.height() / 2, sized.width(), sized.height());
    return usable(moved) ? moved : sized;
}

}
