#pragma once

#include <QString>

#include "model/optics/CrystalPresets.h"
#include "model/optics/Reflections.h"
#include "model/physics/CurveSettings.h"

// The lattice panel as texts: the selected preset, the lattice constant,
// the Miller indices and the spacing that follows from them; and how the
// crystal's rocking curve is worked out: the polarisation of the beam, the
// mosaic spread, the thickness and the thickness of the mosaic's blocks.
struct LatticeFields {
    int selected = 0; // index of the selected preset
    QString latticeC;
    QString h = QStringLiteral("1");
    QString k = QStringLiteral("1");
    QString l = QStringLiteral("1");
    QString spacing;
    int polarisation = 0; // the entry of the polarisation list: sigma, pi, unpolarised
    QString mosaic; // FWHM of the blocks' orientations, degrees; 0: a perfect crystal
    QString thickness; // um; 0: semi-infinite
    QString block; // thickness of the mosaic's perfect blocks, um; 0: as thick as the crystal

    // The entries of the polarisation list, in its order.
    static constexpr int kPolarisations = 3;

    // The fields as the panel starts: the first preset selected.
    static LatticeFields initial();

    // A preset chosen: its constant in the field, then the spacing anew;
    // the preset's own mosaic spread and thickness.
    void select(int index);
    // A preset chosen by hand: as select(), with the indices of the
    // reflection the crystal is used for (a file that selects a preset
    // keeps the indices it gives).
    void choose(int index);
    // The preset's mosaic spread, thickness and blocks in their fields
    // (those of the selected one; zeros beyond the list).
    void takeCurveDefaults();
    // The spacing of the lattice constant that the field shows and the
    // indices, written with 6 digits: d = a / sqrt(h^2 + k^2 + l^2) for a
    // cubic crystal; for another, the spacing of its whole cell scaled by
    // the constant / its a.
    void calcSpacing();
    // The number in the spacing field, as every conversion reads it.
    double spacingValue() const { return spacing.toDouble(); }

    // The preset whose constant the field shows (the selected one first),
    // or none for a typed constant of no preset.
    const CrystalPresets::Preset* presetInForce() const;
    // The crystal whose cell the fields describe: the preset in force, or
    // for a typed constant the selected one (its cell scaled to the
    // constant); none when the selection is beyond the list.
    const CrystalPresets::Preset* material() const;
    // The lattice constant in force: the preset's whole constant, or the
    // typed one.
    double latticeConstant() const;
    // The reflection that the panel has chosen, known when there is a
    // material and the indices are whole numbers, with its physics prepared
    // for the spacing that the spacing field shows.
    Reflections::Reflection reflection() const;
    // How the curves are worked out: a polarisation beyond the list is
    // sigma, and a mosaic spread, a thickness or a block that is no
    // positive number is 0 (a perfect crystal, a semi-infinite one, blocks
    // as thick as the crystal); an infinite thickness is semi-infinite too.
    Physics::CurveSettings curveSettings() const;
    // Why the curves do not use a mosaic spread, thickness or block text as
    // it stands, and what they use instead; empty when they use it.
    static QString mosaicRefusal(const QString& text);
    static QString thicknessRefusal(const QString& text);
    static QString blockRefusal(const QString& text);

    bool operator==(const LatticeFields& o) const;
    bool operator!=(const LatticeFields& o) const { return !(*this == o); }
};
