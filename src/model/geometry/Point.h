#pragma once

#include <QRectF>
#include <QString>

#include "model/geometry/Shape.h"

// A model point, drawn as a filled dot. It also serves as the result of an
// intersection, where valid tells whether the crossing exists.
class Point : public Shape {
public:
    // (0, 0), not valid.
    Point();
    // Valid point at (x, y).
    Point(double x, double y);

    void draw(QPainter* p, ChCoord* cc, Box* bb, bool highlight, bool drawExt) const override;

    // The pixel rectangle of the dot of a point at (x, y): 5 pixels across,
    // 9 when highlighted; false when the point maps to no finite pixel.
    static bool dotRect(const ChCoord* cc, double x, double y, bool highlight, QRectF& rect);
    // The same about pixel position (px, py).
    static QRectF dotRectAt(double px, double py, bool highlight);
    // Whether a rectangle can reach the painter's device at all.
    static bool onDevice(const QPainter* p, const QRectF& rect);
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
