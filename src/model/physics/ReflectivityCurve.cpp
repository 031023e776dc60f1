#include "model/physics/ReflectivityCurve.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <queue>

#include "model/geometry/Angle.h"

namespace Physics {

namespace {

// The Gauss-Kronrod 7-15 rule on [-1, 1]: the Kronrod nodes from the ends
// inwards (the last is the middle) and their weights; the Gauss weights
// belong to the odd-numbered nodes 1, 3, 5 and the middle.
constexpr std::array<double, 8> kKronrodNodes = {
    0.991455371120812639206854697526329, 0.949107912342758524526189684047851,
    0.864864423359769072789712788640926, 0.741531185599394439863864773280788,
    0.586087235467691130294144845693013, 0.405845151377397166906606412076961,
    0.207784955007898467600689403773245, 0.0,
};
constexpr std::array<double, 8> kKronrodWeights = {
    0.022935322010529224963732008058970, 0.063092092629978553290700663189204,
    0.104790010322250183839876322541518, 0.140653259715525918745189590510238,
    0.169004726639267902826583426598550, 0.190350578064785409913256402421014,
    0.204432940075298892414161999234649, 0.209482141084727828012999174891714,
};
constexpr std::array<double, 4> kGaussWeights = {
    0.129484966168869693270611432679082, 0.279705391489276667901467771423780,
    0.381830050505118944950369775488975, 0.417959183673469387755102040816327,
};

// Piece counts that stop a pathological curve from running on.
constexpr int kMaxPieces = 2000;
constexpr int kMaxDoublings = 80;

// A piece [a, b] between two splits is integrated in v from 0 to 1 with
// x = a + (b - a) (1 - cos(pi v)) / 2, whose nodes crowd towards both ends:
// R rises there like a square root at the edges of total reflection, and in
// v that is smooth. Halving works on [v0, v1] within the piece.
struct Piece {
    double a = 0;
    double b = 0;
    double v0 = 0;
    double v1 = 0;
    double value = 0;
    double error = 0;
    bool operator<(const Piece& other) const { return error < other.error; }
};

Piece kronrod(const Reflectivity& curve, double a, double b, double v0, double v1, int& evaluations)
{
    const double half = (v1 - v0) / 2;
    const double middle = (v1 + v0) / 2;
    const double width = (b - a) / 2;
    const auto mapped = [&](double v) {
        const double phase = Geom::PI * v;
        return curve.at(a + width * (1 - std::cos(phase))) * width * Geom::PI * std::sin(phase);
    };
    const double centre = mapped(middle);
    double kronrodSum = kKronrodWeights[7] * centre;
    double gaussSum = kGaussWeights[3] * centre;
    for (int i = 0; i < 7; ++i) {
        const double dv = half * kKronrodNodes[static_cast<std::size_t>(i)];
        const double pair = mapped(middle - dv) + mapped(middle + dv);
        kronrodSum += kKronrodWeights[static_cast<std::size_t>(i)] * pair;
        if (i % 2 == 1)
            gaussSum += kGaussWeights[static_cast<std::size_t>(i / 2)] * pair;
    }
    evaluations += 15;
    return {a, b, v0, v1, kronrodSum * half, std::fabs((kronrodSum - gaussSum) * half)};
}

// The deviation where R - level changes sign between `inside` (above the
// level) and `outside` (below it): the Illinois variant of regula falsi,
// which keeps the bracket and converges superlinearly.
double crossing(const Reflectivity& curve, double level, double inside, double outside, double tolerance,
                int& evaluations)
{
    double a = inside, fa = curve.at(inside) - level;
    double b = outside, fb = curve.at(outside) - level;
    evaluations += 2;
    int side = 0;
    for (int i = 0; i < 100 && std::fabs(b - a) > tolerance; ++i) {
        double c = (a * fb - b * fa) / (fb - fa);
        if (!(std::fabs(c - a) < std::fabs(b - a)) || !std::isfinite(c))
            c = (a + b) / 2;
        const double fc = curve.at(c) - level;
        ++evaluations;
        if (fc == 0)
            return c;
        if ((fc > 0) == (fa > 0)) {
            a = c;
            fa = fc;
            if (side == -1)
                fb /= 2;
            side = -1;
        } else {
            b = c;
            fb = fc;
            if (side == 1)
                fa /= 2;
            side = 1;
        }
    }
    return (a * fb - b * fa) / (fb - fa);
}

// Where the integral of a curve is split: its kinks, the half-maximum
// crossings, and, as the tails fall like 1 / x^2, pieces that grow outwards.
std::vector<double> splitsOf(const Reflectivity& curve, const CurveFigures& f)
{
    std::vector<double> splits = curve.kinks();
    splits.push_back(f.lowerHalf);
    splits.push_back(f.upperHalf);
    for (const double widths : {1.5, 4.0}) {
        splits.push_back(f.centre() - widths * f.fwhm());
        splits.push_back(f.centre() + widths * f.fwhm());
    }
    return splits;
}

}

MeanReflectivity::MeanReflectivity(std::shared_ptr<const Reflectivity> a, std::shared_ptr<const Reflectivity> b)
    : first(std::move(a))
    , second(std::move(b))
{
}

double MeanReflectivity::at(double x) const
{
    return (first->at(x) + second->at(x)) / 2;
}

double MeanReflectivity::tail(double from, bool upwards) const
{
    return (first->tail(from, upwards) + second->tail(from, upwards)) / 2;
}

double MeanReflectivity::searchLower() const
{
    return std::min(first->searchLower(), second->searchLower());
}

double MeanReflectivity::searchUpper() const
{
    return std::max(first->searchUpper(), second->searchUpper());
}

int MeanReflectivity::scanPoints() const
{
    return std::max(first->scanPoints(), second->scanPoints());
}

std::vector<double> MeanReflectivity::kinks() const
{
    std::vector<double> all = first->kinks();
    const std::vector<double> more = second->kinks();
    all.insert(all.end(), more.begin(), more.end());
    return all;
}

bool MeanReflectivity::fallsAwayFromItsBand() const
{
    return first->fallsAwayFromItsBand() && second->fallsAwayFromItsBand();
}

double integrate(const Reflectivity& curve, double lower, double upper, std::vector<double> splits,
                 double tolerance, double absolute, int& evaluations)
{
    if (!(upper > lower))
        return 0;
    splits.push_back(lower);
    splits.push_back(upper);
    std::sort(splits.begin(), splits.end());
    std::priority_queue<Piece> pieces;
    double total = 0, error = 0;
    double previous = lower;
    for (double s : splits) {
        s = std::clamp(s, lower, upper);
        if (s > previous) {
            const Piece p = kronrod(curve, previous, s, 0, 1, evaluations);
            total += p.value;
            error += p.error;
            pieces.push(p);
            previous = s;
        }
    }
    // Halve the piece of the largest error until the sum of the errors is
    // small against the whole.
    while (error > std::max(tolerance * std::fabs(total), absolute) && static_cast<int>(pieces.size()) < kMaxPieces) {
        const Piece worst = pieces.top();
        pieces.pop();
        const double middle = (worst.v0 + worst.v1) / 2;
        const Piece left = kronrod(curve, worst.a, worst.b, worst.v0, middle, evaluations);
        const Piece right = kronrod(curve, worst.a, worst.b, middle, worst.v1, evaluations);
        total += left.value + right.value - worst.value;
        error += left.error + right.error - worst.error;
        pieces.push(left);
        pieces.push(right);
    }
    return total;
}

CurveFigures analyse(const Reflectivity& curve)
{
    CurveFigures f;
    const double lower = curve.searchLower();
    const double upper = curve.searchUpper();
    const int n = std::max(3, curve.scanPoints());
    if (!(upper > lower) || !std::isfinite(lower) || !std::isfinite(upper))
        return f;

    // The scan finds the main lobe; a golden-section search within the two
    // steps around its best point finds the top.
    const double step = (upper - lower) / (n - 1);
    int best = 0;
    double bestValue = -1;
    for (int i = 0; i < n; ++i) {
        const double r = curve.at(lower + step * i);
        if (r > bestValue) {
            bestValue = r;
            best = i;
        }
    }
    f.evaluations += n;
    const double golden = (std::sqrt(5.0) - 1) / 2;
    double a = lower + step * (best - 1), b = lower + step * (best + 1);
    double c = b - golden * (b - a), d = a + golden * (b - a);
    double fc = curve.at(c), fd = curve.at(d);
    f.evaluations += 2;
    for (int i = 0; i < 20; ++i) {
        if (fc > fd) {
            b = d;
            d = c;
            fd = fc;
            c = b - golden * (b - a);
            fc = curve.at(c);
        } else {
            a = c;
            c = d;
            fc = fd;
            d = a + golden * (b - a);
            fd = curve.at(d);
        }
        ++f.evaluations;
    }
    f.peakAt = fc > fd ? c : d;
    f.peak = std::max(fc, fd);
    if (bestValue > f.peak) {
        f.peak = bestValue;
        f.peakAt = lower + step * best;
    }
    if (!(f.peak > 0) || !std::isfinite(f.peak))
        return CurveFigures();

    // From the top outwards in doubling steps until R falls below half the
    // peak, then the crossing itself.
    const double level = f.peak / 2;
    const double tolerance = 1e-9 * step;
    for (const int direction : {-1, 1}) {
        double inside = f.peakAt;
        double delta = step / 4;
        double outside = inside + direction * delta;
        for (int i = 0; i < kMaxDoublings && curve.at(outside) >= level; ++i) {
            ++f.evaluations;
            inside = outside;
            delta *= 2;
            outside = inside + direction * delta;
        }
        ++f.evaluations;
        const double x = crossing(curve, level, inside, outside, tolerance, f.evaluations);
        (direction < 0 ? f.lowerHalf : f.upperHalf) = x;
    }

    const std::vector<double> splits = splitsOf(curve, f);
    const double from = f.windowLower();
    const double to = f.windowUpper();
    f.integrated = integrate(curve, from, to, splits, 1e-5, 0, f.evaluations) + curve.tail(from, false)
        + curve.tail(to, true);
    return f;
}

CrystalCurve::CrystalCurve(std::shared_ptr<const Reflectivity> curve, const CurveFigures& figures, double energy,
                           double braggAngle)
    : shape(std::move(curve))
    , angular(figures)
    , nominal(energy)
    , scale(energy / std::tan(braggAngle))
    , bragg(braggAngle)
{
}

double deviationAtNinety(double braggAngle)
{
    return std::cos(braggAngle) / (1 + std::sin(braggAngle));
}

double angleOf(double deviation, double braggAngle)
{
    if (!(deviation <= deviationAtNinety(braggAngle)))
        return std::numeric_limits<double>::quiet_NaN();
    const double x = std::sin(braggAngle) + std::cos(braggAngle) * deviation;
    return std::asin(std::min(1.0, x)) - braggAngle;
}

namespace {

// R d theta / d delta: the curve against the angle, in the deviation.
// d theta / d delta = cos theta_B / cos theta, and with 1 - sin theta =
// cos theta_B (delta_90 - delta) it is sqrt(cos theta_B / ((delta_90 - delta)
// (1 + sin theta))), which the integration's end map takes at delta_90.
class PerAngle : public Reflectivity {
public:
    PerAngle(const Reflectivity& curve, double braggAngle)
        : curve(curve)
        , sine(std::sin(braggAngle))
        , cosine(std::cos(braggAngle))
        , top(deviationAtNinety(braggAngle))
    {
    }
    double jacobian(double deviation) const
    {
        const double room = top - deviation;
        if (!(room > 0))
            return 0;
        return std::sqrt(cosine / (room * (1 + sine + cosine * deviation)));
    }
    double at(double deviation) const override { return curve.at(deviation) * jacobian(deviation); }
    double tail(double, bool) const override { return 0; }
    double searchLower() const override { return 0; }
    double searchUpper() const override { return 0; }

private:
    const Reflectivity& curve;
    double sine, cosine, top;
};

}

AngleFigures CrystalCurve::inAngle() const
{
    AngleFigures a;
    const CurveFigures& f = angular;
    if (!(f.fwhm() > 0))
        return a;
    const double top = deviationAtNinety(bragg);
    a.centreBeyond = f.centre() > top;
    a.oneSided = f.upperHalf > top;
    const double upper = a.oneSided ? Geom::PI / 2 - bragg : angleOf(f.upperHalf, bragg);
    const double lower = f.lowerHalf < top ? angleOf(f.lowerHalf, bragg) : Geom::PI / 2 - bragg;
    a.fwhm = upper - lower;

    const PerAngle perAngle(*shape, bragg);
    const std::vector<double> splits = splitsOf(*shape, f);
    const double from = f.windowLower();
    const double to = f.windowUpper();
    int evaluations = 0;
    // Below the window the angle follows the deviation to the first order.
    a.integrated = shape->tail(from, false) * perAngle.jacobian(from);
    if (top <= to) {
        a.integrated += integrate(perAngle, from, top, splits, 1e-6, 0, evaluations);
        return a;
    }
    a.integrated += integrate(perAngle, from, to, splits, 1e-6, 0, evaluations);
    // Up to 90 degrees the tail itself where it is near, its closed form
    // where the angle still follows the deviation.
    if (top - to < 100 * f.fwhm())
        a.integrated += integrate(perAngle, to, top, {}, 1e-6, 0, evaluations);
    else
        a.integrated += shape->tail(to, true) * perAngle.jacobian(to);
    return a;
}

double CrystalCurve::reflectivity(double e) const
{
    return shape->at((e - nominal) / scale);
}

double CrystalCurve::lowerHalf() const
{
    return nominal + angular.lowerHalf * scale;
}

double CrystalCurve::upperHalf() const
{
    return nominal + angular.upperHalf * scale;
}

double CrystalCurve::centre() const
{
    return nominal + angular.centre() * scale;
}

double CrystalCurve::windowLower() const
{
    return nominal + angular.windowLower() * scale;
}

double CrystalCurve::windowUpper() const
{
    return nominal + angular.windowUpper() * scale;
}

std::vector<CrystalCurve::Point> CrystalCurve::samples(int points) const
{
    const int n = std::max(2, points);
    std::vector<Point> out(static_cast<std::size_t>(n));
    const double from = windowLower();
    const double step = (windowUpper() - from) / (n - 1);
    for (int i = 0; i < n; ++i) {
        const double e = from + step * i;
        out[static_cast<std::size_t>(i)] = {e, reflectivity(e)};
    }
    return out;
}

}
