#include "model/scene/CrossPointTracer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/geometry/Intersect.h"
#include "model/geometry/Points.h"
#include "model/optics/CrystalOptics.h"
#include "model/scene/CrossPoints.h"

namespace {

bool finite(double x, double y)
{
    return std::isfinite(x) && std::isfinite(y);
}

}

void CrossPointTracer::DDSum::add(double v)
{
    // Knuth's two-sum: s + e is exactly hi + v.
    const double s = hi + v;
    const double bb = s - hi;
    const double e = (hi - (s - bb)) + (v - bb);
    const double l = lo + e;
    hi = s + l;
    lo = l - (hi - s);
}

void CrossPointTracer::invalidate()
{
    traced.clear();
    sumsValid = false;
}

Point CrossPointTracer::crossing(const CrystalOptics& a, const CrystalOptics& b)
{
    Point p;
    intersect(a.reflectedCentre, b.reflectedCentre, p);
    return p;
}

void CrossPointTracer::beamOf(qsizetype i, const CrystalOptics& c)
{
    const size_t k = static_cast<size_t>(i);
    ox[k] = c.reflectedCentre.x;
    oy[k] = c.reflectedCentre.y;
    ux[k] = c.reflectedCentre.ux;
    uy[k] = c.reflectedCentre.uy;
}

void CrossPointTracer::loadBeams(const QList<CrystalOptics*>& crystals)
{
    const size_t n = static_cast<size_t>(crystals.size());
    ox.resize(n);
    oy.resize(n);
    ux.resize(n);
    uy.resize(n);
    for (qsizetype i = 0; i < crystals.size(); ++i)
        beamOf(i, *crystals[i]);
}

inline void CrossPointTracer::crossPair(qsizetype i, qsizetype j, double& px, double& py) const
{
    // The line-line crossing of intersect(), computed along beam i: the same
    // operations in the same order, so the same point to the last bit.
    const size_t a = static_cast<size_t>(i), b = static_cast<size_t>(j);
    const double aux = ux[a], auy = uy[a], bux = ux[b], buy = uy[b];
    const double denom = bux * auy - buy * aux;
    if ((aux == bux && auy == buy) || denom == 0) {
        px = 0;
        py = 0;
        return;
    }
    const double t = (buy * (ox[a] - ox[b]) - bux * (oy[a] - oy[b])) / denom;
    px = ox[a] + t * aux;
    py = oy[a] + t * auy;
}

void CrossPointTracer::centres(const QList<CrystalOptics*>& crystals, qsizetype changed,
                                Points& centrePoints) const
{
    if (centrePoints.points.size() != crystals.size()) {
        centrePoints.clear();
        centrePoints.points.reserve(crystals.size());
        for (const CrystalOptics* c : crystals)
            centrePoints.add(Point(c->centreX(), c->centreY()));
        return;
    }
    // The same points and sum as adding them afresh, without making each
    // point anew; after an edit of one crystal only its centre has moved.
    const qsizetype from = changed >= 0 ? changed : 0;
    const qsizetype to = changed >= 0 ? changed + 1 : crystals.size();
    for (qsizetype i = from; i < to; ++i) {
        Point& p = centrePoints.points[i];
        p.x = crystals[i]->centreX();
        p.y = crystals[i]->centreY();
    }
    double sx = 0, sy = 0;
    for (const Point& p : std::as_const(centrePoints.points)) {
        sx += p.x;
        sy += p.y;
    }
    centrePoints.sum.x = sx;
    centrePoints.sum.y = sy;
}

