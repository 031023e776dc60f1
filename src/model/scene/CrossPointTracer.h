#pragma once

#include <QList>
#include <vector>

#include "model/geometry/Point.h"

class CrystalOptics;
class CrossPoints;
class Points;

// Where the reflected central beams of every pair of crystals cross, and the
// crystal centres. The beams are kept as plain arrays of origins and unit
// directions. After a full trace, a change of one crystal needs only its own
// n - 1 crossings anew; their sum follows in double-double precision, so
// that replacing one term after another stays within rounding of a fresh sum.
class CrossPointTracer {
public:
    // Recomputes every crossing and centre. The sums are the plain sums of
    // the points in pair order.
    void traceAll(const QList<CrystalOptics*>& crystals, CrossPoints& crossPoints, Points& centrePoints);

    // Recomputes only what depends on crystals[k]. Valid when the last trace
    // was of the same list and only crystals[k] has changed since; otherwise
    // it traces everything.
    void traceOne(int k, const QList<CrystalOptics*>& crystals, CrossPoints& crossPoints, Points& centrePoints);

    // Full traces run so far, by traceAll or by a traceOne that could not
    // take the short way.
    qint64 fullTraces() const { return traces; }

    // Forgets the last trace, so that the next traceOne traces everything.
    void invalidate();

    // The crossing of two reflected central beams: the carrier lines' point,
    // also behind the crystals; beams of the same direction give (0, 0).
    static Point crossing(const CrystalOptics& a, const CrystalOptics& b);

private:
    // A sum kept as an unevaluated pair hi + lo (double-double).
    struct DDSum {
        double hi = 0, lo = 0;
        void add(double v);
        double value() const { return hi + lo; }
    };
    void loadBeams(const QList<CrystalOptics*>& crystals);
    void beamOf(qsizetype i, const CrystalOptics& c);
    void crossPair(qsizetype i, qsizetype j, double& px, double& py) const;
    // The crystal centres and their sum; changed is the one crystal moved
    // since the last call, or -1 for any.
    void centres(const QList<CrystalOptics*>& crystals, qsizetype changed, Points& centrePoints) const;
    void resum(const CrossPoints& crossPoints);

    QList<CrystalOptics*> traced;
    std::vector<double> ox, oy, ux, uy;
    // The running sums of the crossings, and a bound on the rounding they
    // may have gathered; valid is false until the first traceOne after a
    // full trace builds them.
    DDSum sumX, sumY;
    double size = 0;  // sum of the magnitudes of the terms now in the sums
    double drift = 0; // accumulated bound on the rounding, in units of size
    bool sumsValid = false;
    qint64 traces = 0;
};
