/*
 * Turns families of ray nodes, or a sampled function, into histograms of energy offsets, then
 * combines and measures them. For nodes, the span of the usable ones sets the grid, each pair of
 * neighbours is laid down in even pieces, and the sum is scaled to 1. Convolution adds the offsets
 * of two histograms, and the width is read from the half-maximum crossings. An empty mass vector
 * stands for no result, and convolution passes it on.
 */
#include "model/response/EnergySpread.h"

#include <algorithm>
#include <cmath>

namespace {

// Bins cannot grow without bound: a family wider than this many bins is
// put on a coarser grid.
constexpr int kMaxBins = 1 << 16;

// A node whose ray got through with a finite energy and weight.
bool usable(const EnergySpread::Node& n)
{
    // A weight of zero is accepted, so such a node still counts towards the span and forms
    // segments with its neighbours.
    return n.valid && std::isfinite(n.offset) && std::isfinite(n.weight) && n.weight >= 0;
}

}

EnergySpread EnergySpread::delta(double step)
{
    EnergySpread s;
    s.step = step;
    s.zero = 0;
    s.mass = {1.0};
    return s;
}

// The lowest and highest offsets of the valid nodes; false for none.
bool EnergySpread::range(const std::vector<Node>& nodes, double& lo, double& hi)
{
    bool any = false;
    for (const Node& n : nodes) {
        if (!usable(n))
            continue;
        // The first usable node overwrites whatever the caller passed in; with none, lo and hi
        // stay untouched.
        lo = any ? std::min(lo, n.offset) : n.offset;
        hi = any ? std::max(hi, n.offset) : n.offset;
        any = true;
    }
    return any;
}

void EnergySpread::deposit(double a, double b, double m)
{
    if (a > b)
        std::swap(a, b);
    const int n = static_cast<int>(mass.size());
    // Bin i covers [(i - zero - 1/2) step, (i - zero + 1/2) step].
    // Bin coordinates, held within the bins' reach so that no cast to an
    // index can overflow.
    const double fa = std::clamp(a / step + zero + 0.5, -2.0, n + 2.0);
    const double fb = std::clamp(b / step + zero + 0.5, -2.0, n + 2.0);
    // Written as a negation so that a NaN bound, which fails every comparison, is turned away as
    // well.
    if (!(fa <= fb))
        return;
    if (fb - fa < 1e-9) {
        // A point: shared between the two nearest bin centres.
        const double c = fa - 0.5;
        // The split keeps the mean offset: c = 2.25 gives 0.75 of m to bin 2 and 0.25 to bin 3.
        const double fl = std::floor(c);
        const int i = static_cast<int>(fl);
        const double w = c - fl;
        if (i >= 0 && i < n)
            mass[static_cast<std::size_t>(i)] += m * (1 - w);
        if (i + 1 >= 0 && i + 1 < n)
            mass[static_cast<std::size_t>(i + 1)] += m * w;
        return;
    }
    // Mass per unit of bin coordinate. With m = 3 from 1.5 to 3.0 the density is 2: bin 1 gets 1,
    // bin 2 gets 2, and bin 3 has no overlap.
    const double density = m / (fb - fa);
    const int first = std::max(0, static_cast<int>(std::floor(fa)));
    const int last = std::min(n - 1, static_cast<int>(std::floor(fb)));
    for (int i = first; i <= last; ++i) {
        const double overlap = std::min(fb, i + 1.0) - std::max(fa, static_cast<double>(i));
        if (overlap > 0)
            mass[static_cast<std::size_t>(i)] += density * overlap;
    }
}

EnergySpread EnergySpread::ofNodes(const std::vector<Node>& nodes, double step)
{
    EnergySpread s;
    s.step = step;
    double lo = 0, hi = 0;
    if (!range(nodes, lo, hi) || !std::isfinite(hi - lo))
        return s;
    if (hi - lo <= 1e-9 * step && std::fabs(lo) <= 1e-9 * step)
        return delta(step);
    // The grid is stretched to include offset 0, so that zero is a real bin index even for a
    // family lying wholly on one side.
    lo = std::min(lo, 0.0);
    hi = std::max(hi, 0.0);
    // The result's step can therefore be larger than the one asked for.
    if ((hi - lo) / step > kMaxBins)
        s.step = step = (hi - lo) / kMaxBins;
    // One spare bin is kept at each end. For step 1 and offsets -2.3 to 1.2, zero is 4 and top is
    // 3, giving 8 bins centred on -4 to 3.
    s.zero = static_cast<int>(std::ceil(-lo / step)) + 1;
    const int top = static_cast<int>(std::ceil(hi / step)) + 1;
    s.mass.assign(static_cast<std::size_t>(s.zero + top + 1), 0.0);
    bool single = true;
    for (std::size_t k = 0; k + 1 < nodes.size(); ++k) {
        const Node& a = nodes[k];
        const Node& b = nodes[k + 1];
        // An unusable node breaks the chain, so no mass is spread across the gap it leaves.
        if (usable(a) && usable(b)) {
            // The weight runs linearly between the nodes: pieces no wider
            // than a bin, each even.
            const double width = std::fabs(b.offset - a.offset);
            // The upper bound keeps the cast and the loop finite; a width of 2.5 steps gives 3
            // parts.
            const int parts = static_cast<int>(std::clamp(std::ceil(width / step), 1.0, 4096.0));
            for (int k = 0; k < parts; ++k) {
                const double f0 = static_cast<double>(k) / parts, f1 = (k + 1.0) / parts, fm = (k + 0.5) / parts;
                // Each part takes the weight at its middle, so a pair adds its mean weight:
                // weights 1 and 3 in two parts give 0.75 + 1.25 = 2.
                s.deposit(a.offset + (b.offset - a.offset) * f0, a.offset + (b.offset - a.offset) * f1,
                          (a.weight + (b.weight - a.weight) * fm) / parts);
            }
            single = false;
        }
    }
    if (single) {
        // One ray alone (or rays with no valid neighbour): points.
        for (const Node& n : nodes) {
            if (usable(n))
                s.deposit(n.offset, n.offset, 1.0);
        }
    }
    const double t = s.total();
    // Pairs whose weights are all zero leave nothing to divide by.
    if (!(t > 0))
        return EnergySpread();
    for (double& m : s.mass)
        m /= t;
    return s;
}

