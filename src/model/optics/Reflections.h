#pragma once

#include <QList>
#include <QString>
#include <vector>

#include <optional>

#include "model/optics/CrystalPresets.h"
#include "model/physics/CurveSettings.h"
#include "model/physics/ReflectionPhysics.h"
#include "model/physics/RockingCurve.h"

// Which Bragg reflections (h k l) a crystal lets through, judged by its
// structure factor: a reflection whose |F_H| is below 1e-6 |F_0| is
// forbidden (the waves that the atoms of the cell scatter cancel), one below
// 10 % of |F_0| is weak. The structure factor of the hint takes the form
// factors f0 with each kind's Debye-Waller factor, as the curves' F_H does,
// at sin(theta) / lambda = 1 / (2 d) of the crystal's own cell: it is the
// same at every energy (the anomalous terms, which vary with
// the energy and break the cancellation only slightly, are left out) and at
// every typed lattice constant.
namespace Reflections {

constexpr double kForbiddenRatio = 1e-6;
constexpr double kWeakRatio = 0.1;

enum class Strength { Allowed, Weak, Forbidden, NotClassified };

struct Indices {
    int h = 0, k = 0, l = 0;
};

// The strength that a ratio |F_H| / |F_0| gives; NotClassified for none (NaN).
Strength strengthOf(double ratio);

struct Hint {
    Strength strength = Strength::NotClassified;
    double ratio = 0; // |F_H| / |F_0| from f0 and the thermal factors; NaN when not classified
};
Hint hint(CrystalPresets::Structure structure, const Indices& hkl);
Strength strength(CrystalPresets::Structure structure, const Indices& hkl);

// The indices as the panel's fields hold them; false when one is not a
// whole number (fractional indices are accepted but not classified).
bool readIndices(const QString& h, const QString& k, const QString& l, Indices& out);

// Why a reflection is forbidden or weak, with its ratio |F_H| / |F_0|;
// empty when it is allowed.
QString reason(CrystalPresets::Structure structure, const Indices& hkl);

// The reflection the lattice panel has chosen: the crystal, the indices, the
// lattice constant in force and the spacing every conversion uses. Made by
// of(), it carries the physics of the orders n = 1 to 5 through
// (n h n k n l) prepared once, so that the figures at an energy are cheap.
struct Reflection {
    bool known = false;
    CrystalPresets::Structure structure = CrystalPresets::Structure::Si;
    Indices indices;
    double latticeConstant = 0; // Angstrom; the cell is scaled by it / the preset's a
    double spacing = 0; // the program's d of (h k l), Angstrom
    std::vector<Physics::ReflectionPhysics> orders; // [n - 1]: (n h n k n l) with d / n
    std::vector<Physics::ReflectionPhysics> opposites; // [n - 1]: the other face, (-n h -n k -n l)

    static Reflection of(CrystalPresets::Structure structure, const Indices& hkl, double latticeConstant,
                         double spacing);

    // The physics of order n, prepared now when of() did not.
    Physics::ReflectionPhysics order(int n) const;
    // The physics of the other face of order n, (-n h -n k -n l).
    Physics::ReflectionPhysics opposite(int n) const;
    // The figures of the reflection itself at energy E (eV); not available
    // when the reflection is not known.
    Physics::Figures figures(double energy) const;
    // The two-beam case of order n at energy E (the energy that order
    // reflects), for a crystal of the thickness (um, 0: semi-infinite);
    // none when either face has no figures there.
    std::optional<Physics::TwoBeam> twoBeam(double energy, double thicknessUm, int n = 1) const;
    // The crystal's curve of order n at energy E as the settings ask for
    // it: perfect or mosaic, of its thickness, for the polarisation; none
    // when the reflection has no figures there or does not reflect at all.
    std::optional<Physics::CrystalCurve> curve(double energy, const Physics::CurveSettings& settings, int n = 1) const;

private:
    // Order n of one face: as of() prepared it, or prepared now.
    Physics::ReflectionPhysics prepared(const std::vector<Physics::ReflectionPhysics>& faces, const Indices& hkl,
                                        int n) const;
};

struct Harmonic {
    int order; // n
    double energy; // n E, eV
    Indices indices; // (n h, n k, n l)
    bool weak;
    Physics::Figures figures; // at n E through (n h n k n l)
    std::optional<Physics::CrystalCurve> curve; // its rocking curve at the same angle, if it reflects
};

// The harmonics n = 2 .. 5 of energy E through (h k l) that the crystal lets
// through: at the same Bragg angle, n E reflects through (n h n k n l); each
// with its curve worked out as the settings ask.
QList<Harmonic> harmonics(const Reflection& reflection, double energy,
                          const Physics::CurveSettings& settings = Physics::CurveSettings());

// A tooltip text listing the harmonics of energy E with the FWHM and the
// peak of their curves, after the warning of an absorption edge near E;
// empty when the reflection is not known.
QString harmonicsText(const Reflection& reflection, double energy,
                      const Physics::CurveSettings& settings = Physics::CurveSettings());

}
