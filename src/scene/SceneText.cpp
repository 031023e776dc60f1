/*
 * Formats points, trails and measured segments as fixed-decimal text and puts such text on labels.
 * The trail text goes through pointReadout(), so both read-outs keep the same form.
 */
#include "scene/SceneText.h"

#include <QLabel>
#include <cmath>

#include "geometry/Points.h"
#include "geometry/Ray.h"

namespace SceneText {

QString pointReadout(double x, double y)
{
    // Eight is a minimum width: 5 becomes three spaces and 5.000, while 12345.678 takes nine
    // characters.
    return QStringLiteral("(%1, %2): %3")
        .arg(x, 8, 'f', 3)
        .arg(y, 8, 'f', 3)
        .arg(std::sqrt(x * x + y * y), 8, 'f', 3);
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
        .arg(segment.x, 8, 'f', 3)
        .arg(segment.y, 8, 'f', 3)
        .arg(end.x, 8, 'f', 3)
        .arg(end.y, 8, 'f', 3)
        .arg(segment.length, 11, 'f', 6);
}

void setIfChanged(QLabel* label, const QString& text)
{
    if (label->text() != text)
        label->setText(text);
}

}
