#include "model/physics/EnergyCoverage.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Physics {

std::optional<Band> band(const Figures& f)
{
    if (!f.available())
        return std::nullopt;
    const double centre = f.energy + f.energyShift;
    return Band{centre - f.bandwidth / 2, centre + f.bandwidth / 2};
}

std::optional<Band> band(const CrystalCurve& curve)
{
    if (!(curve.peak() > 0) || !(curve.fwhm() >= 0))
        return std::nullopt;
    return Band{curve.lowerHalf(), curve.upperHalf()};
}

std::vector<Band> bands(const std::vector<CrystalCurve>& curves)
{
    std::vector<Band> out;
    for (const CrystalCurve& c : curves) {
        if (const auto b = band(c))
            out.push_back(*b);
    }
    return out;
}

Coverage coverage(std::vector<Band> bands)
{
    bands.erase(std::remove_if(bands.begin(), bands.end(),
                               [](const Band& b) {
                                   return !std::isfinite(b.lower) || !std::isfinite(b.upper) || b.upper < b.lower;
                               }),
                bands.end());
    Coverage c;
    if (bands.empty())
        return c;
    std::sort(bands.begin(), bands.end(), [](const Band& x, const Band& y) { return x.lower < y.lower; });
    c.bands = static_cast<int>(bands.size());
    c.lower = bands.front().lower;
    // Sweep the bands in the order of their lower edges, merging each into
    // the run it overlaps or touches; a band that starts beyond the run's
    // upper edge closes the run and leaves a gap.
    double runLower = bands.front().lower;
    double runUpper = bands.front().upper;
    for (const Band& b : bands) {
        if (b.lower > runUpper) {
            c.covered += runUpper - runLower;
            c.widestGap = std::max(c.widestGap, b.lower - runUpper);
            runLower = b.lower;
            runUpper = b.upper;
        } else {
            runUpper = std::max(runUpper, b.upper);
        }
    }
    c.covered += runUpper - runLower;
    c.upper = runUpper;
    const double span = c.upper - c.lower;
    // Bands of no width at one energy cover all of their (empty) span.
    c.percent = span > 0 ? 100 * c.covered / span : 100;
    return c;
}

namespace {

bool reflects(const CrystalCurve& c)
{
    return c.peak() > 0 && std::isfinite(c.windowLower()) && std::isfinite(c.windowUpper());
}

// The highest of some curves at an energy, and which.
EnvelopePoint highest(const std::vector<CrystalCurve>& curves, const std::vector<int>& which, double energy)
{
    EnvelopePoint p;
    p.energy = energy;
    for (const int i : which) {
        const double r = curves[static_cast<std::size_t>(i)].reflectivity(energy);
        if (r > p.reflectivity || p.crystal < 0) {
            p.reflectivity = r;
            p.crystal = i;
        }
    }
    return p;
}

// The crystals that reflect, in the order of their windows' lower edges.
std::vector<int> byWindow(const std::vector<CrystalCurve>& curves)
{
    std::vector<int> order;
    for (std::size_t i = 0; i < curves.size(); ++i) {
        if (reflects(curves[i]))
            order.push_back(static_cast<int>(i));
    }
    std::sort(order.begin(), order.end(), [&curves](int a, int b) {
        return curves[static_cast<std::size_t>(a)].windowLower() < curves[static_cast<std::size_t>(b)].windowLower();
    });
    return order;
}

// The crystals whose windows hold an energy, as the sweep moves up: those
// that start at or below it join, those that end below it leave.
class Sweep {
public:
    explicit Sweep(const std::vector<CrystalCurve>& curves)
        : curves(curves)
        , order(byWindow(curves))
    {
    }
    const std::vector<int>& at(double energy)
    {
        while (next < order.size() && curves[static_cast<std::size_t>(order[next])].windowLower() <= energy)
            active.push_back(order[next++]);
        active.erase(std::remove_if(active.begin(), active.end(),
                                    [this, energy](int i) {
                                        return curves[static_cast<std::size_t>(i)].windowUpper() < energy;
                                    }),
                     active.end());
        return active;
    }

private:
    const std::vector<CrystalCurve>& curves;
    std::vector<int> order;
    std::size_t next = 0;
    std::vector<int> active;
};

// The envelope of some crystals as a curve of energy, for the integration;
// when counting its work, of those among them whose window holds the energy, their
// evaluations counted into `work`.
class Envelope : public Reflectivity {
public:
    Envelope(const std::vector<CrystalCurve>& curves, const std::vector<int>& which, long long* work = nullptr)
        : curves(curves)
        , which(which)
        , work(work)
    {
    }
    double at(double energy) const override
    {
        if (!work)
            return highest(curves, which, energy).reflectivity;
        double most = 0;
        for (const int i : which) {
            const CrystalCurve& c = curves[static_cast<std::size_t>(i)];
            if (c.windowLower() <= energy && energy <= c.windowUpper()) {
                ++*work;
                most = std::max(most, c.reflectivity(energy));
            }
        }
        return most;
    }
    double tail(double, bool) const override { return 0; }
    double searchLower() const override { return 0; }
    double searchUpper() const override { return 0; }

private:
    const std::vector<CrystalCurve>& curves;
    const std::vector<int>& which;
    long long* work;
};

}

