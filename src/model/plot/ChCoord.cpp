/*
 * Stores the two rectangles as given; the mappings divide by their spans, so opposite edges must
 * differ.
 */
#include "model/plot/ChCoord.h"

ChCoord::ChCoord(QObject* parent) : QObject(parent) {}

void ChCoord::setPixelRect(double x0, double y0, double x1, double y1)
{
    pixX0 = x0;
    pixY0 = y0;
    pixX1 = x1;
    pixY1 = y1;
}

void ChCoord::setRealRect(double x0, double y0, double x1, double y1)
{
    realX0 = x0;
    realY0 = y0;
    realX1 = x1;
    realY1 = y1;
}
