#pragma once

// The numbers that a layout is built from.
struct ArrangementParams {
    double startEnergy = 0; // E0, eV
    double deltaEnergy = 0; // dE, eV
    double deltaX = 0;      // dX
    double deltaY = 0;      // dY
    int count = 0;          // n, as asked for
    double length = 0;      // L (types 2 to 7)
    int type = 1;           // setup type 1 to 7
    bool rotate = false;
    double rotateDeg = 0;   // alpha, read only when rotate is set
    double d = 3.13553;     // the lattice spacing the Bragg angles are computed with

    // Field by field, exactly (a layout built from equal numbers is the same).
    bool operator==(const ArrangementParams& o) const;
    bool operator!=(const ArrangementParams& o) const { return !(*this == o); }
};
