#include "model/physics/EnergyCoverage.h"

#include <algorithm>
#include <cmath>

namespace Physics {

std::optional<Band> band(const Figures& f)
{
    if (!f.available())
        return std::nullopt;
    const double centre = f.energy + f.energyShift;
    return Band{centre - f.bandwidth / 2, centre + f.bandwidth / 2};
}

Coverage coverage(std::vector<Band> bands)
{
    bands.erase(std::remove_if(bands.begin(), bands.end(),
                               [](const Band& b) {
                                   return !std::isfinite(b.lower) || !std::isfinite(b.upper) || b.upper < b.lower;
                               }),
                bands.end());
    Coverage c;
    if (bands.empty())
        return c;
    std::sort(bands.begin(), bands.end(), [](const Band& x, const Band& y) { return x.lower < y.lower; });
    c.bands = static_cast<int>(bands.size());
    c.lower = bands.front().lower;
    // Sweep the bands in the order of their lower edges, merging each into
    // the run it overlaps or touches; a band that starts beyond the run's
    // upper edge closes the run and leaves a gap.
    double runLower = bands.front().lower;
    double runUpper = bands.front().upper;
    for (const Band& b : bands) {
        if (b.lower > runUpper) {
            c.covered += runUpper - runLower;
            c.widestGap = std::max(c.widestGap, b.lower - runUpper);
            runLower = b.lower;
            runUpper = b.upper;
        } else {
            runUpper = std::max(runUpper, b.upper);
        }
    }
    c.covered += runUpper - runLower;
    c.upper = runUpper;
    const double span = c.upper - c.lower;
    // Bands of no width at one energy cover all of their (empty) span.
    c.percent = span > 0 ? 100 * c.covered / span : 100;
    return c;
}

}
