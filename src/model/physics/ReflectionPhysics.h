#pragma once

#include <complex>
#include <memory>

#include "model/physics/AnomalousScattering.h"
#include "model/physics/CrystalCell.h"

// The reflection of X-rays by an analyser crystal beyond Bragg's law: the
// structure factors from the program's own atoms, xraylib's form factors f0
// and Chantler's anomalous factors f' and f''; the Darwin width of total
// reflection, the band of energies that one crystal angle passes and the
// shift of its centre by refraction. Symmetric Bragg case, sigma
// polarisation.
namespace Physics {

// The classical electron radius (CODATA 2018), Angstrom.
constexpr double kElectronRadius = 2.8179403262e-5;

// Whether a reflection's figures exist, and why not.
enum class Availability {
    Available,
    NoReflection,   // (0 0 0), or nothing prepared
    UnknownCrystal, // the program has no atoms of the crystal
    DegenerateCell, // the cell or the spacing has no positive, finite size
    InvalidEnergy,  // not a positive, finite energy
    BeyondBragg,    // the wavelength exceeds 2 d: no Bragg angle
    OutsideTables,  // no scattering factors at this energy (Chantler's tables, xraylib's f0)
    Backscattering, // theta_B at 90 degrees (within 1e-7 rad): the deviation's unit vanishes
};

// The figures of one reflection at one energy. The numbers mean something
// only when available() is true; the read-outs show "–" otherwise.
struct Figures {
    Availability availability = Availability::NoReflection;
    double energy = 0;                  // E, eV
    double braggAngleDeg = 0;           // theta_B, the program's Bragg angle
    double wavelength = 0;              // lambda = hc / E, Angstrom
    std::complex<double> fH;            // F_H at E, without the Debye-Waller factors
    std::complex<double> fHWarm;        // F_H at E, each kind's atoms with their e^-M
    std::complex<double> f0;            // F_0, the forward structure factor
    double debyeWaller = 1;             // |F_H with each kind's e^-M| / |F_H|
    double darwinWidth = 0;             // omega_D, full width of total reflection, rad
    double bandwidth = 0;               // Delta E = E omega_D cot theta_B, eV
    double refractionShift = 0;         // Delta theta of the centre, rad
    double energyShift = 0;             // E Delta theta cot theta_B, eV
    Edge nearEdge;                      // a constituent's absorption edge within 20 eV of E

    bool available() const { return availability == Availability::Available; }
    // |F_H| / |F_0| at E, F_H with each kind's Debye-Waller factor as the
    // curves take it.
    double ratio() const { return std::abs(fHWarm) / std::abs(f0); }
};

// What a reflection is prepared from.
struct Setup {
    const char* crystal = nullptr; // name in xraylib's crystal list
    Cell cell;                     // the crystal's own cell at room temperature
    double latticeConstant = 0;    // the a in force: the cell is scaled by it / cell.a
    int h = 0, k = 0, l = 0;
    double spacing = 0;            // the program's d (Angstrom): theta_B = braggAngle(E, d)
    bool debyeWaller = true;       // each kind's B of the crystal's atoms; false: e^-M = 1
};

// One reflection of one crystal at one lattice setting, prepared once: the
// crystal copy with the scaled cell, its volume, and for every kind of atom
// the sum of its atoms' phase factors, its Debye-Waller factor and its form
// factor f0 at
// sin(theta) / lambda = 1 / (2 d), none of which depends on the energy. A
// figure at an energy then costs two table look-ups (f', f'') per element.
// Copies share the prepared data; a default-constructed one has no
// reflection.
class ReflectionPhysics {
public:
    ReflectionPhysics() = default;
    explicit ReflectionPhysics(const Setup& setup);

    // Available when the reflection is prepared; otherwise why not.
    Availability state() const;
    Figures figures(double energy) const;

    // |F_H| / |F_0| with the form factors f0 and each kind's Debye-Waller
    // factor (no anomalous terms) at the crystal's own cell: a property of
    // the structure and the indices, the same at every energy and every
    // typed lattice constant. NaN when not prepared.
    double formFactorRatio() const;

    // The linear attenuation coefficient of the whole crystal at energy E
    // from xraylib's total cross sections (photoabsorption, Compton and
    // Rayleigh scattering) of its elements, 1/um; NaN when not available.
    double attenuation(double energy) const;

    // The scaled cell's spacing of (h k l) by xraylib and its volume.
    double cellSpacing() const;
    double cellVolume() const;

private:
    struct Prepared;
    std::shared_ptr<const Prepared> prepared;
};


}
