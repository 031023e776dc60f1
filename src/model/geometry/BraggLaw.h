#pragma once

// Bragg's law, lambda = 2 d sin(theta) with lambda = hc / E, and the
// constants of its conversions. It sits below both the optics and the
// reflection physics, which convert through the same steps.
namespace Optics {
// Planck's constant times the speed of light, eV times Angstrom.
constexpr double hc = 12398.424360387684;
// Pi to ten decimals: the degree-radian steps inside the two Bragg conversions.
// (Every other step uses Geom::PI.)
constexpr double PI10 = 3.1415926535;
}

// Bragg angle in degrees for an energy in eV and a spacing d (Angstrom), or
// -1 when no reflection is possible.
double braggAngle(double energy, double d);
// Energy in eV reflected at a Bragg angle given in degrees, spacing d.
double braggEnergy(double angleDeg, double d);
