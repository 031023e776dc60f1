#include "model/arrangement/Arrangement.h"

#include <algorithm>
#include <cmath>

#include "model/geometry/Angle.h"
#include "model/geometry/Dir.h"
#include "model/geometry/Intersect.h"
#include "model/geometry/BraggLaw.h"

namespace {
double sinDeg(double deg)
{
    return std::sin(Geom::degToRad(deg));
}
double cosDeg(double deg)
{
    return std::cos(Geom::degToRad(deg));
}
// Target energy of crystal k, computed as k * dE + E0.
double energyOf(const ArrangementParams& p, int k)
{
    return k * p.deltaEnergy + p.startEnergy;
}
}

bool ArrangementParams::operator==(const ArrangementParams& o) const
{
    // Bitwise, so that NaN texts still compare as what they are.
    const auto same = [](double a, double b) { return a == b || (a != a && b != b); };
    return same(startEnergy, o.startEnergy) && same(deltaEnergy, o.deltaEnergy) && same(deltaX, o.deltaX)
           && same(deltaY, o.deltaY) && count == o.count && same(length, o.length) && type == o.type
           && rotate == o.rotate && same(rotateDeg, o.rotateDeg) && same(d, o.d);
}

int Arrangement::crystalCount(int type, int n)
{
    n = std::min(n, kMaxCrystals);
    switch (type) {
    case 1: case 2: case 3: case 4:
        return std::max(n, 1); // crystal 0 exists before the count is consulted
    case 5: case 7:
        return std::max(n, 2); // the first two define the focus
    case 6:
        return std::max(n, 0);
    default:
        return 0;
    }
}

void Arrangement::moveFrontEnd(CrystalOptics& c, double x, double y)
{
    c.setFrontEnd(x, y);
    c.updateRays();
}

Point Arrangement::focusOf(const CrystalOptics& first, const CrystalOptics& second)
{
    // Where the central reflected beams of the first two crystals cross, also
    // behind them; parallel beams give (0, 0).
    Point f;
    intersect(first.reflectedCentre, second.reflectedCentre, f);
    return f;
}

double Arrangement::aimAngle(const Point& focus, const Point& q)
{
    const double dx = focus.x - q.x;
    const double dy = focus.y - q.y;
    if (dx == 0 && dy == 0)
        return 0;
    const double phi = std::asin(dy / std::sqrt(dx * dx + dy * dy)) / Geom::PI * 180;
    return std::fabs(phi) * 0.5;
}

QList<CrystalRow> Arrangement::rows(const ArrangementParams& params)
{
    const std::vector<CrystalOptics> placed = place(params);
    QList<CrystalRow> out;
    out.reserve(static_cast<qsizetype>(placed.size()));
    for (const CrystalOptics& c : placed)
        out.append(CrystalRow::of(c, params.d));
    return out;
}

std::vector<CrystalOptics> Arrangement::place(const ArrangementParams& params)
{
    std::vector<CrystalOptics> crystals;
    const int n = crystalCount(params.type, params.count);
    crystals.reserve(static_cast<size_t>(n));
    switch (params.type) {
    case 1: placeChain(params, n, true, crystals); break;
    case 2: placeChain(params, n, false, crystals); break;
    case 3: placeBehind(params, n, false, crystals); break;
    case 4: placeBehind(params, n, true, crystals); break;
    case 5: placeRow(params, n, crystals); break;
    case 6: placeOnPlane(params, n, crystals); break;
    case 7: placeOnPlaneAimed(params, n, crystals); break;
    default: break;
    }
    if (params.rotate)
        rotateAll(crystals, params.rotateDeg);
    return crystals;
}

// Types 1 and 2: each crystal's front end on the previous crystal's rear end.
// Type 1 makes every crystal just long enough to take a slice dY high out of
// the beam; type 2 gives them all the fixed length.
void Arrangement::placeChain(const ArrangementParams& p, int n, bool fullWidth, std::vector<CrystalOptics>& out)
{
    const double theta0 = braggAngle(p.startEnergy, p.d);
    const double l0 = fullWidth ? p.deltaY / sinDeg(theta0) : p.length;
    out.emplace_back(theta0, 0, 0, l0);
    for (int k = 1; k < n; ++k) {
        const double theta = braggAngle(energyOf(p, k), p.d);
        const double l = fullWidth ? p.deltaY / sinDeg(theta) : p.length;
        CrystalOptics c(theta, 0, 0, l);
        const Line& prev = out.back().surface;
        moveFrontEnd(c, prev.x + prev.length * prev.ux, prev.y + prev.length * prev.uy);
        out.push_back(c);
    }
}

