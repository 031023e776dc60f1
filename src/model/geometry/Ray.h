#pragma once

#include "model/geometry/Dir.h"
#include "model/geometry/Point.h"

class ChCoord;
class QPainter;
class QPen;

namespace CarrierLine {
// The stretch of a carrier between model points (x0, y0) and (x1, y1).
struct Stretch {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
// Draws the stretch between model points (x0, y0) and (x1, y1) of the line
// through (ox, oy) along (ux, uy), in the painter's pen. Its pixels follow
// the carrier rather than the two ends, which are often where the view cuts
// it, and a dashed pen counts its dashes from the origin: a pan shifts the
// pixels by whole pixels and changes nothing else. One-pixel pens write
// into the image behind the painter where they can (LineStamp). Where the
// next thing drawn is a solid one-pixel line of the same colour on the same
// carrier over the stretch next, the pixels it will draw again may be left
// out. Given a pen, it draws in that one and leaves the painter's as it is.
void draw(QPainter* p, const ChCoord* cc, double ox, double oy, double ux, double uy, double x0, double y0, double x1,
          double y1, const Stretch* next = nullptr, const QPen* pen = nullptr);
}

// The infinite line through an origin along a direction: the carrier of the
// beams and crystal surfaces. Drawn dashed across the whole visible area.
class Ray : public Point, public Dir {
public:
    // Origin (0, 0) along +x, not built from data (rayValid false).
    Ray();
    Ray(const Point& origin, const Dir& dir);

    void draw(QPainter* p, ChCoord* cc, Box* bb, bool highlight, bool drawExt) const override;
    // The origin.
    Point centre() const override;
    // Perpendicular distance from q to the carrier line.
    double distanceTo(const Point& q) const override;

    // 0 ray, 1 half-line, 2 segment; informational only.
    qint32 rayType = 0;
    // True when built from an origin and a direction.
    bool rayValid = false;

protected:
    // The dashed carrier across bb, leaving out where next will be drawn
    // over it (see CarrierLine::draw).
    void drawCarrier(QPainter* p, const ChCoord* cc, Box* bb, bool highlight, const CarrierLine::Stretch* next) const;
};

// The half-line that starts at the origin and runs along the direction.
class HRay : public Ray {
public:
    HRay();
    HRay(const Point& origin, const Dir& dir);

    // Optionally the dashed carrier line, then the visible part of the half-line.
    void draw(QPainter* p, ChCoord* cc, Box* bb, bool highlight, bool drawExt) const override;
};

// The segment from the origin to end(), length model units along the direction.
class Line : public HRay {
public:
    // Unit segment from (0, 0) along +x, rayValid false.
    Line();
    // From a to b; a zero-length segment points along +x.
    Line(const Point& a, const Point& b);

    void draw(QPainter* p, ChCoord* cc, Box* bb, bool highlight, bool drawExt) const override;
    // The midpoint.
    Point centre() const override;
    // Distance from the origin to the midpoint.
    double radius() const override;

    Point end() const;
    // Turns the segment rigidly by angleDeg (counter-clockwise) about the
    // point pivotDistance along it from the origin.
    void rotate(double pivotDistance, double angleDeg);

    double length = 1.0;
};
