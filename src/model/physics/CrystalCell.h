#pragma once

// The unit cell of an analyser crystal and the spacing of its planes. The
// atoms of a cell are the program's own (CrystalAtoms.h); its lengths and
// angles too (room-temperature values of named sources), since
// xraylib keeps its cells as 32-bit floats that differ from them by up to
// 2e-4.
namespace Physics {

struct Cell {
    double a = 0, b = 0, c = 0;             // Angstrom
    double alpha = 90, beta = 90, gamma = 90; // degrees

    // a = b = c and right angles: the spacing is a / sqrt(h^2 + k^2 + l^2).
    bool cubic() const;
    // The whole cell scaled by latticeConstant / a: a typed lattice constant
    // stretches the crystal evenly and keeps its angles.
    Cell scaledTo(double latticeConstant) const;
};

// The spacing d of the planes (h k l), Angstrom, of the crystal named as in
// xraylib's list with the cell scaled to the lattice constant. Whole indices
// go through xraylib's Crystal_dSpacing on a copy of the crystal with that
// cell and its volume recomputed; fractional ones through the reciprocal
// metric of the same cell. (0 0 0) gives infinity, a cell of no volume
// (lattice constant 0, negative or not a number) the scaled spacing of the
// cell itself, as a / sqrt(h^2 + k^2 + l^2) does for a cubic crystal.
double spacing(const char* crystal, const Cell& cell, double latticeConstant, double h, double k, double l);

// The spacing from the reciprocal metric of a cell (any indices), and the
// cell's volume (Angstrom^3): the general triclinic formulas.
double metricSpacing(const Cell& cell, double h, double k, double l);
double volume(const Cell& cell);

}
