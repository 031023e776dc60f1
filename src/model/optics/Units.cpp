/*
 * Feeds the shared spacing to the two-argument Bragg conversions.
 */
#include "model/optics/Units.h"

Units units;

Units::Units(QObject* parent) : QObject(parent) {}

void Units::setD(double D)
{
    d = D;
}

double braggAngle(double energy)
{
    // Read at each call, so setD affects the next conversion.
    return braggAngle(energy, units.d);
}

double braggEnergy(double angleDeg)
{
    return braggEnergy(angleDeg, units.d);
}
