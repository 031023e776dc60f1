/*
 * Formats points, trails and segments as display text; the coordinates and the distance share one
 * width and precision through readout(), while the length drawn at the segment has its own shorter
 * format.
 */
#include "model/scene/SceneText.h"

#include <cmath>

#include "model/geometry/Points.h"
#include "model/geometry/Ray.h"
#include "model/optics/FieldFormat.h"

namespace SceneText {

namespace {

// "–" where a figure is not finite, at most 12 significant digits.
QString readout(double v)
{
    return FieldFormat::figure(v, kReadoutDecimals, kReadoutWidth);
}

}

QString pointReadout(double x, double y)
{
    // The three-argument arg() fills its places in one pass. For (3, 4) the last figure is 5.000.
    return QStringLiteral("(%1, %2): %3")
        .arg(readout(x), readout(y), readout(std::hypot(x, y)));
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
        .arg(readout(segment.x), readout(segment.y), readout(end.x), readout(end.y),
             FieldFormat::figure(segment.length, kLengthDecimals, kLengthWidth));
}

QString drawnLength(const Line& segment)
{
    // The 'g' format switches to an exponent for large values: 1234567 is drawn as 1.23457e+06.
    return QString::number(segment.length, 'g', kDrawnLengthDigits);
}

}
