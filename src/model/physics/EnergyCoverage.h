#pragma once

#include <optional>
#include <vector>

#include "model/physics/ReflectionPhysics.h"
#include "model/physics/ReflectivityCurve.h"

// How well the crystals of an arrangement cover the energies between them:
// each crystal passes a band of energies around its own, moved by
// refraction, and the bands leave gaps or overlap; and how much of each
// energy the row reflects, the envelope of the crystals' curves.
namespace Physics {

struct Band {
    double lower = 0; // eV
    double upper = 0; // eV
};

// The band [E + shift - Delta E / 2, E + shift + Delta E / 2] of a crystal's
// figures (Delta E from the Darwin width), none when they are not available.
std::optional<Band> band(const Figures& figures);

// The FWHM band of a crystal's curve in energy: between its half-maximum
// crossings. None when the crystal does not reflect.
std::optional<Band> band(const CrystalCurve& curve);

struct Coverage {
    int bands = 0;        // the bands counted; none: no coverage to show
    double lower = 0;     // the lowest lower edge, eV
    double upper = 0;     // the highest upper edge, eV
    double covered = 0;   // the length of the union of the bands, eV
    double percent = 0;   // covered over upper - lower, in per cent
    double widestGap = 0; // the widest gap between neighbouring bands, eV; 0 when none

    bool available() const { return bands > 0; }
};

// The union of the bands over the span from the lowest lower edge to the
// highest upper edge, in O(n log n). Bands whose edges are not finite, or
// whose upper edge lies below the lower one, count as none.
Coverage coverage(std::vector<Band> bands);

// The FWHM bands of the curves that reflect.
std::vector<Band> bands(const std::vector<CrystalCurve>& curves);

// The envelope of a row's curves at one energy: the highest R_i(E) among the
// crystals whose window (+-10 FWHM around the centre) holds E, and which
// crystal that is (its index in the list; -1 where none reflects).
struct EnvelopePoint {
    double energy = 0;       // eV
    double reflectivity = 0; // 0 to 1
    int crystal = -1;
};
EnvelopePoint envelopeAt(const std::vector<CrystalCurve>& curves, double energy);

// The envelope at `points` energies (at least two) evenly from `lower` to
// `upper`, sweeping the curves in the order of their windows.
std::vector<EnvelopePoint> envelope(const std::vector<CrystalCurve>& curves, double lower, double upper, int points);

// The integral of the envelope from `lower` to `upper`, eV. Between the edges
// of the windows and bands the crystals that count stay the same; there the
// integral is adaptive, over the crystals that can be the highest: a curve
// falls away from its band on both sides, so one whose most in the piece is
// less than another's least there is left out.
// Many plates (more than 32 whose windows reach into the span), whose fringes
// leave none of them out, are integrated with a fixed budget of work instead:
// a million evaluations at most, right to well below the shown digit of the
// mean reflectivity.
// Counts the curves' evaluations into `evaluations` when given.
double envelopeIntegral(const std::vector<CrystalCurve>& curves, double lower, double upper,
                        long long* evaluations = nullptr);

// Whether envelopeIntegral over [lower, upper] takes the fixed budget of many
// plates; its integrals over pieces of a span then add up to that over the
// whole only to its accuracy.
bool envelopeOnBudget(const std::vector<CrystalCurve>& curves, double lower, double upper);

// What a row delivers: the coverage of its FWHM bands, and over their span
// the mean reflectivity, the envelope's integral divided by the span.
struct Delivery {
    Coverage coverage;
    double meanReflectivity = 0; // 0 to 1

    bool available() const { return coverage.available(); }
};
Delivery delivery(const std::vector<CrystalCurve>& curves);

}
