#include "model/geometry/Intersect.h"

#include "model/geometry/Distance.h"

#include <cmath>

namespace {

// Crossing of the carrier lines of a and b, as a + t u_a. Parallel carriers
// (a zero denominator, which includes identical and opposite directions)
// have no crossing. The sign of t is not looked at.
bool crossCarriers(const Ray& a, const Ray& b, Point& out)
{
    if (a.ux == b.ux && a.uy == b.uy) {
        out = Point();
        return false;
    }
    const double denom = b.ux * a.uy - b.uy * a.ux;
    if (denom == 0) {
        out = Point();
        return false;
    }
    const double t = (b.uy * (a.x - b.x) - b.ux * (a.y - b.y)) / denom;
    out = Point(a.x + t * a.ux, a.y + t * a.uy);
    return true;
}

}

bool isAhead(const Ray& r, const Point& p)
{
    const double vx = p.x - r.x;
    const double vy = p.y - r.y;
    double wx = 1, wy = 0;
    if (!(vx == 0 && vy == 0)) {
        const double len = Geom::length(vx, vy);
        wx = vx / len;
        wy = vy / len;
    }
    const double dot = wx * r.ux + wy * r.uy;
    return !(dot < 0);
}

bool isWithinLength(const Line& s, const Point& p)
{
    const double dx = p.x - s.x;
    const double dy = p.y - s.y;
    return !(Geom::length(dx, dy) > s.length);
}

// The carriers are always crossed with the less bounded shape first, so that
// the point is computed along it whatever the argument order.

bool intersect(const Ray& a, const Ray& b, Point& out)
{
    return crossCarriers(a, b, out);
}

bool intersect(const Ray& a, const HRay& b, Point& out)
{
    return crossCarriers(a, b, out) && isAhead(b, out);
}

bool intersect(const Ray& a, const Line& b, Point& out)
{
    return crossCarriers(a, b, out) && isAhead(b, out) && isWithinLength(b, out);
}

bool intersect(const HRay& a, const Ray& b, Point& out)
{
    return crossCarriers(b, a, out) && isAhead(a, out);
}

bool intersect(const HRay& a, const HRay& b, Point& out)
{
    return crossCarriers(a, b, out) && isAhead(a, out) && isAhead(b, out);
}

bool intersect(const HRay& a, const Line& b, Point& out)
{
    return crossCarriers(a, b, out) && isAhead(a, out) && isAhead(b, out) && isWithinLength(b, out);
}

bool intersect(const Line& a, const Ray& b, Point& out)
{
    return crossCarriers(b, a, out) && isAhead(a, out) && isWithinLength(a, out);
}

bool intersect(const Line& a, const HRay& b, Point& out)
{
    return crossCarriers(b, a, out) && isAhead(b, out) && isAhead(a, out) && isWithinLength(a, out);
}

bool intersect(const Line& a, const Line& b, Point& out)
{
    return crossCarriers(a, b, out) && isAhead(a, out) && isAhead(b, out) && isWithinLength(a, out)
           && isWithinLength(b, out);
}
