#pragma once

#include <QList>

#include "model/geometry/Point.h"

class CrystalOptics;
class Points;

// Where the reflected central beams of every pair of crystals cross, and the
// crystal centres. Pair (i, j), i < j, is listed in the order i = 0, 1, ...
// and j = i + 1, ... . After a full trace, a change of one crystal needs only
// its own n - 1 crossings anew.
class CrossPointTracer {
public:
    // Recomputes every crossing and centre.
    void traceAll(const QList<CrystalOptics*>& crystals, Points& crossPoints, Points& centrePoints);

    // Recomputes only what depends on crystals[k]. Valid when the last trace
    // was of the same list and only crystals[k] has changed since; otherwise
    // it traces everything.
    void traceOne(int k, const QList<CrystalOptics*>& crystals, Points& crossPoints, Points& centrePoints);

    // Forgets the last trace, so that the next traceOne traces everything.
    void invalidate() { traced.clear(); }

    static qsizetype pairIndex(qsizetype i, qsizetype j, qsizetype n) { return i * n - i * (i + 1) / 2 + (j - i - 1); }

    // The crossing of two reflected central beams.
    static Point crossing(const CrystalOptics& a, const CrystalOptics& b);
    static Point centreOf(const CrystalOptics& c);

private:
    // A running sum kept in extended precision, so that replacing one term
    // after another keeps it within rounding of a fresh sum. Each step rounds
    // by at most epsilon times the magnitude of its result, which is bounded
    // by the sum of the magnitudes of the terms then in it (size); drift adds
    // these bounds up. A term far larger than the rest (two nearly parallel
    // beams cross very far away) leaves a rounding in the sum that outlives
    // its removal; drift tells when the sum has to be added up afresh.
    struct RunningSum {
        long double x = 0, y = 0;
        long double size = 0, drift = 0;
        void add(const Point& p);
        void remove(const Point& p);
        bool finite() const;
        // True when the accumulated rounding may exceed that of a fresh
        // double sum of the given number of terms.
        bool drifted(qsizetype terms) const;
    };
    static bool finite(const Point& p);

    QList<CrystalOptics*> traced;
    RunningSum crossSum;
    RunningSum centreSum;
};
