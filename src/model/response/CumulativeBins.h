#pragma once

#include <vector>

// Even bins along a line that gather many pieces of mass, each spread
// evenly over an interval and blurred evenly over a width (so a trapezoid),
// in a time that does not grow with the bins a piece covers: each piece
// adds the truncated powers of its cumulative share, (x - b)^3 ... a step,
// at its corners b; one pass of sums over the bins then gives the
// cumulative mass at every bin edge.
//
// A second channel can gather the same pieces weighed by a quantity that
// runs linearly along each (counts times energy).
class CumulativeBins {
public:
    // n bins of width `width` from `origin`, with one or two channels.
    CumulativeBins(double origin, double width, int n, int channels = 1);

    // Mass m over [q1, q2] (in either order), blurred over w; the second
    // channel gets it times v + slope (x - the piece's middle).
    void add(double q1, double q2, double w, double m, double v = 0, double slope = 0);
    // The mass in each bin (what lies beyond either end is left out).
    std::vector<double> masses(int channel = 0) const;

private:
    struct Coefficients {
        double c3 = 0, c2 = 0, c1 = 0, c0 = 0; // of (x - b)^3 ... (x - b)^0
    };
    void term(double corner, const Coefficients& first, const Coefficients& second);

    double origin;
    double width;
    int n;
    int channels;
    // Per bin edge and channel: the coefficients of i^3, i^2, i and 1.
    std::vector<double> a3, a2, a1, a0;
};
