#pragma once

#include <vector>

#include "model/geometry/Point.h"

// The crossings of the reflected central beams of every pair of crystals,
// held as plain numbers: half a million of them at a thousand crystals. Pair
// (i, j), i < j, is number pairIndex(i, j, n). Drawn as dots of the
// painter's pen colour, like an unlabelled point list.
class CrossPoints : public Shape {
public:
    CrossPoints();

    // Dots only; highlight and drawExt as for a point.
    void draw(QPainter* p, ChCoord* cc, Box* bb, bool highlight, bool drawExt) const override;
    // The mean of the crossings, or sum itself when there are none.
    Point centre() const override;
    double radius() const override { return 0; }
    double distanceTo(const Point& q) const override;

    qsizetype size() const { return static_cast<qsizetype>(x.size()); }
    bool isEmpty() const { return x.empty(); }
    Point at(qsizetype k) const { return Point(x[static_cast<size_t>(k)], y[static_cast<size_t>(k)]); }
    void clear();

    static qsizetype pairIndex(qsizetype i, qsizetype j, qsizetype n) { return i * n - i * (i + 1) / 2 + (j - i - 1); }

    std::vector<double> x;
    std::vector<double> y;
    // The sum of all crossings, as the mean is taken from it.
    Point sum;
};
