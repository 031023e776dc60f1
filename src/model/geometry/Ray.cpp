#include "model/geometry/Ray.h"

#include "model/geometry/Angle.h"
#include "model/geometry/Distance.h"

#include <QPainter>
#include <cmath>

#include "model/geometry/DrawingRecord.h"
#include "model/geometry/Intersect.h"
#include "model/geometry/LineStamp.h"
#include "model/geometry/Polygon.h"
#include "model/plot/ChCoord.h"
#include "model/plot/PixelClamp.h"

namespace {

// Draws the stretch between the first two points of a clip result in pen.
void drawClipped(QPainter* p, const ChCoord* cc, const Ray& carrier, const Polygon::Clipped& pts,
                 const CarrierLine::Stretch* next, const QPen& pen)
{
    CarrierLine::draw(p, cc, carrier.x, carrier.y, carrier.ux, carrier.uy, pts[0].x, pts[0].y, pts[1].x, pts[1].y,
                      next, &pen);
}

// The pens of a carrier (dashed) and of a beam on it, from the pen the
// painter has: the same few pens thousands of times a paint, each kept once
// rather than made anew.
class DerivedPens {
public:
    const QPen& of(const QPen& base, bool highlight, bool dashed)
    {
        Entry& e = entries[(highlight ? 2 : 0) + (dashed ? 1 : 0)];
        if (!e.made || !(e.base == base)) {
            e.base = base;
            e.pen = base;
            e.pen.setWidth(highlight ? 3 : 1);
            if (dashed)
                e.pen.setDashPattern({3, 3});
            e.made = true;
        }
        return e.pen;
    }

private:
    struct Entry {
        QPen base, pen;
        bool made = false;
    };
    Entry entries[4];
};

thread_local DerivedPens derivedPens;

const QPen& carrierPen(const QPen& base, bool highlight)
{
    return derivedPens.of(base, highlight, true);
}

const QPen& beamPen(const QPen& base, bool highlight)
{
    return derivedPens.of(base, highlight, false);
}

// The toolkit's line over the stretch, in the painter's pen, with a dash
// pattern counted from the anchor.
void toolkitLine(QPainter* p, const QPointF& anchor, const QPointF& direction, QLineF line)
{
    if (DrawingRecord::refuse())
        return;
    const QPen pen = p->pen();
    const double length = std::hypot(direction.x(), direction.y());
    if (pen.style() == Qt::SolidLine || !(length > 0) || !std::isfinite(length)) {
        p->drawLine(line);
        return;
    }
    const QPointF unit = direction / length;
    if (QPointF::dotProduct(line.p2() - line.p1(), unit) < 0)
        line = QLineF(line.p2(), line.p1());
    double period = 0;
    for (const qreal dash : pen.dashPattern())
        period += dash;
    const double width = pen.widthF() > 1 ? pen.widthF() : 1;
    const double along = QPointF::dotProduct(line.p1() - anchor, unit) / width;
    if (!(period > 0) || !std::isfinite(along)) {
        p->drawLine(line);
        return;
    }
    QPen anchored(pen);
    anchored.setDashOffset(pen.dashOffset() + along - period * std::floor(along / period));
    p->setPen(anchored);
    p->drawLine(line);
    p->setPen(pen);
}

}

void CarrierLine::draw(QPainter* p, const ChCoord* cc, double ox, double oy, double ux, double uy, double x0, double y0,
                       double x1, double y1, const Stretch* next, const QPen* pen)
{
    // Far ends are cut to a safe square first.
    std::optional<QLineF> line =
        PixelClamp::lineF(cc->toPixelX(x0), cc->toPixelY(y0), cc->toPixelX(x1), cc->toPixelY(y1));
    if (!line)
        return;
    QPointF anchor(cc->toPixelX(ox), cc->toPixelY(oy));
    if (!(std::fabs(anchor.x()) <= PixelClamp::kLimit && std::fabs(anchor.y()) <= PixelClamp::kLimit)) {
        anchor = line->p1(); // a far origin: the stretch keeps its own pixels
        next = nullptr; // and the next line other ones
    }
    const double sx = (cc->pixX1 - cc->pixX0) / (cc->realX1 - cc->realX0);
    const double sy = (cc->pixY1 - cc->pixY0) / (cc->realY1 - cc->realY0);
    const QPointF direction(ux * sx, uy * sy);
    // Written straight into the pixels, the line needs no pen set on the
    // painter: setting one costs more than drawing a short line.
    LineStamp stamp(p, pen ? *pen : p->pen());
    if (stamp.usable()) {
        // The next line's stretch in pixels, as its own draw will find it.
        const std::optional<QLineF> drawnNext = next ? PixelClamp::lineF(cc->toPixelX(next->x0), cc->toPixelY(next->y0),
                                                                         cc->toPixelX(next->x1), cc->toPixelY(next->y1))
                                                     : std::nullopt;
        stamp.draw(anchor, direction, line->p1(), line->p2(), drawnNext ? &*drawnNext : nullptr);
        return;
    }
    if (!pen || p->pen() == *pen) {
        toolkitLine(p, anchor, direction, *line);
        return;
    }
    const QPen saved = p->pen();
    p->setPen(*pen);
    toolkitLine(p, anchor, direction, *line);
    p->setPen(saved);
}

