#pragma once

#include <QList>
#include <QString>

#include "model/physics/CrystalCell.h"

// The analyser crystal materials offered by the lattice panel, at room
// temperature: the cell of each from a named source; its atoms, with the
// Debye-Waller B of each kind, are the physics' own (Physics::cellAtoms).
namespace CrystalPresets {

// The crystal structure of each preset: which atoms sit where in its cell,
// the entry of xraylib's crystal list. One per preset, in the list's order.
enum class Structure {
    Si,
    Ge,
    Diamond,
    GaAs,
    InP,
    InSb,
    LiF,
    NaCl,
    KCl,
    InAs,
    GaP,
    GaSb,
    AlphaQuartz,
    Graphite,
    PET,
    KAP,
    RbAP,
    Muscovite,
    Beryl,
    Sapphire,
};

// Miller indices.
struct Hkl {
    int h = 1, k = 1, l = 1;
};

struct Preset {
    QString name; // as the selection list shows it (see displayName)
    double latticeConstant; // a, Angstrom: the lattice constant field shows it
    Structure structure;
    QString source; // of the cell
    const char* xraylibName;
    Physics::Cell cell; // the whole cell; cell.a == latticeConstant
    QString debyeWallerSource; // of the B of each kind of atom, or "estimate" and why
    // How the crystal is used unless the user says otherwise: the mosaic
    // spread of its blocks (FWHM, degrees; 0 for a perfect crystal) and its
    // thickness (um; 0 for a semi-infinite one), and the thickness of its
    // perfect blocks (um; 0 for blocks as thick as the crystal).
    double mosaicDeg = 0;
    double thicknessUm = 0;
    double blockUm = 0;
    // The reflection the crystal is cut and sold for, which choosing it
    // brings: the strong low-order planes an analyser of it uses.
    Hkl usual{};

    bool cubic() const { return cell.cubic(); }
};

// In the order of the selection list. Saved layouts refer to the indices:
// Si, Ge, C, GaAs, InP and InSb keep 0 to 5; new crystals join at the end.
const QList<Preset>& all();

// The preset of a structure.
const Preset& of(Structure structure);

// The name in the language of the program (mineral names translate,
// formulas and abbreviations stay as they are).
QString displayName(const Preset& preset);

}
