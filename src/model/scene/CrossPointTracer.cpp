#include "model/scene/CrossPointTracer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/geometry/Intersect.h"
#include "model/geometry/Points.h"
#include "model/optics/CrystalOptics.h"

void CrossPointTracer::RunningSum::add(const Point& p)
{
    x += p.x;
    y += p.y;
    size += std::fabs(p.x) + std::fabs(p.y);
    drift += size;
}

void CrossPointTracer::RunningSum::remove(const Point& p)
{
    // The magnitude of the result is bounded by the size before the step.
    drift += size;
    x -= p.x;
    y -= p.y;
    size -= std::fabs(p.x) + std::fabs(p.y);
}

bool CrossPointTracer::RunningSum::finite() const
{
    return std::isfinite(x) && std::isfinite(y);
}

bool CrossPointTracer::RunningSum::drifted(qsizetype terms) const
{
    // A fresh sum of the terms in double rounds by up to (terms) double
    // epsilons of the size; allow the running sum as much. A size that has
    // itself lost its small terms to cancellation only makes this stricter.
    const long double allowed = static_cast<long double>(std::max<qsizetype>(terms, 1))
                                * std::numeric_limits<double>::epsilon() * size;
    return !(drift * std::numeric_limits<long double>::epsilon() <= allowed);
}

bool CrossPointTracer::finite(const Point& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

Point CrossPointTracer::crossing(const CrystalOptics& a, const CrystalOptics& b)
{
    // The point where the carrier lines cross, also behind the crystals; two
    // beams with the same direction contribute (0, 0).
    Point p;
    intersect(a.reflectedCentre, b.reflectedCentre, p);
    return p;
}

Point CrossPointTracer::centreOf(const CrystalOptics& c)
{
    return Point(c.centreX(), c.centreY());
}

void CrossPointTracer::traceAll(const QList<CrystalOptics*>& crystals, Points& crossPoints, Points& centrePoints)
{
    crossPoints.clear();
    centrePoints.clear();
    crossSum = RunningSum();
    centreSum = RunningSum();
    const qsizetype n = crystals.size();
    crossPoints.points.reserve(n * (n - 1) / 2);
    centrePoints.points.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        for (qsizetype j = i + 1; j < n; ++j) {
            const Point p = crossing(*crystals[i], *crystals[j]);
            crossPoints.add(p);
            crossSum.add(p);
        }
        const Point c = centreOf(*crystals[i]);
        centrePoints.add(c);
        centreSum.add(c);
    }
    traced = crystals;
}

void CrossPointTracer::traceOne(int k, const QList<CrystalOptics*>& crystals, Points& crossPoints,
                                Points& centrePoints)
{
    const qsizetype n = crystals.size();
    if (traced != crystals || k < 0 || k >= n || crossPoints.points.size() != n * (n - 1) / 2
        || centrePoints.points.size() != n) {
        traceAll(crystals, crossPoints, centrePoints);
        return;
    }
    bool resum = false;
    const CrystalOptics& changed = *crystals[k];
    for (qsizetype i = 0; i < n; ++i) {
        if (i == k)
            continue;
        // Keep the argument order of the full trace: lower index first.
        const qsizetype lo = std::min<qsizetype>(i, k), hi = std::max<qsizetype>(i, k);
        const Point p = lo == k ? crossing(changed, *crystals[hi]) : crossing(*crystals[lo], changed);
        Point& slot = crossPoints.points[pairIndex(lo, hi, n)];
        if (!finite(slot) || !finite(p))
            resum = true;
        crossSum.remove(slot);
        crossSum.add(p);
        slot = p;
    }
    Point& centreSlot = centrePoints.points[k];
    const Point c = centreOf(changed);
    if (!finite(centreSlot) || !finite(c))
        resum = true;
    centreSum.remove(centreSlot);
    centreSum.add(c);
    centreSlot = c;

    if (resum || !crossSum.finite() || !centreSum.finite() || crossSum.drifted(n * (n - 1) / 2)
        || centreSum.drifted(n)) {
        // An infinite term cannot be taken out of a sum again: add up afresh.
        crossSum = RunningSum();
        for (const Point& p : std::as_const(crossPoints.points))
            crossSum.add(p);
        centreSum = RunningSum();
        for (const Point& p : std::as_const(centrePoints.points))
            centreSum.add(p);
        // The sums that are shown are the plain running sums of the points.
        double sx = 0, sy = 0;
        for (const Point& p : std::as_const(crossPoints.points)) {
            sx += p.x;
            sy += p.y;
        }
        crossPoints.sum.x = sx;
        crossPoints.sum.y = sy;
        sx = sy = 0;
        for (const Point& p : std::as_const(centrePoints.points)) {
            sx += p.x;
            sy += p.y;
        }
        centrePoints.sum.x = sx;
        centrePoints.sum.y = sy;
        return;
    }
    crossPoints.sum.x = static_cast<double>(crossSum.x);
    crossPoints.sum.y = static_cast<double>(crossSum.y);
    centrePoints.sum.x = static_cast<double>(centreSum.x);
    centrePoints.sum.y = static_cast<double>(centreSum.y);
}
