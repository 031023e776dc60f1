#pragma once

#include <QList>
#include <QMetaType>
#include <QVarLengthArray>

#include "model/geometry/Ray.h"

// A closed polygon, used to cut rays, half-lines and segments to an area.
// It draws nothing.
class Polygon : public Shape {
public:
    Polygon();

    void draw(QPainter* p, ChCoord* cc, Box* bb, bool highlight, bool drawExt) const override;
    // Mean of the vertices ((0, 0) for a polygon without any).
    Point centre() const override;
    double radius() const override;
    double distanceTo(const Point& q) const override;

    // Appends a vertex and keeps the edge list closed.
    void addVertex(const Point& q);

    // Where the infinite line meets the edges, in order along r and each
    // place once; z of every point is its signed distance along r.
    bool clip(const Ray& r, QList<Point>& out) const;
    // The part of the half-line inside the polygon, as its two end points.
    bool clip(const HRay& h, QList<Point>& out) const;
    // The part of the segment inside the polygon, as its two end points.
    bool clip(const Line& s, QList<Point>& out) const;
    // Each clip appends to out and returns whether out holds any point.
    // The same into a list on the stack, for the thousands of rays drawn at
    // every paint.
    using Clipped = QVarLengthArray<Point, 8>;
    bool clip(const Ray& r, Clipped& out) const;
    bool clip(const HRay& h, Clipped& out) const;

    QList<Point> vertices;
    // With n >= 2 vertices: v[0]->v[1], ..., v[n-2]->v[n-1], then v[n-1]->v[0].
    QList<Line> edges;
};

// An axis-aligned rectangle: the visible model area of a plot view.
class Box : public Polygon {
public:
    // (0, 0) to (1, 1).
    Box();
    // From the two x bounds and the two y bounds, each pair in any order.
    // Vertices (x0, y0), (x0, y1), (x1, y1), (x1, y0).
    Box(double xa, double xb, double ya, double yb);

    // The same cuts as a polygon's, worked out against the two pairs of
    // bounds at once (thousands of rays are cut to the view at every paint,
    // once for each band of it). The points where a ray leaves the box may
    // differ from the polygon's in the last bits; an origin inside is kept
    // exactly.
    using Polygon::clip;
    bool clip(const Ray& r, Clipped& out) const;
    bool clip(const HRay& h, Clipped& out) const;

    double x0 = 0;
    double y0 = 0;
    double x1 = 1;
    double y1 = 1;
};

Q_DECLARE_METATYPE(Box)

// Makes Box known to queued and string-signature connections by name.
void registerBoxMetaType();
