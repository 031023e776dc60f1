#pragma once

#include <QRectF>

#include "model/geometry/Point.h"

// The rectangles that frame the scene in the plot windows.
namespace ViewFit {

// The view shown when there is nothing to frame.
inline QRectF defaultRect() { return QRectF(-10, -10, 20, 20); }

// The smallest axis-aligned box around a set of points, with a margin of 10 %
// of the extent on every side.
class Bounds {
public:
    // Coordinates that are not finite are not framed.
    void widen(double x, double y);
    void widen(const Point& p) { widen(p.x, p.y); }
    bool empty() const { return !(xmin <= xmax && ymin <= ymax); }

    // Always finite and non-empty: nothing framed gives the default view, a
    // single point or a line gets a minimum extent around it.
    QRectF fitted() const;

    double xmin = 1e300, ymin = 1e300, xmax = -1e300, ymax = -1e300;
};

// rect moved so that it is centred on p, keeping its size; unchanged when
// that would not be finite. A rect that is not usable gives the default
// view's size, centred on p (or the default view itself).
QRectF centredOn(const QRectF& rect, const Point& p);

// True for a rectangle with finite corners and a positive, finite extent.
bool usable(const QRectF& rect);

}
