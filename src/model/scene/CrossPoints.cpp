/*
 * Reduces the crossings to their mean, which stands for them all when a distance is asked, and
 * paints them as dots. The mean relies on sum, so code that fills x and y must set it too.
 */
#include "model/scene/CrossPoints.h"

#include <QPainter>
#include <QPainterPath>

#include "model/geometry/Points.h"

CrossPoints::CrossPoints() : Shape(3), sum(0, 0) {}

void CrossPoints::clear()
{
    x.clear();
    y.clear();
    sum = Point(0, 0);
}

Point CrossPoints::centre() const
{
    const qsizetype n = size();
    // Avoids dividing by zero.
    if (n == 0)
        return sum;
    return Point(sum.x / static_cast<double>(n), sum.y / static_cast<double>(n));
}

double CrossPoints::distanceTo(const Point& q) const
{
    return centre().Point::distanceTo(q);
}

void CrossPoints::draw(QPainter* p, ChCoord* cc, Box*, bool highlight, bool) const
{
    Points::fillDotsOf(p, cc, highlight, x, y);
}
