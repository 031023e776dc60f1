#pragma once

#include <QList>
#include <QString>

// The analyser crystal materials offered by the lattice panel: cubic
// crystals at room temperature, with the structure that decides which
// reflections they allow.
namespace CrystalPresets {

enum class Structure {
    Diamond,     // Si, Ge, C: face-centred cubic with a two-atom basis of one element
    ZincBlende,  // GaAs, InP, InSb: the same lattice with two different atoms
};

struct Preset {
    QString name;
    double latticeConstant; // Angstrom
    Structure structure;
    QString source;
};

// In the order of the selection list; Si and Ge keep indices 0 and 1, which
// saved layouts refer to.
const QList<Preset>& all();

}
