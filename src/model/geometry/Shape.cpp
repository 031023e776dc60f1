#include "model/geometry/Shape.h"

#include <QPainter>

#include "model/geometry/Point.h"

Pen::Pen() : Shape(0), pen(QColor(0, 0, 0), 1, Qt::SolidLine) {}

Pen::Pen(const QPen& pen) : Shape(0), pen(pen) {}

void Pen::draw(QPainter* p, ChCoord*, Box*, bool, bool) const
{
    p->setPen(pen);
}

Point Pen::centre() const
{
    return Point(0, 0);
}

double Pen::distanceTo(const Point&) const
{
    return -1;
}
