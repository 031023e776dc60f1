#pragma once

#include <vector>

// The atoms of an analyser crystal's unit cell, kept by the program itself
// rather than read from xraylib's crystal list, whose coordinates are 32-bit
// floats rounded to four or five decimals: 1/3 stored as 0.333333, z + 1/3
// written out as a rounded sum. Rounded positions leave a little of every
// symmetry-forbidden reflection and make equivalent reflections differ.
// Here each cell is built from its asymmetric unit by the operations of its
// space group, with special positions written exactly (1/3, 1/4, ...), so
// that the cancellations the symmetry demands come out to the rounding of
// double arithmetic.
namespace Physics {

struct Atom {
    int z = 0; // atomic number
    double x = 0, y = 0, w = 0; // fractional coordinates along a, b, c, in [0, 1)
    double occupancy = 1; // of a site shared by two kinds (muscovite's Si/Al)
    double b = 0; // Debye-Waller B of the atom's kind, Angstrom^2, room temperature
};

// The atoms of the whole cell of the crystal named as in xraylib's list;
// null for a crystal that the program does not describe.
const std::vector<Atom>* cellAtoms(const char* crystal);

}
