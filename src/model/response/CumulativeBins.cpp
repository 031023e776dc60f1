#include "model/response/CumulativeBins.h"

#include <algorithm>
#include <cmath>

namespace {

// Widths below this share of a bin count as none: the piece's cumulative
// share then has a kink or a step there instead of a rounded corner.
constexpr double kNarrow = 1e-3;

}

CumulativeBins::CumulativeBins(double origin, double width, int n, int channels)
    : origin(origin)
    , width(width)
    , n(std::max(n, 0))
    , channels(channels)
    , a2(static_cast<std::size_t>((this->n + 2) * channels), 0.0)
    , a1(a2.size(), 0.0)
    , a0(a2.size(), 0.0)
{
}

// c2 (x - b)^2 + c1 (x - b) + c0 for x >= b, with x = origin + i width and
// b = origin + beta width.
// The second channel gets the same term times scale2.
void CumulativeBins::term(double corner, double c2, double c1, double c0, double scale2)
{
    const double beta = (corner - origin) / width;
    if (!(beta <= n))
        return;
    const std::size_t from = (beta <= 0 ? 0 : static_cast<std::size_t>(std::ceil(beta))) * static_cast<std::size_t>(channels);
    const double h2 = c2 * width * width, h1 = c1 * width;
    const double b2 = h2, b1 = -2 * beta * h2 + h1, b0 = beta * beta * h2 - beta * h1 + c0;
    a2[from] += b2;
    a1[from] += b1;
    a0[from] += b0;
    if (channels > 1) {
        a2[from + 1] += b2 * scale2;
        a1[from + 1] += b1 * scale2;
        a0[from + 1] += b0 * scale2;
    }
}

void CumulativeBins::add(double q1, double q2, double w, double m, double m2)
{
    if (!(m > 0) || n <= 0)
        return;
    const double scale2 = m2 / m;
    if (q1 > q2)
        std::swap(q1, q2);
    const double top = origin + n * width;
    if (q1 - w / 2 >= top)
        return;
    if (q2 + w / 2 <= origin)
        return;
    double l = q2 - q1;
    const double narrow = kNarrow * width;
    // A piece reaching far below the bins: what lies wholly below them
    // (beyond its blur) is left out, so that no corner stands far off.
    const double cut = origin - w;
    if (l >= narrow && q1 < cut - n * width) {
        m *= (q2 - cut) / l;
        q1 = cut;
        l = q2 - q1;
    }
    if (l >= narrow && w >= narrow) {
        const double c = m / (2 * l * w);
        term(q1 - w / 2, c, 0, 0, scale2);
        term(q2 - w / 2, -c, 0, 0, scale2);
        term(q1 + w / 2, -c, 0, 0, scale2);
        term(q2 + w / 2, c, 0, 0, scale2);
    } else if (l >= narrow || w >= narrow) {
        const double lo = l >= narrow ? q1 : (q1 + q2) / 2 - w / 2;
        const double hi = l >= narrow ? q2 : (q1 + q2) / 2 + w / 2;
        const double c = m / (hi - lo);
        term(lo, 0, c, 0, scale2);
        term(hi, 0, -c, 0, scale2);
    } else {
        term((q1 + q2) / 2, 0, 0, m, scale2);
    }
}

std::vector<double> CumulativeBins::masses(int channel) const
{
    std::vector<double> cumulative(static_cast<std::size_t>(n + 1), 0.0);
    double s2 = 0, s1 = 0, s0 = 0, largest = 0;
    for (int i = 0; i <= n; ++i) {
        const std::size_t k = static_cast<std::size_t>(i * channels + channel);
        s2 += a2[k];
        s1 += a1[k];
        s0 += a0[k];
        const double x = i;
        cumulative[static_cast<std::size_t>(i)] = (s2 * x + s1) * x + s0;
        largest = std::max(largest, std::fabs(cumulative[static_cast<std::size_t>(i)]));
    }
    // Differences below the rounding of the sums are none.
    const double noise = 1e-12 * largest;
    std::vector<double> out(static_cast<std::size_t>(n), 0.0);
    for (int i = 0; i < n; ++i) {
        const double m = cumulative[static_cast<std::size_t>(i + 1)] - cumulative[static_cast<std::size_t>(i)];
        out[static_cast<std::size_t>(i)] = m > noise ? m : 0.0;
    }
    return out;
}
