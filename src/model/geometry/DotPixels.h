#pragma once

#include <QRect>
#include <QRectF>
#include <algorithm>
#include <cmath>

namespace DotPixels {

// Calls visit(i, j) for the pixels within bounds whose centres lie within
// the ellipse of the dot grown by grow pixels, row by row; stops when visit
// returns false, and then returns false.
template <typename Visit> bool forPixelsWithin(const QRectF& dot, double grow, const QRect& bounds, Visit visit)
{
    const double rx = dot.width() / 2 + grow, ry = dot.height() / 2 + grow;
    if (!(rx > 0) || !(ry > 0) || bounds.isEmpty())
        return true;
    const double cx = dot.x() + dot.width() / 2, cy = dot.y() + dot.height() / 2;
    const int j0 = std::max(bounds.top(), static_cast<int>(std::floor(cy - ry - 0.5)));
    const int j1 = std::min(bounds.bottom(), static_cast<int>(std::ceil(cy + ry - 0.5)));
    // The pixels whose centres lie within the ellipse: centres i + 0.5
    // within cx -+ rx sqrt(1 - (dy / ry)^2).
    for (int j = j0; j <= j1; ++j) {
        const double dy = (j + 0.5 - cy) / ry;
        const double t = 1 - dy * dy;
        if (t < 0)
            continue;
        const double half = rx * std::sqrt(t);
        const int i0 = std::max(bounds.left(), static_cast<int>(std::ceil(cx - half - 0.5)));
        const int i1 = std::min(bounds.right(), static_cast<int>(std::floor(cx + half - 0.5)));
        for (int i = i0; i <= i1; ++i) {
            if (!visit(i, j))
                return false;
        }
    }
    return true;
}

// Far or non-finite dots are left to the painter, which clips them: their
// pixel indices would not fit an int.
inline bool near(const QRectF& dot)
{
    return std::isfinite(dot.x()) && std::isfinite(dot.y()) && std::fabs(dot.x()) < 1e6 && std::fabs(dot.y()) < 1e6;
}

}
