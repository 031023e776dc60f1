#pragma once

#include <QString>

#include "model/optics/CrystalPresets.h"
#include "model/optics/Reflections.h"

// The lattice panel as texts: the selected preset, the lattice constant,
// the Miller indices and the spacing that follows from them.
struct LatticeFields {
    int selected = 0; // index of the selected preset
    QString latticeC;
    QString h = QStringLiteral("1");
    QString k = QStringLiteral("1");
    QString l = QStringLiteral("1");
    QString spacing;

    // The fields as the panel starts: the first preset selected.
    static LatticeFields initial();

    // A preset chosen: its constant in the field, then the spacing anew.
    void select(int index);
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

    bool operator==(const LatticeFields& o) const;
    bool operator!=(const LatticeFields& o) const { return !(*this == o); }
};
