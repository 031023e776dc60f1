#pragma once

#include <QList>
#include <QRectF>

class Point;
class Shape;

// Which shape the pointer highlights.
namespace Hover {

// Never farther than this many model units,
constexpr double kMaxDistance = 1.0;
// and closer than this fraction of the view's diagonal.
constexpr double kReach = 0.05;

// The index of the shape nearest to q, or -1: the first of the shapes with
// the smallest non-negative distance below kMaxDistance (pens report a
// negative one and are never picked), if that distance is also below kReach
// times the diagonal of the view.
int pick(const QList<Shape*>& shapes, const Point& q, const QRectF& view);

}
