#include "geometry/Point.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "plot/ChCoord.h"
#include "plot/PixelClamp.h"

Point::Point() : Shape(2) {}

Point::Point(double x, double y) : Shape(2), valid(true), x(x), y(y) {}

void Point::draw(QPainter* p, ChCoord* cc, Box*, bool highlight, bool) const
{
    // A point that maps to no finite pixel has no dot; a far one is pulled
    // in to a range the rasteriser handles (it lands off the canvas anyway).
    const auto px = PixelClamp::clamp(cc->toPixelX(x));
    const auto py = PixelClamp::clamp(cc->toPixelY(y));
    if (!px || !py)
        return;
    const double r = highlight ? 4 : 2;
    const double d = highlight ? 9 : 5;
    QPainterPath path;
    path.addEllipse(QRectF(*px - r, *py - r, d, d));
    p->fillPath(path, QBrush(p->pen().color(), Qt::SolidPattern));
}

Point Point::centre() const
{
    return *this;
}

double Point::radius() const
{
    return distanceTo(centre());
}

double Point::distanceTo(const Point& q) const
{
    const double dx = q.x - x;
    const double dy = q.y - y;
    return std::sqrt(dx * dx + dy * dy);
}
