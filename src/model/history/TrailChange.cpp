#include "model/history/TrailChange.h"

#include <algorithm>

#include "model/geometry/Points.h"

TrailMark TrailMark::of(const Points& trail)
{
    return {trail.points.size(), trail.sum};
}

TrailChange TrailChange::grown(const TrailMark& before, const Points& now)
{
    TrailChange c;
    c.start = before;
    c.endSum = now.sum;
    const qsizetype from = std::min(before.count, now.points.size());
    c.added = now.points.mid(from);
    return c;
}

TrailChange TrailChange::replaced(const QList<Point>& old, const TrailMark& before, const Points& now)
{
    TrailChange c;
    c.start = before;
    c.endSum = now.sum;
    c.added = now.points;
    c.cleared = true;
    c.old = old;
    return c;
}

void TrailChange::undo(Points& trail) const
{
    if (cleared)
        trail.points = old;
    else
        trail.points.resize(std::min(start.count, trail.points.size()));
    trail.sum = start.sum;
}

void TrailChange::redo(Points& trail) const
{
    if (cleared)
        trail.points = added;
    else
        trail.points.append(added);
    trail.sum = endSum;
}

void TrailChange::extend(const TrailChange& later)
{
    // The later change starts where this one ended and only grows the trail
    // (a cleared trail is a step of its own, never merged).
    added.append(later.added);
    endSum = later.endSum;
}
