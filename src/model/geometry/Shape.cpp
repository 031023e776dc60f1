#include "model/geometry/Shape.h"

#include <QPainter>

#include "model/geometry/Point.h"

Pen::Pen() : Shape(0), pen(QColor(0, 0, 0), 1, Qt::SolidLine) {}

Pen::Pen(const QPen& pen) : Shape(0), pen(pen) {}

namespace {
// A pen equal to pen whose data is its own. Painters on several threads
// (a picture drawn in bands) that shared the scene's pens would contend for
// their reference counts at every copy, thousands of times a paint.
QPen ownCopy(const QPen& pen)
{
    // Only reads of the scene's pen: even a copy of its brush would count.
    if (!pen.isSolid())
        return pen;
    QPen copy(QBrush(pen.color(), Qt::SolidPattern), pen.widthF(), pen.style(), pen.capStyle(), pen.joinStyle());
    if (pen.style() == Qt::CustomDashLine)
        copy.setDashPattern(pen.dashPattern());
    copy.setDashOffset(pen.dashOffset());
    copy.setMiterLimit(pen.miterLimit());
    copy.setCosmetic(pen.isCosmetic());
    return copy;
}
}

void Pen::draw(QPainter* p, ChCoord*, Box*, bool, bool) const
{
    p->setPen(ownCopy(pen));
}

Point Pen::centre() const
{
    return Point(0, 0);
}

double Pen::distanceTo(const Point&) const
{
    return -1;
}
