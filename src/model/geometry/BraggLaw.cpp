#include "model/geometry/BraggLaw.h"

#include <cmath>

double braggAngle(double energy, double d)
{
    // Bragg's law, lambda = 2 d sin(theta), with lambda = hc / E.
    const double x = (Optics::hc / energy) / (2 * d);
    if (std::fabs(x) > 1)
        return -1;
    return std::asin(x) / Optics::PI10 * 180;
}

double braggEnergy(double angleDeg, double d)
{
    const double s = std::sin(angleDeg / 180 * Optics::PI10);
    return Optics::hc / (2 * s * d);
}
