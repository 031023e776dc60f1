#pragma once

#include <functional>
#include <vector>

// A distribution of energy offsets on an even grid: the mass of each bin,
// bin b centred on (b - zero) * step. The rays of one family (those that
// differ in one parameter alone: the point of the source, the direction,
// the point on the pixel) give one; the rocking curve gives another; what
// reaches a pixel is their convolution.
struct EnergySpread {
    double step = 1;
    int zero = 0;
    std::vector<double> mass;

    // One node of a family of rays, in the order of the parameter that
    // tells them apart (evenly spaced): the energy offset of its ray and the
    // weight per unit of the parameter; invalid where no ray gets through.
    struct Node {
        bool valid = false;
        double offset = 0;
        double weight = 0;
    };

    // All the mass at offset 0.
    static EnergySpread delta(double step);
    // The rays between neighbouring nodes spread evenly over the offsets
    // between them (exact for a ray energy linear in the parameter), on a
    // grid of this step; normalised to a total of 1. None valid: empty.
    static EnergySpread ofNodes(const std::vector<Node>& nodes, double step);
    // The same on a grid of `bins` bins over the family's span.
    static EnergySpread ofNodesFine(const std::vector<Node>& nodes, int bins);
    // A function of the offset sampled at the bin centres (times the step).
    static EnergySpread sampled(double from, double to, double step, const std::function<double(double)>& f);

    // The lowest and highest offsets of the valid nodes (false for none).
    static bool range(const std::vector<Node>& nodes, double& lo, double& hi);

    bool isEmpty() const { return mass.empty(); }
    double offsetOf(int bin) const { return (bin - zero) * step; }
    double total() const;
    // Spread of the sum of two independent offsets.
    static EnergySpread convolve(const EnergySpread& a, const EnergySpread& b);
    // Each bin times f(offset).
    void weigh(const std::function<double(double)>& f);
    // The full width at half maximum, between the outermost crossings of
    // half the highest bin (linear between bin centres); 0 for one bin.
    double fwhm() const;
    // The outermost half-maximum crossings.
    void halfCrossings(double& lower, double& upper) const;
    // Deposit `m` spread evenly over [a, b] (a point when they coincide).
    void deposit(double a, double b, double m);
};
