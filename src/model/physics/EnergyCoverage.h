#pragma once

#include <optional>
#include <vector>

#include "model/physics/ReflectionPhysics.h"

// How well the crystals of an arrangement cover the energies between them:
// each crystal passes a band of width Delta E around its energy, moved by
// refraction, and the bands leave gaps or overlap.
namespace Physics {

struct Band {
    double lower = 0; // eV
    double upper = 0; // eV
};

// The band [E + shift - Delta E / 2, E + shift + Delta E / 2] of a crystal's
// figures, none when they are not available.
std::optional<Band> band(const Figures& figures);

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

}
