#include "model/geometry/Point.h"

#include "model/geometry/Distance.h"
#include "model/geometry/DotStamp.h"
#include "model/geometry/DrawingRecord.h"
#include "model/geometry/Points.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "model/plot/ChCoord.h"
#include "model/plot/PixelClamp.h"

Point::Point() : Shape(2)
{ }

Point::Point(double x, double y) : Shape(2), valid(true), x(x), y(y)
{ }

bool Point::dotRect(const ChCoord* cc, double x, double y, bool highlight, QRectF& rect)
{
    // A point that maps to no finite pixel has no dot; a far one is pulled
    // in to a range the rasteriser handles (it lands off the canvas anyway).
    const auto px = PixelClamp::clamp(cc->toPixelX(x));
    const auto py = PixelClamp::clamp(cc->toPixelY(y));
    if (!px || !py)
        return false;
    rect = dotRectAt(*px, *py, highlight);
    return true;
}

QRectF Point::dotRectAt(double px, double py, bool highlight)
{
    const double r = highlight ? 4 : 2;
    const double d = highlight ? 9 : 5;
    return QRectF(px - r, py - r, d, d);
}

bool Point::onDevice(const QPainter* p, const QRectF& rect)
{
    return Points::DeviceArea(p).reaches(rect);
}

void Point::draw(QPainter* p, ChCoord* cc, Box*, bool highlight, bool) const
{
    QRectF rect;
    if (!dotRect(cc, x, y, highlight, rect) || !onDevice(p, rect))
        return;
    // Into an image the dot is written pixel by pixel, as a list's dots are.
    DotStamp stamp(p, p->pen().color());
    if (stamp.usable()) {
        if (DrawingRecord* record = DrawingRecord::active())
            record->addDot(rect, p->pen().color().rgb());
        else
            stamp.fill(rect);
        return;
    }
    if (DrawingRecord::refuse())
        return;
    QPainterPath path;
    path.addEllipse(rect);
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
    return Geom::length(dx, dy);
}
