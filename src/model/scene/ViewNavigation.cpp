/*
 * Computes the next view rectangle for zooming, panning and equal axis scales without keeping any
 * state. Each function takes the present view and returns a new one, or the view it was given when
 * the result is not usable. Zooming and panning also test each axis with resolvable().
 */
#include "model/scene/ViewNavigation.h"

#include <algorithm>
#include <cmath>

#include "model/plot/ChCoord.h"
#include "model/scene/ViewFit.h"

namespace ViewNavigation {

double zoomFactor(int step)
{
    // Step 1 shrinks the view to 0.9 of its span, step -1 widens it to about 1.11.
    return std::pow(0.9, step);
}

bool resolvable(double a, double b)
{
    const double span = b - a;
    // Two finite ends can still have an infinite span, so the span is tested too.
    if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(span) || !(span > 0))
        return false;
    // Near a coordinate of 1e6, a span below 0.001 is refused.
    return span >= 1e-9 * std::max(std::fabs(a), std::fabs(b));
}

QRectF zoomed(const QRectF& view, const ChCoord& cc, QPoint pointer, int step)
{
    const double f = zoomFactor(step);
    const double cx = cc.toRealX(pointer.x());
    const double cy = cc.toRealY(pointer.y());
    double x = view.x(), y = view.y();
    double x1 = view.x() + view.width(), y1 = view.y() + view.height();
    const double mx = 0.05 * view.width(), my = 0.05 * view.height();
    if (x + mx < cx && cx < x1 - mx) {
        // Scaling both ends about cx keeps that point under the pointer: 0 to 10 with cx = 4 and f
        // = 0.9 becomes 0.4 to 9.4, where 4 still lies at 40 %.
        const double nx = f * (x - cx) + cx, nx1 = f * (x1 - cx) + cx;
        if (resolvable(nx, nx1)) {
            x = nx;
            x1 = nx1;
        }
    }
    if (y + my < cy && cy < y1 - my) {
        const double ny = f * (y - cy) + cy, ny1 = f * (y1 - cy) + cy;
        if (resolvable(ny, ny1)) {
            y = ny;
            y1 = ny1;
        }
    }
    const QRectF result(x, y, x1 - x, y1 - y);
    return ViewFit::usable(result) ? result : view;
}

QRectF panned(const QRectF& view, const ChCoord& cc, QPoint prev, QPoint now)
{
    const double x = view.x() + cc.toRealX(prev.x()) - cc.toRealX(now.x());
    const double y = view.y() + cc.toRealY(prev.y()) - cc.toRealY(now.y());
    const QRectF result(x, y, view.width(), view.height());
    if (!ViewFit::usable(result) || !resolvable(x, x + view.width()) || !resolvable(y, y + view.height()))
        return view;
    return result;
}

QRectF squared(const QRectF& view, QSize canvas)
{
    const double W = canvas.width(), H = canvas.height();
    if (!(W > 0) || !(H > 0))
        return view;
    double x = view.x(), y = view.y(), w = view.width(), h = view.height();
    if (H / W > h / w) {
        const double nh = w * H / W;
        y = y - (nh - h) / 2;
        h = nh;
    } else {
        // A 10 by 10 view on a 200 by 100 canvas gets width 20, and x moves left by 5.
        const double nw = h * W / H;
        x = x - (nw - w) / 2;
        w = nw;
    }
    const QRectF result(x, y, w, h);
    return ViewFit::usable(result) ? result : view;
}

}
