#pragma once

#include <QObject>

// The lattice spacing of the reflecting planes, shared by every energy-angle
// conversion of the program. There is one instance, `units`.
class Units : public QObject {
    Q_OBJECT
public:
    explicit Units(QObject* parent = nullptr);

    double d = 3.13553; // Angstrom

public Q_SLOTS:
    void setD(double D);
};

extern Units units;

namespace Optics {
// Planck's constant times the speed of light, eV times Angstrom.
constexpr double hc = 12398.424360387684;
// Pi to ten decimals: the degree-radian steps inside the two Bragg conversions.
// (Every other step uses Geom::PI.)
constexpr double PI10 = 3.1415926535;
}

// Bragg angle in degrees for an energy in eV, or -1 when no reflection is
// possible, with the program-wide spacing units.d.
double braggAngle(double energy);
// Energy in eV reflected at a Bragg angle given in degrees, with units.d.
double braggEnergy(double angleDeg);

// The same conversions for a given spacing d (Angstrom).
double braggAngle(double energy, double d);
double braggEnergy(double angleDeg, double d);