EnvelopePoint envelopeAt(const std::vector<CrystalCurve>& curves, double energy)
{
    std::vector<int> which;
    for (std::size_t i = 0; i < curves.size(); ++i) {
        const CrystalCurve& c = curves[i];
        if (reflects(c) && c.windowLower() <= energy && energy <= c.windowUpper())
            which.push_back(static_cast<int>(i));
    }
    return highest(curves, which, energy);
}

std::vector<EnvelopePoint> envelope(const std::vector<CrystalCurve>& curves, double lower, double upper, int points)
{
    const int n = std::max(2, points);
    std::vector<EnvelopePoint> out;
    out.reserve(static_cast<std::size_t>(n));
    Sweep sweep(curves);
    const double step = (upper - lower) / (n - 1);
    for (int i = 0; i < n; ++i) {
        const double e = i == n - 1 ? upper : lower + step * i;
        out.push_back(highest(curves, sweep.at(e), e));
    }
    return out;
}

namespace {

// Plates among the curves beyond which a row's envelope is integrated with
// a fixed budget of work rather than piece by piece.
constexpr int kManyPlates = 32;
// The budget: evaluations of curves for the whole integral.
constexpr long long kPlateBudget = 1000000;
// The points of one Gauss-Kronrod piece.
constexpr int kPiecePoints = 15;

// A plate's fringes rise and fall beyond its band, so no value of its own
// bounds it further out and every plate whose window holds an energy may be
// the highest there. Many plates whose windows overlap would need each of
// them evaluated at every point of every piece between their edges; instead
// the span is cut into as many equal pieces as the budget allows for the
// curves that reach into it, each integrated by one 15-point rule, so that
// the work stays bounded whatever the plates' thickness. The pieces are far
// wider than the fringes, which their points sample at their mean; the mean
// reflectivity this gives is right to well below its shown digit.
double boundedIntegral(const std::vector<CrystalCurve>& curves, const std::vector<int>& reaching, double lower,
                       double upper, long long& work)
{
    const long long perPiece = static_cast<long long>(kPiecePoints) * static_cast<long long>(reaching.size());
    const long long pieces = std::max(4LL, kPlateBudget / std::max(1LL, perPiece));
    const Envelope envelope(curves, reaching, &work);
    const double step = (upper - lower) / static_cast<double>(pieces);
    double total = 0;
    for (long long k = 0; k < pieces; ++k) {
        const double a = lower + step * static_cast<double>(k);
        const double b = k + 1 == pieces ? upper : a + step;
        int points = 0;
        // A tolerance of the whole piece: one rule, never halved.
        total += integrate(envelope, a, b, {}, 1, std::numeric_limits<double>::infinity(), points);
    }
    return total;
}

}

namespace {

// The curves that reflect and whose windows reach into [lower, upper].
std::vector<int> reachingInto(const std::vector<CrystalCurve>& curves, double lower, double upper)
{
    std::vector<int> out;
    for (std::size_t i = 0; i < curves.size(); ++i) {
        const CrystalCurve& c = curves[i];
        if (reflects(c) && c.windowLower() < upper && c.windowUpper() > lower)
            out.push_back(static_cast<int>(i));
    }
    return out;
}

}

bool envelopeOnBudget(const std::vector<CrystalCurve>& curves, double lower, double upper)
{
    int plates = 0;
    for (const int i : reachingInto(curves, lower, upper))
        plates += curves[static_cast<std::size_t>(i)].curve().fallsAwayFromItsBand() ? 0 : 1;
    return plates > kManyPlates;
}

