#include "model/geometry/Polygon.h"

#include "model/geometry/Distance.h"

#include <QVarLengthArray>
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "model/geometry/Intersect.h"

Polygon::Polygon() : Shape(0)
{ }

void Polygon::draw(QPainter*, ChCoord*, Box*, bool, bool) const
{ }

Point Polygon::centre() const
{
    if (vertices.isEmpty())
        return Point(0, 0);
    double sx = 0, sy = 0;
    for (const Point& v : vertices) {
        sx += v.x;
        sy += v.y;
    }
    const double n = static_cast<double>(vertices.size());
    return Point(sx / n, sy / n);
}

double Polygon::radius() const
{
    return distanceTo(centre());
}

double Polygon::distanceTo(const Point& q) const
{
    return centre().Point::distanceTo(q);
}

void Polygon::addVertex(const Point& q)
{
    vertices.append(q);
    const qsizetype n = vertices.size();
    if (n < 2)
        return;
    if (!edges.isEmpty())
        edges.removeLast(); // the old closing edge
    edges.append(Line(vertices[n - 2], vertices[n - 1]));
    edges.append(Line(vertices[n - 1], vertices[0]));
}

namespace {

// A clip's points before they are handed out: on the stack, as thousands of
// rays are cut to the view at every paint.
using Hits = Polygon::Clipped;

// Where the infinite line r meets the edges, in order along r and each place
// once, appended to out; z of every point is its signed distance along r.
template <typename Out> void hitsAlong(const QList<Line>& edges, const Ray& r, Out& out)
{
    Hits hits;
    for (const Line& e : edges) {
        Point p;
        if (!intersect(r, e, p))
            continue;
        // Signed distance along the ray: |v| times the cosine between v and
        // the direction, with a hit on the origin at 0.
        const double vx = p.x - r.x;
        const double vy = p.y - r.y;
        const double len = Geom::length(vx, vy);
        double wx = 1, wy = 0;
        if (!(vx == 0 && vy == 0)) {
            wx = vx / len;
            wy = vy / len;
        }
        p.z = len * (wx * r.ux + wy * r.uy);
        hits.append(p);
    }
    const qsizetype n = hits.size();
    for (qsizetype i = 0; i + 1 < n; ++i)
        for (qsizetype j = i + 1; j < n; ++j)
            if (hits[i].z > hits[j].z)
                std::swap(hits[i], hits[j]);
    // A corner that two edges both report is listed once.
    if (n > 0)
        out.append(hits[0]);
    for (qsizetype k = 1; k < n; ++k)
        if (hits[k].z > hits[k - 1].z)
            out.append(hits[k]);
}

// The part of the half-line h inside the polygon, appended to out.
template <typename Out> void halfLineWithin(const QList<Line>& edges, const HRay& h, Out& out)
{
    Hits hits;
    hitsAlong(edges, Ray(h, h), hits);
    // An origin strictly inside starts the visible part.
    if (hits.size() >= 2 && hits.first().z < 0 && hits.last().z > 0)
        out.append(static_cast<const Point&>(h));
    for (const Point& p : std::as_const(hits))
        if (p.z >= 0)
            out.append(p);
}

}

bool Polygon::clip(const Ray& r, QList<Point>& out) const
{
    hitsAlong(edges, r, out);
    return !out.isEmpty();
}

bool Polygon::clip(const HRay& h, QList<Point>& out) const
{
    halfLineWithin(edges, h, out);
    return !out.isEmpty();
}

bool Polygon::clip(const Ray& r, Clipped& out) const
{
    hitsAlong(edges, r, out);
    return !out.isEmpty();
}

bool Polygon::clip(const HRay& h, Clipped& out) const
{
    halfLineWithin(edges, h, out);
    return !out.isEmpty();
}

bool Polygon::clip(const Line& s, QList<Point>& out) const
{
    Hits part;
    halfLineWithin(edges, HRay(s, s), part);
    // An end strictly inside closes the visible part.
    if (part.size() >= 2 && part.first().z < s.length && part.last().z > s.length) {
        const Point e = s.end();
        out.append(Point(e.x, e.y));
    }
    for (const Point& p : std::as_const(part))
        if (p.z <= s.length)
            out.append(p);
    return !out.isEmpty();
}

Box::Box() : Box(0, 1, 0, 1)
{ }

Box::Box(double xa, double xb, double ya, double yb)
{
    kind = 5;
    if (xa > xb)
        std::swap(xa, xb);
    if (ya > yb)
        std::swap(ya, yb);
    x0 = xa;
    x1 = xb;
    y0 = ya;
    y1 = yb;
    addVertex(Point(x0, y0));
    addVertex(Point(x0, y1));
    addVertex(Point(x1, y1));
    addVertex(Point(x1, y0));
}

namespace {

// Narrows [t0, t1] to where p + t u lies within [lo, hi]; false where it
// never does.
bool withinBounds(double p, double u, double lo, double hi, double& t0, double& t1)
{
    if (u == 0)
        return p >= lo && p <= hi;
    double a = (lo - p) / u, b = (hi - p) / u;
    if (a > b)
        std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
    return true;
}

// The parameters of the line through r's origin along its direction within
// the box, or false; for a line the box cannot cut plainly (no direction,
// not finite), false with usable false.
bool boxSpan(const Box& b, const Ray& r, double& t0, double& t1, bool& usable)
{
    usable = std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.ux) && std::isfinite(r.uy)
        && !(r.ux == 0 && r.uy == 0);
    if (!usable)
        return false;
    t0 = -std::numeric_limits<double>::infinity();
    t1 = std::numeric_limits<double>::infinity();
    return withinBounds(r.x, r.ux, b.x0, b.x1, t0, t1) && withinBounds(r.y, r.uy, b.y0, b.y1, t0, t1) && t0 <= t1;
}

void appendAt(Polygon::Clipped& out, const Ray& r, double t)
{
    Point p(r.x + t * r.ux, r.y + t * r.uy);
    p.z = t * Geom::length(r.ux, r.uy);
    out.append(p);
}

}

bool Box::clip(const Ray& r, Clipped& out) const
{
    double t0 = 0, t1 = 0;
    bool usable = true;
    if (!boxSpan(*this, r, t0, t1, usable))
        return usable ? !out.isEmpty() : Polygon::clip(r, out);
    appendAt(out, r, t0);
    if (t1 > t0)
        appendAt(out, r, t1);
    return true;
}

bool Box::clip(const HRay& h, Clipped& out) const
{
    double t0 = 0, t1 = 0;
    bool usable = true;
    if (!boxSpan(*this, h, t0, t1, usable))
        return usable ? !out.isEmpty() : Polygon::clip(h, out);
    if (t1 < 0)
        return !out.isEmpty();
    if (t0 <= 0) {
        // The origin inside (or on the edge) starts the visible part.
        out.append(static_cast<const Point&>(h));
        if (t1 > 0)
            appendAt(out, h, t1);
        return true;
    }
    appendAt(out, h, t0);
    if (t1 > t0)
        appendAt(out, h, t1);
    return true;
}

void registerBoxMetaType()
{
    qRegisterMetaType<Box>("Box");
}