Ray::Ray() : Point(0, 0)
{
    kind = 4;
}

Ray::Ray(const Point& origin, const Dir& dir) : Point(origin), Dir(dir), rayValid(true)
{
    kind = 4;
}

void Ray::draw(QPainter* p, ChCoord* cc, Box* bb, bool highlight, bool) const
{
    drawCarrier(p, cc, bb, highlight, nullptr);
}

void Ray::drawCarrier(QPainter* p, const ChCoord* cc, Box* bb, bool highlight, const CarrierLine::Stretch* next) const
{
    if (!bb)
        return;
    Polygon::Clipped pts;
    if (!bb->clip(static_cast<const Ray&>(*this), pts) || pts.size() < 2)
        return;
    drawClipped(p, cc, *this, pts, next, carrierPen(p->pen(), highlight));
}

Point Ray::centre() const
{
    return static_cast<const Point&>(*this);
}

double Ray::distanceTo(const Point& q) const
{
    // Foot of the perpendicular from q: cross the carrier with the line
    // through q turned a quarter turn.
    const Ray normal(q, Dir(-uy, ux));
    Point foot;
    intersect(normal, static_cast<const Ray&>(*this), foot);
    return q.Point::distanceTo(foot);
}

HRay::HRay() : Ray()
{
    rayType = 1;
}

HRay::HRay(const Point& origin, const Dir& dir) : Ray(origin, dir)
{
    rayType = 1;
}

void HRay::draw(QPainter* p, ChCoord* cc, Box* bb, bool highlight, bool drawExt) const
{
    if (!bb) {
        if (drawExt)
            Ray::draw(p, cc, bb, highlight, drawExt);
        return;
    }
    Polygon::Clipped pts;
    const bool seen = bb->clip(static_cast<const HRay&>(*this), pts) && pts.size() >= 2;
    if (drawExt) {
        // The half-line goes over its dashed carrier in the same colour: the
        // carrier need not draw where the half-line will.
        const CarrierLine::Stretch half =
            seen ? CarrierLine::Stretch{pts[0].x, pts[0].y, pts[1].x, pts[1].y} : CarrierLine::Stretch{};
        drawCarrier(p, cc, bb, highlight, seen ? &half : nullptr);
    }
    if (!seen)
        return;
    drawClipped(p, cc, *this, pts, nullptr, beamPen(p->pen(), highlight));
}

Line::Line() : HRay()
{
    rayType = 2;
}

Line::Line(const Point& a, const Point& b) : HRay(Point(a.x, a.y), Dir(b.x - a.x, b.y - a.y))
{
    rayType = 2;
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    length = Geom::length(dx, dy);
}

void Line::draw(QPainter* p, ChCoord* cc, Box* bb, bool highlight, bool drawExt) const
{
    const QPen saved = p->pen();
    QPen work(saved);
    if (highlight)
        work.setWidthF(saved.widthF() * 2);
    p->setPen(work);
    if (drawExt)
        Ray::draw(p, cc, bb, highlight, drawExt);
    const Point e = end();
    CarrierLine::draw(p, cc, x, y, ux, uy, x, y, e.x, e.y);
    e.draw(p, cc, bb, false, false);
    Point::draw(p, cc, bb, false, false);
    p->setPen(saved);
}

Point Line::centre() const
{
    return Point(x + length / 2 * ux, y + length / 2 * uy);
}

double Line::radius() const
{
    return Point::distanceTo(centre());
}

Point Line::end() const
{
    return Point(x + length * ux, y + length * uy);
}

void Line::rotate(double pivotDistance, double angleDeg)
{
    const double px = x + pivotDistance * ux;
    const double py = y + pivotDistance * uy;
    const double a = Geom::degToRad(angleDeg);
    const double c = std::cos(a);
    const double s = std::sin(a);
    const double dx = x - px;
    const double dy = y - py;
    x = px + (dx * c - dy * s);
    y = py + (dx * s + dy * c);
    this->angleDeg += angleDeg;
    angleRad = Geom::degToRad(this->angleDeg);
    ux = vx = std::cos(angleRad);
    uy = vy = std::sin(angleRad);
}