// Types 3 and 4: centres k dY high; each crystal just clear of the beam that
// the previous one reflects, behind it (type 3) or on the source side (type 4).
void Arrangement::placeBehind(const ArrangementParams& p, int n, bool reverse, std::vector<CrystalOptics>& out)
{
    out.emplace_back(braggAngle(p.startEnergy, p.d), 0, 0, p.length);
    for (int k = 1; k < n; ++k) {
        CrystalOptics c(braggAngle(energyOf(p, k), p.d), 0, k * p.deltaY, p.length);
        const CrystalOptics& prev = out.back();
        const Point end = reverse ? c.rearEnd() : Point(c.surface.x, c.surface.y);
        const Ray level(end, Dir());
        const HRay edge = reverse ? prev.reflectedStart : prev.reflectedEnd;
        Point r;
        intersect(edge, level, r);
        if (reverse)
            moveFrontEnd(c, r.x - c.surface.length * c.surface.ux, r.y - c.surface.length * c.surface.uy);
        else
            moveFrontEnd(c, r.x, r.y);
        out.push_back(c);
    }
}

// Type 5: centres on a fixed row (dX, dY apart); from the third on, each
// crystal is aimed at the focus of the first two.
void Arrangement::placeRow(const ArrangementParams& p, int n, std::vector<CrystalOptics>& out)
{
    out.emplace_back(braggAngle(p.startEnergy, p.d), 0, 0, p.length);
    out.emplace_back(braggAngle(p.startEnergy + p.deltaEnergy, p.d), p.deltaX, p.deltaY, p.length);
    const Point focus = focusOf(out[0], out[1]);
    for (int m = 2; m < n; ++m) {
        const Point q(m * p.deltaX, m * p.deltaY);
        out.emplace_back(aimAngle(focus, q), q.x, q.y, p.length);
    }
}

// Type 6: every front end on the plane of the first crystal, dY apart along
// it, each crystal at its own Bragg angle.
void Arrangement::placeOnPlane(const ArrangementParams& p, int n, std::vector<CrystalOptics>& out)
{
    const double theta0 = braggAngle(p.startEnergy, p.d);
    const double sx = p.deltaY * cosDeg(theta0), sy = p.deltaY * sinDeg(theta0);
    for (int k = 0; k < n; ++k) {
        CrystalOptics c(braggAngle(energyOf(p, k), p.d), 0, 0, p.length);
        moveFrontEnd(c, k * sx, k * sy);
        out.push_back(c);
    }
}

// Type 7: the plane of type 6; from the third on, each crystal takes the
// angle that aims the point halfway to the next front end at the focus.
void Arrangement::placeOnPlaneAimed(const ArrangementParams& p, int n, std::vector<CrystalOptics>& out)
{
    const double theta0 = braggAngle(p.startEnergy, p.d);
    const double sx = p.deltaY * cosDeg(theta0), sy = p.deltaY * sinDeg(theta0);
    out.emplace_back(theta0, 0, 0, p.length); // centred on the origin, not moved
    CrystalOptics second(braggAngle(p.startEnergy + p.deltaEnergy, p.d), 0, 0, p.length);
    moveFrontEnd(second, sx, sy);
    out.push_back(second);
    const Point focus = focusOf(out[0], out[1]);
    for (int m = 2; m < n; ++m) {
        const Point q((m + 0.5) * sx, (m + 0.5) * sy);
        CrystalOptics c(aimAngle(focus, q), 0, 0, p.length);
        moveFrontEnd(c, m * sx, m * sy);
        out.push_back(c);
    }
}

void Arrangement::rotateAll(std::vector<CrystalOptics>& crystals, double alphaDeg)
{
    const double a = Geom::degToRad(alphaDeg);
    const double ca = std::cos(a), sa = std::sin(a);
    for (CrystalOptics& c : crystals) {
        const double x0 = c.surface.x, y0 = c.surface.y;
        moveFrontEnd(c, ca * x0 - sa * y0, sa * x0 + ca * y0);
        c.setAngle(c.surface.angleDeg + alphaDeg);
        c.updateRays();
    }
}
