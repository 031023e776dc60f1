#pragma once

#include <complex>
#include <memory>

#include "model/physics/CrystalCell.h"

// The reflection of X-rays by an analyser crystal beyond Bragg's law: the
// structure factors of xraylib, the Darwin width of total reflection, the
// band of energies that one crystal angle passes and the shift of its centre
// by refraction. Symmetric Bragg case, sigma polarisation.
namespace Physics {

// The classical electron radius (CODATA 2018), Angstrom.
constexpr double kElectronRadius = 2.8179403262e-5;

// Whether a reflection's figures exist, and why not.
enum class Availability {
    Available,
    NoReflection,   // (0 0 0), or nothing prepared
    UnknownCrystal, // xraylib's list lacks the crystal
    DegenerateCell, // the cell or the spacing has no positive, finite size
    InvalidEnergy,  // not a positive, finite energy
    BeyondBragg,    // the wavelength exceeds 2 d: no Bragg angle
    OutsideTables,  // xraylib has no scattering factors at this energy
    Backscattering, // theta_B so near 90 degrees that the Darwin formula fails
};

// The figures of one reflection at one energy. The numbers mean something
// only when available() is true; the read-outs show "–" otherwise.
struct Figures {
    Availability availability = Availability::NoReflection;
    double energy = 0;                  // E, eV
    double braggAngleDeg = 0;           // theta_B, the program's Bragg angle
    double wavelength = 0;              // lambda = hc / E, Angstrom
    std::complex<double> fH;            // F_H at E, without the Debye-Waller factor
    std::complex<double> f0;            // F_0, the forward structure factor
    double debyeWaller = 1;             // e^-M
    double darwinWidth = 0;             // omega_D, full width of total reflection, rad
    double bandwidth = 0;               // Delta E = E omega_D cot theta_B, eV
    double refractionShift = 0;         // Delta theta of the centre, rad
    double energyShift = 0;             // E Delta theta cot theta_B, eV

    bool available() const { return availability == Availability::Available; }
    // |F_H| / |F_0| at E (no Debye-Waller factor).
    double ratio() const { return std::abs(fH) / std::abs(f0); }
};

// What a reflection is prepared from.
struct Setup {
    const char* crystal = nullptr; // name in xraylib's crystal list
    Cell cell;                     // the crystal's own cell at room temperature
    double latticeConstant = 0;    // the a in force: the cell is scaled by it / cell.a
    int h = 0, k = 0, l = 0;
    double spacing = 0;            // the program's d (Angstrom): theta_B = braggAngle(E, d)
    double debyeWallerB = 0;       // B, Angstrom^2; 0: e^-M = 1
};

// One reflection of one crystal at one lattice setting, prepared once: the
// crystal copy with the scaled cell, its volume, and for every element the
// sum of its atoms' phase factors and its form factor f0 at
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

    // |F_H| / |F_0| with the form factors f0 alone (no anomalous terms, no
    // Debye-Waller factor) at the crystal's own cell: a property of the
    // structure and the indices, the same at every energy and every typed
    // lattice constant. NaN when not prepared.
    double formFactorRatio() const;

    // The scaled cell's spacing of (h k l) by xraylib and its volume.
    double cellSpacing() const;
    double cellVolume() const;

private:
    struct Prepared;
    std::shared_ptr<const Prepared> prepared;
};

// e^-M = exp(-B (sin(theta_B) / lambda)^2).
double debyeWallerFactor(double b, double braggAngleRad, double wavelength);

}
