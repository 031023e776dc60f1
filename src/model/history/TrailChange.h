#pragma once

#include <QList>

#include "model/geometry/Point.h"

class Points;

// Where a trail stood: its length and its running sum. Between two steps a
// trail only grows, so a step is undone by cutting the trail back to its
// mark and redone by adding the same points again; the sum is restored as it
// was, not summed anew, so the means read exactly as before.
struct TrailMark {
    qsizetype count = 0;
    Point sum;

    static TrailMark of(const Points& trail);
};

// What one step did to a trail: the points it added, or the whole trail it
// replaced when it cleared it.
class TrailChange {
public:
    // The trail grew from `before` to what it holds now.
    static TrailChange grown(const TrailMark& before, const Points& now);
    // The trail was cleared and started anew: `old` is the trail as it was.
    static TrailChange replaced(const QList<Point>& old, const TrailMark& before, const Points& now);

    // Both return the trail exactly to how the step found or left it.
    void undo(Points& trail) const;
    void redo(Points& trail) const;

    // A later growth within the same step: this change now leads to where
    // that one ends.
    void extend(const TrailChange& later);

    bool isEmpty() const { return !cleared && added.isEmpty(); }
    TrailMark before() const { return start; }

private:
    TrailMark start;
    Point endSum;
    // Grown: the points added after the mark. Replaced: the new trail whole.
    QList<Point> added;
    bool cleared = false;
    QList<Point> old;
};
