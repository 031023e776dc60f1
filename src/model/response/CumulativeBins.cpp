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
    , a3(static_cast<std::size_t>((this->n + 2) * channels), 0.0)
    , a2(a3.size(), 0.0)
    , a1(a3.size(), 0.0)
    , a0(a3.size(), 0.0)
{
}

// The truncated powers at corner b, with x = origin + i width and
// b = origin + beta width, as powers of i.
void CumulativeBins::term(double corner, const Coefficients& first, const Coefficients& second)
{
    const double beta = (corner - origin) / width;
    if (!(beta <= n))
        return;
    const std::size_t from
        = (beta <= 0 ? 0 : static_cast<std::size_t>(std::ceil(beta))) * static_cast<std::size_t>(channels);
    for (int c = 0; c < channels; ++c) {
        const Coefficients& k = c == 0 ? first : second;
        const double h3 = k.c3 * width * width * width, h2 = k.c2 * width * width, h1 = k.c1 * width;
        const std::size_t at = from + static_cast<std::size_t>(c);
        a3[at] += h3;
        a2[at] += -3 * beta * h3 + h2;
        a1[at] += 3 * beta * beta * h3 - 2 * beta * h2 + h1;
        a0[at] += -beta * beta * beta * h3 + beta * beta * h2 - beta * h1 + k.c0;
    }
}

void CumulativeBins::add(double q1, double q2, double w, double m, double v, double slope)
{
    if (!(m > 0) || n <= 0)
        return;
    if (q1 > q2)
        std::swap(q1, q2);
    const double top = origin + n * width;
    if (q1 - w / 2 >= top || q2 + w / 2 <= origin)
        return;
    double l = q2 - q1;
    const double narrow = kNarrow * width;
    // A piece reaching far below the bins: what lies wholly below them
    // (beyond its blur) is left out, so that no corner stands far off.
    const double middle = (q1 + q2) / 2;
    const double cut = origin - w;
    if (l >= narrow && q1 < cut - n * width) {
        m *= (q2 - cut) / l;
        v += slope * ((q2 + cut) / 2 - middle);
        q1 = cut;
        l = q2 - q1;
    }
    const double centre = (q1 + q2) / 2;
    // The second channel's density is (v + slope (x - centre)) times the
    // first's: its cumulative share gains one power at each corner.
    auto quadratic = [&](double b, double c) {
        term(b, {0, c, 0, 0}, {2 * c * slope / 3, c * v + c * slope * (b - centre), 0, 0});
    };
    auto linear = [&](double b, double c) {
        term(b, {0, 0, c, 0}, {0, c * slope / 2, c * v + c * slope * (b - centre), 0});
    };
    if (l >= narrow && w >= narrow) {
        const double c = m / (2 * l * w);
        quadratic(q1 - w / 2, c);
        quadratic(q2 - w / 2, -c);
        quadratic(q1 + w / 2, -c);
        quadratic(q2 + w / 2, c);
    } else if (l >= narrow || w >= narrow) {
        const double lo = l >= narrow ? q1 : centre - w / 2;
        const double hi = l >= narrow ? q2 : centre + w / 2;
        const double c = m / (hi - lo);
        linear(lo, c);
        linear(hi, -c);
    } else {
        term(centre, {0, 0, 0, m}, {0, 0, 0, m * v});
    }
}

std::vector<double> CumulativeBins::masses(int channel) const
{
    std::vector<double> cumulative(static_cast<std::size_t>(n + 1), 0.0);
    double s3 = 0, s2 = 0, s1 = 0, s0 = 0, largest = 0;
    for (int i = 0; i <= n; ++i) {
        const std::size_t k = static_cast<std::size_t>(i * channels + channel);
        s3 += a3[k];
        s2 += a2[k];
        s1 += a1[k];
        s0 += a0[k];
        const double x = i;
        cumulative[static_cast<std::size_t>(i)] = ((s3 * x + s2) * x + s1) * x + s0;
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
