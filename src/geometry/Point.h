#pragma once

#include <QString>

#include "geometry/Shape.h"

// A model point, drawn as a filled dot. It also serves as the result of an
// intersection, where valid tells whether the crossing exists.
class Point : public Shape {
public:
    // (0, 0), not valid.
    Point();
    // Valid point at (x, y).
    Point(double x, double y);

    void draw(QPainter* p, ChCoord* cc, Box* bb, bool highlight, bool drawExt) const override;
    Point centre() const override;
    double radius() const override;
    double distanceTo(const Point& q) const override;

    bool valid = false;
    double x = 0;
    double y = 0;
    // Scalar carried along; clipping keeps a hit's signed distance here.
    double z = 0;
    QString label;
};
