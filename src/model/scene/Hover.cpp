/*
 * Picks the shape nearest to a point, if it is near enough for the view's size.
 */
#include "model/scene/Hover.h"

#include <cmath>

#include "model/geometry/Point.h"

namespace Hover {

int pick(const QList<Shape*>& shapes, const Point& q, const QRectF& view)
{
    double best = kMaxDistance;
    qsizetype found = -1;
    for (qsizetype i = 0; i < shapes.size(); ++i) {
        const double d = shapes[i]->distanceTo(q);
        // Negative and nan distances are passed over; on a tie the earlier shape stays.
        if (d >= 0 && d < best) {
            best = d;
            found = i;
        }
    }
    // A view 30 by 40 has diagonal 50, so the limit is 50 * kReach.
    const double diagonal = std::sqrt(view.width() * view.width() + view.height() * view.height());
    if (found >= 0 && best < kReach * diagonal)
        return static_cast<int>(found);
    return -1;
}

}