EnergySpread EnergySpread::ofNodesFine(const std::vector<Node>& nodes, int bins)
{
    double lo = 0, hi = 0;
    if (!range(nodes, lo, hi))
        return EnergySpread();
    // The step comes from the span alone, but the grid also reaches to 0: offsets 5 to 7 with 4
    // bins give step 0.5 and 17 bins in all.
    return hi > lo ? ofNodes(nodes, (hi - lo) / bins) : delta(1);
}

EnergySpread EnergySpread::sampled(double from, double to, double step, const std::function<double(double)>& f)
{
    EnergySpread s;
    s.step = step;
    s.zero = static_cast<int>(std::ceil(-from / step));
    const int top = static_cast<int>(std::ceil(to / step));
    s.mass.resize(static_cast<std::size_t>(s.zero + top + 1));
    // Rounding outwards means f may be called slightly beyond from and to: -1 to 1 at step 0.4
    // samples -1.2 to 1.2. The total is not scaled to 1.
    for (std::size_t i = 0; i < s.mass.size(); ++i)
        s.mass[i] = f(s.offsetOf(static_cast<int>(i))) * step;
    return s;
}

double EnergySpread::total() const
{
    double t = 0;
    for (const double m : mass)
        t += m;
    return t;
}

EnergySpread EnergySpread::convolve(const EnergySpread& a, const EnergySpread& b)
{
    if (a.isEmpty() || b.isEmpty())
        return EnergySpread();
    // A single bin at offset 0 is taken as a unit mass and leaves the other operand as it is, step
    // included. Otherwise both operands must share one step.
    if (a.mass.size() == 1 && a.zero == 0)
        return b;
    if (b.mass.size() == 1 && b.zero == 0)
        return a;
    EnergySpread s;
    s.step = a.step;
    // Bins i and j add up to offset (i + j) - (a.zero + b.zero) in steps, so the zero indices add
    // too.
    s.zero = a.zero + b.zero;
    s.mass.assign(a.mass.size() + b.mass.size() - 1, 0.0);
    for (std::size_t i = 0; i < a.mass.size(); ++i) {
        const double ai = a.mass[i];
        if (ai == 0)
            continue;
        double* out = s.mass.data() + i;
        for (std::size_t j = 0; j < b.mass.size(); ++j)
            out[j] += ai * b.mass[j];
    }
    return s;
}

void EnergySpread::weigh(const std::function<double(double)>& f)
{
    for (std::size_t i = 0; i < mass.size(); ++i)
        mass[i] *= f(offsetOf(static_cast<int>(i)));
}

void EnergySpread::halfCrossings(double& lower, double& upper) const
{
    lower = upper = 0;
    if (mass.empty())
        return;
    const auto top = std::max_element(mass.begin(), mass.end());
    const double half = *top / 2;
    // A positive half guarantees a bin that reaches it, which is what stops the two unbounded
    // searches below.
    if (!(half > 0))
        return;
    const int n = static_cast<int>(mass.size());
    int first = 0;
    while (mass[static_cast<std::size_t>(first)] < half)
        ++first;
    int last = n - 1;
    while (mass[static_cast<std::size_t>(last)] < half)
        --last;
    auto crossing = [&](int inside, int outside) {
        // Beyond the grid there is no neighbour to interpolate with, so the crossing is put at the
        // bin's outer edge.
        if (outside < 0 || outside >= n)
            return offsetOf(inside) + (outside - inside) * step / 2;
        const double mi = mass[static_cast<std::size_t>(inside)];
        const double mo = mass[static_cast<std::size_t>(outside)];
        // The outside bin is below half and the inside one is not, so the divisor is positive.
        // With half 5, inside 8 and outside 2, f is 0.5.
        const double f = (mi - half) / (mi - mo);
        return offsetOf(inside) + (outside - inside) * step * f;
    };
    if (first == last && n == 1) {
        lower = upper = offsetOf(first);
        return;
    }
    lower = crossing(first, first - 1);
    upper = crossing(last, last + 1);
}

double EnergySpread::fwhm() const
{
    if (mass.size() <= 1)
        return 0;
    double lower = 0, upper = 0;
    halfCrossings(lower, upper);
    return upper - lower;
}
