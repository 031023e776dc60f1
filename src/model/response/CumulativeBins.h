#pragma once

#include <vector>

// Even bins along a line that gather many pieces of mass, each spread
// evenly over an interval and blurred evenly over a width (so a trapezoid),
// in a time that does not grow with the bins a piece covers: each piece
// adds the truncated powers of its cumulative share, (x - b)^2, (x - b) and
// a step, at its corners b; one pass of sums over the bins then gives the
// cumulative mass at every bin edge.
class CumulativeBins {
public:
    // n bins of width `width` from `origin`, gathering one or two masses
    // that share their pieces (counts, and counts times energy).
    CumulativeBins(double origin, double width, int n, int channels = 1);

    // Mass m (and m2 in the second channel) over [q1, q2] (in either
    // order), blurred over w.
    void add(double q1, double q2, double w, double m, double m2 = 0);
    // The mass in each bin (what lies beyond either end is left out).
    std::vector<double> masses(int channel = 0) const;

private:
    void term(double corner, double c2, double c1, double c0, double scale2);

    double origin;
    double width;
    int n;
    int channels;
    // Per bin edge and channel: the coefficients of i^2, i and 1.
    std::vector<double> a2, a1, a0;
};
