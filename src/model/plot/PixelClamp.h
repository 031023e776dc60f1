#pragma once

#include <cmath>
#include <optional>

// Conversion of double pixel coordinates to integer pixels that is defined
// for any double: far-away values are clamped to a range that the painter
// handles safely, and values that are not finite give no pixel at all.
namespace PixelClamp {

// Large enough for any canvas, small enough that sums of a few such values
// still fit in an int.
constexpr double kLimit = 1.0e7;

inline std::optional<int> toPixel(double v)
{
    if (!std::isfinite(v))
        return std::nullopt;
    if (v > kLimit)
        v = kLimit;
    else if (v < -kLimit)
        v = -kLimit;
    return static_cast<int>(v); // truncates toward zero
}

// How far below a whole number a pixel position still counts as on it. A
// view moved by whole pixels computes the same positions anew a few units
// in the last place off; positions that fall exactly on a pixel edge (round
// views, round coordinates) would then flip between the two pixels.
constexpr double kEdgeSnap = 1e-7;

// The pixel a position falls in, positions a hair below a pixel edge
// counted as on it; for finite values of at most kLimit in size.
inline double pixelOf(double v)
{
    return std::floor(v + kEdgeSnap);
}

// The same clamp on a double that stays a double (dot and text positions).
inline std::optional<double> clamp(double v)
{
    if (!std::isfinite(v))
        return std::nullopt;
    if (v > kLimit)
        return kLimit;
    if (v < -kLimit)
        return -kLimit;
    return v;
}

}

#include <QLine>

namespace PixelClamp {

// A segment between two double pixel positions, cut to the square of side
// 2 kLimit around the canvas origin (so a far end keeps the segment's
// direction). Nothing is returned when an end is not finite or the segment
// misses the square.
inline std::optional<QLineF> lineF(double x0, double y0, double x1, double y1)
{
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1))
        return std::nullopt;
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    if (!std::isfinite(dx) || !std::isfinite(dy))
        return std::nullopt;
    double t0 = 0, t1 = 1;
    // Liang-Barsky against -kLimit <= x, y <= kLimit.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 + kLimit, kLimit - x0, y0 + kLimit, kLimit - y0};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return std::nullopt;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0) {
            if (r > t1)
                return std::nullopt;
            if (r > t0)
                t0 = r;
        } else {
            if (r < t0)
                return std::nullopt;
            if (r < t1)
                t1 = r;
        }
    }
    return QLineF(x0 + t0 * dx, y0 + t0 * dy, x0 + t1 * dx, y0 + t1 * dy);
}

// The same segment as an integer line, its ends truncated.
inline std::optional<QLine> line(double x0, double y0, double x1, double y1)
{
    const std::optional<QLineF> l = lineF(x0, y0, x1, y1);
    if (!l)
        return std::nullopt;
    const auto ax = toPixel(l->x1()), ay = toPixel(l->y1());
    const auto bx = toPixel(l->x2()), by = toPixel(l->y2());
    if (!ax || !ay || !bx || !by)
        return std::nullopt;
    return QLine(*ax, *ay, *bx, *by);
}

}
