#include "model/optics/Units.h"

#include <cmath>

Units units;

Units::Units(QObject* parent) : QObject(parent) {}

void Units::setD(double D)
{
    d = D;
}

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

double braggAngle(double energy)
{
    return braggAngle(energy, units.d);
}

double braggEnergy(double angleDeg)
{
    return braggEnergy(angleDeg, units.d);
}
