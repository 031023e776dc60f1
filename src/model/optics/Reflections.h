#pragma once

#include <QList>
#include <QString>

#include "model/optics/CrystalPresets.h"

// Which Bragg reflections (h k l) a cubic crystal lets through. The structure
// factor of the diamond structure vanishes for mixed parity and for all-even
// indices whose sum is 4n + 2; zinc blende forbids mixed parity, and its
// all-even reflections with a sum of 4n + 2 are weak (the two atoms scatter
// with opposite phase).
namespace Reflections {

enum class Strength { Allowed, Weak, Forbidden, NotClassified };

struct Indices {
    int h = 0, k = 0, l = 0;
};

Strength strength(CrystalPresets::Structure structure, const Indices& hkl);

// The indices as the panel's fields hold them; false when one is not a
// whole number (fractional indices are accepted but not classified).
bool readIndices(const QString& h, const QString& k, const QString& l, Indices& out);

// Why a reflection is forbidden or weak, empty when it is allowed.
QString reason(CrystalPresets::Structure structure, const Indices& hkl);

struct Harmonic {
    int order;        // n
    double energy;    // n E, eV
    Indices indices;  // (n h, n k, n l)
    bool weak;
};

// The harmonics n = 2 .. 5 of energy E through (h k l) that the structure
// lets through: at the same Bragg angle, n E reflects through (n h n k n l).
QList<Harmonic> harmonics(CrystalPresets::Structure structure, const Indices& hkl, double energy);

// The reflection the lattice panel has chosen, when its lattice constant is
// that of a preset: every crystal row lists its harmonics from it.
struct Reflection {
    bool known = false;
    CrystalPresets::Structure structure = CrystalPresets::Structure::Diamond;
    Indices indices;
};

// A tooltip text listing the harmonics of energy E for a reflection, empty
// when it is not known.
QString harmonicsText(const Reflection& reflection, double energy);

}
