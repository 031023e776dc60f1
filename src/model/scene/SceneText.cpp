#include "model/scene/SceneText.h"

#include <cmath>

#include "model/geometry/Points.h"
#include "model/geometry/Ray.h"

namespace SceneText {

QString pointReadout(double x, double y)
{
    return QStringLiteral("(%1, %2): %3")
        .arg(x, kReadoutWidth, 'f', kReadoutDecimals)
        .arg(y, kReadoutWidth, 'f', kReadoutDecimals)
        .arg(std::sqrt(x * x + y * y), kReadoutWidth, 'f', kReadoutDecimals);
}

QString trailReadout(const Points& trail)
{
    if (trail.points.isEmpty())
        return pointReadout(0, 0);
    const Point& last = trail.points.last();
    return pointReadout(last.x, last.y);
}

QString measureReadout(const Line& segment)
{
    const Point end = segment.end();
    return QStringLiteral("(%1, %2)-(%3, %4) : %5")
        .arg(segment.x, kReadoutWidth, 'f', kReadoutDecimals)
        .arg(segment.y, kReadoutWidth, 'f', kReadoutDecimals)
        .arg(end.x, kReadoutWidth, 'f', kReadoutDecimals)
        .arg(end.y, kReadoutWidth, 'f', kReadoutDecimals)
        .arg(segment.length, kLengthWidth, 'f', kLengthDecimals);
}

QString drawnLength(const Line& segment)
{
    return QString::number(segment.length, 'g', kDrawnLengthDigits);
}

}