double envelopeIntegral(const std::vector<CrystalCurve>& curves, double lower, double upper, long long* evaluations)
{
    if (!(upper > lower) || !std::isfinite(lower) || !std::isfinite(upper))
        return 0;
    if (envelopeOnBudget(curves, lower, upper)) {
        long long work = 0;
        const double total = boundedIntegral(curves, reachingInto(curves, lower, upper), lower, upper, work);
        if (evaluations)
            *evaluations = work;
        return total;
    }
    std::vector<double> edges = {lower, upper};
    for (const CrystalCurve& c : curves) {
        if (!reflects(c))
            continue;
        for (const double e : {c.windowLower(), c.lowerHalf(), c.upperHalf(), c.windowUpper()}) {
            if (e > lower && e < upper)
                edges.push_back(e);
        }
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

    Sweep sweep(curves);
    std::vector<int> counted;
    // Beyond its band a curve only falls away: its value at an energy above
    // the band bounds it everywhere further up, its value below the band
    // everywhere further down. Each curve keeps such a bound while the sweep
    // passes it: up to where it holds and what it is.
    struct Bound {
        bool above = false; // taken above the band
        double upTo = -std::numeric_limits<double>::infinity();
        double value = 0;
    };
    std::vector<Bound> bounds(curves.size());
    std::vector<double> atA, atB;
    double total = 0;
    long long work = 0;
    const auto valueOf = [&work](const CrystalCurve& c, double energy) {
        ++work;
        return c.reflectivity(energy);
    };
    for (std::size_t k = 0; k + 1 < edges.size(); ++k) {
        const double a = edges[k], b = edges[k + 1];
        // The crystals whose windows hold the whole piece.
        const std::vector<int>& active = sweep.at((a + b) / 2);
        counted.clear();
        // What some crystal reflects everywhere in the piece: inside its band
        // a curve rises to its peak and falls, so its smaller end value.
        atA.assign(active.size(), 0);
        atB.assign(active.size(), 0);
        double floor = 0;
        for (std::size_t j = 0; j < active.size(); ++j) {
            const CrystalCurve& c = curves[static_cast<std::size_t>(active[j])];
            if (c.lowerHalf() <= a && b <= c.upperHalf()) {
                atA[j] = valueOf(c, a);
                atB[j] = valueOf(c, b);
                floor = std::max(floor, std::min(atA[j], atB[j]));
            }
        }
        if (floor == 0) {
            for (const int i : active) {
                const CrystalCurve& c = curves[static_cast<std::size_t>(i)];
                floor = std::max(floor, std::min(valueOf(c, a), valueOf(c, b)));
            }
        }
        // The most that each curve can reflect in the piece: its peak, or its
        // larger end value inside the band; outside, at most half its peak,
        // and no more than its bound towards the band.
        for (std::size_t j = 0; j < active.size(); ++j) {
            const int i = active[j];
            const CrystalCurve& c = curves[static_cast<std::size_t>(i)];
            bool counts = !c.curve().fallsAwayFromItsBand();
            if (!counts && c.lowerHalf() <= a && b <= c.upperHalf()) {
                const double top = c.energy() + c.figures().peakAt * c.evPerRad();
                counts = (a <= top && top <= b ? c.peak() : std::max(atA[j], atB[j])) >= floor;
            } else if (!counts && c.peak() / 2 >= floor) {
                Bound& bound = bounds[static_cast<std::size_t>(i)];
                if (c.upperHalf() <= a) {
                    // Above the band: a value holds from where it was taken on up.
                    if (!bound.above || !(bound.value < floor))
                        bound = {true, std::numeric_limits<double>::infinity(), valueOf(c, a)};
                } else if (b > bound.upTo || !(bound.value < floor)) {
                    // Below the band: looked up halfway from the piece to the band.
                    const double ahead = (b + c.lowerHalf()) / 2;
                    bound = {false, ahead, valueOf(c, ahead)};
                }
                counts = bound.value >= floor;
            }
            if (counts)
                counted.push_back(i);
        }
        // The pieces' errors leave the mean reflectivity right to 1e-6.
        if (!counted.empty()) {
            int points = 0;
            total += integrate(Envelope(curves, counted), a, b, {}, 1e-6, 1e-6 * (b - a), points);
            work += static_cast<long long>(points) * static_cast<long long>(counted.size());
        }
    }
    if (evaluations)
        *evaluations = work;
    return total;
}

Delivery delivery(const std::vector<CrystalCurve>& curves)
{
    Delivery d;
    d.coverage = coverage(bands(curves));
    if (!d.coverage.available())
        return d;
    const double span = d.coverage.upper - d.coverage.lower;
    if (span > 0)
        d.meanReflectivity = envelopeIntegral(curves, d.coverage.lower, d.coverage.upper) / span;
    return d;
}

}
