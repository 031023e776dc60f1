#pragma once

#include <QRectF>
#include <vector>

#include "model/geometry/Point.h"

class Line;

// The points that frame the crystals in the graph and crystals windows,
// kept per crystal side by side: an edit of one crystal replaces its own,
// and the views are fitted without a walk over every crystal's panel.
class CrystalFrames {
public:
    void resize(size_t n) { ends.resize(n); }
    size_t size() const { return ends.size(); }
    // Crystal i's surface: its front end, midpoint and rear end.
    void set(size_t i, const Line& surface);

    // The view of every front end, midpoint and rear end, and the mean
    // crossing `focus`.
    QRectF graph(const Point& focus) const;
    // The view of the crystals' ends alone.
    QRectF crystals() const;

private:
    struct Ends {
        double frontX = 0, frontY = 0, midX = 0, midY = 0, rearX = 0, rearY = 0;
    };
    std::vector<Ends> ends;
};
