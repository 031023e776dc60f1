#pragma once

#include <QObject>

#include "model/geometry/BraggLaw.h"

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

// Bragg angle in degrees for an energy in eV, or -1 when no reflection is
// possible, with the program-wide spacing units.d.
double braggAngle(double energy);
// Energy in eV reflected at a Bragg angle given in degrees, with units.d.
double braggEnergy(double angleDeg);
// The same conversions for a given spacing d are braggAngle(energy, d) and
// braggEnergy(angleDeg, d) of BraggLaw.h.
