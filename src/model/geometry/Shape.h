#pragma once

#include <QPen>
#include <QtGlobal>

class QPainter;
class ChCoord;
class Box;
class Point;

// Base of everything that can be drawn on a plot canvas. A shape paints
// itself through the canvas mapper, names a representative point and tells
// how far a model point is from it (the hover logic picks the nearest one).
class Shape {
public:
    virtual ~Shape() = default;

    // Paints the shape. bb is the visible model area (rays are cut to it),
    // highlight marks the shape under the pointer, drawExt asks rays and
    // segments for their whole carrier line as well.
    virtual void draw(QPainter* p, ChCoord* cc, Box* bb, bool highlight, bool drawExt) const = 0;
    // False for shapes that only change painter state; they have no extent.
    virtual bool isGeometric() const { return true; }
    virtual Point centre() const = 0;
    // Distance from the shape's reference point to its centre.
    virtual double radius() const = 0;
    virtual double distanceTo(const Point& q) const = 0;

    // Type code: 0 pen, 2 point, 3 point list, 4 ray family, 5 box. It travels
    // with copies and nothing branches on it.
    qint32 kind = 0;

protected:
    Shape() = default;
    explicit Shape(qint32 k) : kind(k) {}
    Shape(const Shape&) = default;
    Shape(Shape&&) = default;
    Shape& operator=(const Shape&) = default;
    Shape& operator=(Shape&&) = default;
};

// A list entry that changes the painter's pen for the shapes after it.
class Pen : public Shape {
public:
    Pen();
    explicit Pen(const QPen& pen);

    void draw(QPainter* p, ChCoord* cc, Box* bb, bool highlight, bool drawExt) const override;
    bool isGeometric() const override { return false; }
    Point centre() const override;
    double radius() const override { return 0; }
    // Negative, so that a pen is never picked as the shape under the pointer.
    double distanceTo(const Point& q) const override;

    QPen pen;
};
