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
// The double nearest to pi: every degree-radian step of the geometry.
constexpr double PI = 3.141592653589793;
// Pi to ten decimals: the degree-radian steps inside the two Bragg conversions.
constexpr double PI10 = 3.1415926535;

inline double degToRad(double deg) { return deg / 180 * PI; }
inline double radToDeg(double rad) { return rad / PI * 180; }
}

// Bragg angle in degrees for an energy in eV, or -1 when no reflection is possible.
double braggAngle(double energy);
// Energy in eV reflected at a Bragg angle given in degrees.
double braggEnergy(double angleDeg);
