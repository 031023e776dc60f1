#pragma once

#include <QRect>
#include <QRectF>
#include <algorithm>
#include <cmath>
#include <vector>

namespace DotPixels {

// floor(v) and ceil(v) as ints, for |v| < 2^31: the same numbers as
// std::floor and std::ceil, without a call into the library where the
// processor has no rounding instruction.
inline int floorToInt(double v)
{
    const int t = static_cast<int>(v);
    return t - (v < t ? 1 : 0);
}
inline int ceilToInt(double v)
{
    const int t = static_cast<int>(v);
    return t + (v > t ? 1 : 0);
}

// The ellipse of a dot grown by grow pixels, row by row: the pixels whose
// centres lie within it.
struct Ellipse {
    Ellipse(const QRectF& dot, double grow)
        : rx(dot.width() / 2 + grow), ry(dot.height() / 2 + grow), cx(dot.x() + dot.width() / 2),
          cy(dot.y() + dot.height() / 2)
    { }

    bool empty() const { return !(rx > 0) || !(ry > 0); }
    // The rows that may hold pixels of it, within bounds.
    int firstRow(const QRect& bounds) const { return std::max(bounds.top(), floorToInt(cy - ry - 0.5)); }
    int lastRow(const QRect& bounds) const { return std::min(bounds.bottom(), ceilToInt(cy + ry - 0.5)); }

    // The pixels i0 to i1 of row j within bounds whose centres lie within
    // the ellipse: centres i + 0.5 within cx -+ rx sqrt(1 - (dy / ry)^2).
    // False when the ellipse misses the row (i0 > i1 may still come back
    // where it misses only the bounds).
    bool span(int j, const QRect& bounds, int& i0, int& i1) const
    {
        const double t = rowDepth(j);
        if (t < 0)
            return false;
        spanOfHalf(rx * std::sqrt(t), bounds, i0, i1);
        return true;
    }

    const double rx, ry, cx, cy;

private:
    // 1 - (dy / ry)^2 for the centres of row j: below 0 off the ellipse.
    double rowDepth(int j) const
    {
        const double dy = (j + 0.5 - cy) / ry;
        return 1 - dy * dy;
    }
    void spanOfHalf(double half, const QRect& bounds, int& i0, int& i1) const
    {
        i0 = std::max(bounds.left(), ceilToInt(cx - half - 0.5));
        i1 = std::min(bounds.right(), floorToInt(cx + half - 0.5));
    }
};

// The pixels that a dot of half-axes rx and ry may paint, wherever within
// a small square its centre lies, as offsets from the pixel the centre falls
// in. That pixel is cut into kCells x kCells squares; for a centre in square
// (a, b) (a along x), the dot may paint in row offset top() + k the column
// offsets spansOf(a, b)[2k] to spansOf(a, b)[2k + 1]. A pixel goes in when
// some centre in the square comes within the ellipse of it, with a margin
// far above any rounding of the pixel rule.
class Footprints {
public:
    static constexpr int kCells = 32;

    Footprints(double rx, double ry) : rx(rx), ry(ry), w(ceilToInt(rx) + 1), h(ceilToInt(ry) + 1)
    {
        spans.resize(static_cast<size_t>(kCells * kCells * rows()) * 2);
        filled.resize(static_cast<size_t>(kCells * kCells) * 2);
        for (int b = 0; b < kCells; ++b) {
            for (int a = 0; a < kCells; ++a) {
                int rowFrom = rows(), rowTo = -1;
                for (int k = 0; k < rows(); ++k) {
                    const double v = nearest(top() + k + 0.5, b) / ry;
                    int lo = w + 1, hi = -w - 1;
                    for (int e = -w; e <= w; ++e) {
                        const double u = nearest(e + 0.5, a) / rx;
                        if (u * u + v * v <= 1 + 1e-6) {
                            lo = std::min(lo, e);
                            hi = std::max(hi, e);
                        }
                    }
                    signed char* span = &spans[index(a, b, k)];
                    span[0] = static_cast<signed char>(lo);
                    span[1] = static_cast<signed char>(hi);
                    if (lo <= hi) {
                        rowFrom = std::min(rowFrom, k);
                        rowTo = k;
                    }
                }
                const size_t cell = static_cast<size_t>(b * kCells + a) * 2;
                filled[cell] = static_cast<signed char>(rowFrom);
                filled[cell + 1] = static_cast<signed char>(rowTo);
            }
        }
    }

    // For dots of no more than this size, whose spans a mask asks about at
    // once.
    static bool fits(double rx, double ry) { return rx > 0 && ry > 0 && rx <= 24 && ry <= 24; }
    bool sizeOf(double x, double y) const { return x == rx && y == ry; }
    int top() const { return -h; }
    int rows() const { return 2 * h + 1; }
    // The square of the pixel a fraction f in [0, 1) of it falls in.
    static int cellOf(double f) { return std::min(kCells - 1, static_cast<int>(f * kCells)); }
    // The spans of square (a, b): first and last of row top + k at 2k, 2k + 1.
    const signed char* spansOf(int a, int b) const { return &spans[index(a, b, 0)]; }
    // The first and last k of square (a, b) whose span holds any pixel.
    int firstRow(int a, int b) const { return filled[static_cast<size_t>(b * kCells + a) * 2]; }
    int lastRow(int a, int b) const { return filled[static_cast<size_t>(b * kCells + a) * 2 + 1]; }

private:
    // The nearest that a centre offset f in square n's [n, n + 1] / kCells
    // comes to c.
    static double nearest(double c, int n)
    {
        const double lo = double(n) / kCells, hi = double(n + 1) / kCells;
        return c >= lo && c <= hi ? 0.0 : std::min(std::fabs(c - lo), std::fabs(c - hi));
    }
    size_t index(int a, int b, int k) const
    {
        return (static_cast<size_t>(b * kCells + a) * static_cast<size_t>(rows()) + static_cast<size_t>(k)) * 2;
    }

    double rx, ry;
    int w, h;
    std::vector<signed char> spans;
    std::vector<signed char> filled;
};

// Calls visit(i, j) for the pixels within bounds whose centres lie within
// the ellipse of the dot grown by grow pixels, row by row; stops when visit
// returns false, and then returns false.
template <typename Visit> bool forPixelsWithin(const QRectF& dot, double grow, const QRect& bounds, Visit visit)
{
    const Ellipse e(dot, grow);
    if (e.empty() || bounds.isEmpty())
        return true;
    const int j1 = e.lastRow(bounds);
    for (int j = e.firstRow(bounds); j <= j1; ++j) {
        int i0 = 0, i1 = -1;
        if (!e.span(j, bounds, i0, i1))
            continue;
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