void CrossPointTracer::traceAll(const QList<CrystalOptics*>& crystals, CrossPoints& crossPoints, Points& centrePoints)
{
    loadBeams(crystals);
    const qsizetype n = crystals.size();
    const size_t pairs = n > 1 ? static_cast<size_t>(n * (n - 1) / 2) : 0;
    crossPoints.x.resize(pairs);
    crossPoints.y.resize(pairs);
    double* const xs = crossPoints.x.data();
    double* const ys = crossPoints.y.data();
    double sx = 0, sy = 0;
    size_t k = 0;
    for (qsizetype i = 0; i < n; ++i) {
        for (qsizetype j = i + 1; j < n; ++j, ++k) {
            crossPair(i, j, xs[k], ys[k]);
            sx += xs[k];
            sy += ys[k];
        }
    }
    crossPoints.sum = Point(sx, sy);
    centres(crystals, -1, centrePoints);
    traced = crystals;
    sumsValid = false;
    ++traces;
}

void CrossPointTracer::resum(const CrossPoints& crossPoints)
{
    sumX = DDSum();
    sumY = DDSum();
    size = 0;
    for (size_t k = 0; k < crossPoints.x.size(); ++k) {
        sumX.add(crossPoints.x[k]);
        sumY.add(crossPoints.y[k]);
        size += std::fabs(crossPoints.x[k]) + std::fabs(crossPoints.y[k]);
    }
    drift = 0;
    sumsValid = std::isfinite(sumX.value()) && std::isfinite(sumY.value()) && std::isfinite(size);
}

void CrossPointTracer::traceOne(int k, const QList<CrystalOptics*>& crystals, CrossPoints& crossPoints,
                                Points& centrePoints)
{
    const qsizetype n = crystals.size();
    if (traced != crystals || k < 0 || k >= n || crossPoints.size() != n * (n - 1) / 2) {
        traceAll(crystals, crossPoints, centrePoints);
        return;
    }
    if (!sumsValid)
        resum(crossPoints);
    beamOf(k, *crystals[k]);
    bool exact = sumsValid;
    double* const xs = crossPoints.x.data();
    double* const ys = crossPoints.y.data();
    for (qsizetype i = 0; i < n; ++i) {
        if (i == k)
            continue;
        // Keep the argument order of the full trace: lower index first.
        const qsizetype lo = std::min<qsizetype>(i, k), hi = std::max<qsizetype>(i, k);
        const size_t slot = static_cast<size_t>(CrossPoints::pairIndex(lo, hi, n));
        double px = 0, py = 0;
        crossPair(lo, hi, px, py);
        if (!finite(px, py) || !finite(xs[slot], ys[slot]))
            exact = false; // an infinite term cannot be taken out of a sum again
        if (exact) {
            sumX.add(-xs[slot]);
            sumY.add(-ys[slot]);
            sumX.add(px);
            sumY.add(py);
            // Each step rounds by at most epsilon squared times the terms in
            // the sum; a term far larger than the rest leaves a rounding that
            // outlives its removal.
            size += std::fabs(px) + std::fabs(py) - std::fabs(xs[slot]) - std::fabs(ys[slot]);
            drift += 4 * (size + std::fabs(xs[slot]) + std::fabs(ys[slot]) + std::fabs(px) + std::fabs(py));
        }
        xs[slot] = px;
        ys[slot] = py;
    }
    centres(crystals, k, centrePoints);

    // A fresh double sum of the terms rounds by up to (terms) epsilons of
    // their magnitude; the running sum may gather as much before it is
    // added up afresh.
    constexpr double eps = std::numeric_limits<double>::epsilon();
    const double terms = static_cast<double>(std::max<qsizetype>(crossPoints.size(), 1));
    if (!exact || !(drift * eps * eps <= terms * eps * std::max(size, 0.0)))
        resum(crossPoints);
    if (!sumsValid) {
        // Not finite: the plain sum says what it is (inf or nan).
        double sx = 0, sy = 0;
        for (size_t s = 0; s < crossPoints.x.size(); ++s) {
            sx += xs[s];
            sy += ys[s];
        }
        crossPoints.sum = Point(sx, sy);
        return;
    }
    crossPoints.sum = Point(sumX.value(), sumY.value());
}
