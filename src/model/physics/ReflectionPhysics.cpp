#include "model/physics/ReflectionPhysics.h"

#include <cmath>
#include <limits>
#include <vector>

#include "model/geometry/Angle.h"
#include "model/geometry/BraggLaw.h"
#include "model/physics/AnomalousScattering.h"
#include "model/physics/CrystalAtoms.h"
#include "model/physics/XrlCrystal.h"

namespace Physics {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// How near 90 degrees (rad) the Bragg angle counts as exact backscattering.
constexpr double kBackscatteringRoom = 1e-7;

// How near an absorption edge (eV) the figures count as uncertain.
constexpr double kEdgeWindow = 20;

// One kind of atom of the cell (an element with its Debye-Waller B): its
// atoms' contributions to F_H and F_0 apart from the scattering factors,
// which are the same for all of them.
struct Element {
    int z = 0;
    double b = 0;         // Debye-Waller B, Angstrom^2
    double f0 = 0;        // f0(sin(theta) / lambda) of the scaled cell
    double f0Own = 0;     // f0 at the crystal's own cell
    double f0Forward = 0; // f0(0), the electron count
    double phaseRe = 0;   // sum of occupancy * exp(2 pi i (h x + k y + l z))
    double phaseIm = 0;
    double occupancy = 0; // sum of occupancy
    double debyeWaller = 1; // exp(-B (sin(theta_B) / lambda)^2) at the program's d
};

double formFactor(int z, double q, bool& failed)
{
    Xrl::Error error;
    const double f = FF_Rayl(z, q, error.out());
    failed = failed || error.failed() || !std::isfinite(f);
    return f;
}

}

struct ReflectionPhysics::Prepared {
    Availability state = Availability::NoReflection;
    std::vector<Element> elements;
    double volume = 0;      // of the scaled cell, Angstrom^3
    double cellSpacing = 0; // of the scaled cell, by xraylib
    double spacing = 0;     // the program's d
    double formFactorRatio = kNaN;
};

ReflectionPhysics::ReflectionPhysics(const Setup& s)
{
    auto p = std::make_shared<Prepared>();
    prepared = p;
    if (s.h == 0 && s.k == 0 && s.l == 0)
        return; // no reflecting planes

    const std::vector<Atom>* atoms = cellAtoms(s.crystal);
    if (!atoms) {
        p->state = Availability::UnknownCrystal;
        return;
    }

    // The atoms grouped by kind: F_H = sum over kinds of
    // (f0 + f' - i f'') e^-M * sum of the kind's phase factors (with f''
    // counted positive, so that -i f'' is the absorbing part).
    for (const Atom& atom : *atoms) {
        const double b = s.debyeWaller ? atom.b : 0;
        Element* e = nullptr;
        for (Element& known : p->elements) {
            if (known.z == atom.z && known.b == b)
                e = &known;
        }
        if (!e) {
            p->elements.push_back(Element());
            e = &p->elements.back();
            e->z = atom.z;
            e->b = b;
        }
        const double phase = 2 * Geom::PI * (s.h * atom.x + s.k * atom.y + s.l * atom.w);
        e->phaseRe += atom.occupancy * std::cos(phase);
        e->phaseIm += atom.occupancy * std::sin(phase);
        e->occupancy += atom.occupancy;
    }

    // The form factors at the crystal's own cell give the hint of a weak or
    // forbidden reflection, which a typed lattice constant does not move.
    bool failed = false;
    const double ownSpacing = spacing(s.crystal, s.cell, s.cell.a, s.h, s.k, s.l);
    // Each kind with its own Debye-Waller factor, as in the curve's F_H.
    double ownRe = 0, ownIm = 0, electrons = 0;
    for (Element& e : p->elements) {
        e.f0Own = formFactor(e.z, 1 / (2 * ownSpacing), failed);
        e.f0Forward = formFactor(e.z, 0, failed);
        const double warm = std::exp(-e.b / (4 * ownSpacing * ownSpacing));
        ownRe += warm * e.f0Own * e.phaseRe;
        ownIm += warm * e.f0Own * e.phaseIm;
        electrons += e.f0Forward * e.occupancy;
    }
    if (!failed && ownSpacing > 0 && std::isfinite(ownSpacing))
        p->formFactorRatio = std::hypot(ownRe, ownIm) / std::fabs(electrons);

    // The cell in force: scaled by the typed lattice constant.
    p->state = Availability::DegenerateCell;
    if (!(s.latticeConstant > 0) || !std::isfinite(s.latticeConstant) || !(s.spacing > 0)
        || !std::isfinite(s.spacing))
        return;
    const Xrl::Crystal scaled = Xrl::copyWithCell(s.crystal, s.cell.scaledTo(s.latticeConstant));
    if (!scaled || !(scaled->volume > 0) || !std::isfinite(scaled->volume))
        return;
    const double d = Xrl::spacing(scaled.get(), s.h, s.k, s.l);
    if (!(d > 0) || !std::isfinite(d))
        return;
    p->volume = scaled->volume;
    p->cellSpacing = d;
    p->spacing = s.spacing;
    for (Element& e : p->elements) {
        e.f0 = formFactor(e.z, 1 / (2 * d), failed);
        // sin(theta_B) / lambda = 1 / (2 d) at every energy that reflects.
        e.debyeWaller = std::exp(-e.b / (4 * s.spacing * s.spacing));
    }
    p->state = failed ? Availability::OutsideTables : Availability::Available;
}

Availability ReflectionPhysics::state() const
{
    return prepared ? prepared->state : Availability::NoReflection;
}

double ReflectionPhysics::formFactorRatio() const
{
    return prepared ? prepared->formFactorRatio : kNaN;
}

double ReflectionPhysics::attenuation(double energy) const
{
    if (state() != Availability::Available || !(energy > 0) || !std::isfinite(energy))
        return kNaN;
    // mu = sum over the atoms of the cell of m_atom sigma_total(E) / V, the
    // mass attenuation coefficient of each element weighted by its mass.
    constexpr double kAvogadro = 6.02214076e23;
    constexpr double kCm3PerAngstrom3 = 1e-24;
    constexpr double kUmPerCm = 1e4;
    double perCm = 0;
    for (const Element& e : prepared->elements) {
        Xrl::Error error;
        const double weight = AtomicWeight(e.z, error.out());
        if (error.failed())
            return kNaN;
        const double cs = CS_Total(e.z, energy / 1000, error.out());
        if (error.failed() || !std::isfinite(cs))
            return kNaN;
        perCm += e.occupancy * weight / kAvogadro * cs;
    }
    return perCm / (prepared->volume * kCm3PerAngstrom3) / kUmPerCm;
}

double ReflectionPhysics::cellSpacing() const
{
    return prepared ? prepared->cellSpacing : 0;
}

double ReflectionPhysics::cellVolume() const
{
    return prepared ? prepared->volume : 0;
}

Figures ReflectionPhysics::figures(double energy) const
{
    Figures f;
    f.energy = energy;
    f.availability = state();
    if (!f.available())
        return f;
    const Prepared& p = *prepared;
    if (!(energy > 0) || !std::isfinite(energy)) {
        f.availability = Availability::InvalidEnergy;
        return f;
    }
    // The angle of the program's own spacing and conversion (-1 when the
    // wavelength exceeds 2 d), back to radians with the same pi.
    const double deg = braggAngle(energy, p.spacing);
    if (!(deg > 0)) {
        f.availability = Availability::BeyondBragg;
        return f;
    }
    const double theta = deg / 180 * Optics::PI10;
    const double lambda = Optics::hc / energy;
    f.braggAngleDeg = deg;
    f.wavelength = lambda;

    double hRe = 0, hIm = 0, zRe = 0, zIm = 0, warmRe = 0, warmIm = 0;
    for (const Element& e : p.elements) {
        Anomalous a;
        if (!anomalous(e.z, energy, a)) {
            f.availability = Availability::OutsideTables;
            return f;
        }
        const double fp = a.fp;
        const double fpp = a.fpp;
        // Near an absorption edge of a constituent f' and f'' change within
        // a few eV, and the crystal's own surroundings move the edge.
        const Edge edge = edgeNear(e.z, energy, kEdgeWindow);
        if (edge.present()
            && (!f.nearEdge.present() || std::fabs(edge.energy - energy) < std::fabs(f.nearEdge.energy - energy)))
            f.nearEdge = edge;
        // (f0 + f' - i f'') times the phase sum, written out: std::complex's
        // product takes the slow path that guards infinities.
        const double re = e.f0 + fp;
        const double termRe = re * e.phaseRe + fpp * e.phaseIm;
        const double termIm = re * e.phaseIm - fpp * e.phaseRe;
        hRe += termRe;
        hIm += termIm;
        // The thermal motion weakens each kind's waves by its own factor;
        // forward (F_0) they stay in phase.
        warmRe += e.debyeWaller * termRe;
        warmIm += e.debyeWaller * termIm;
        zRe += (e.f0Forward + fp) * e.occupancy;
        zIm -= fpp * e.occupancy;
    }
    f.fH = {hRe, hIm};
    f.fHWarm = {warmRe, warmIm};
    f.f0 = {zRe, zIm};
    const double rigid = std::hypot(hRe, hIm);
    const double warm = std::hypot(warmRe, warmIm);
    f.debyeWaller = rigid > 0 ? warm / rigid : 1;

    const double re2 = kElectronRadius * lambda * lambda;
    const double sin2 = std::sin(2 * theta);
    f.darwinWidth = 2 * re2 * warm / (Geom::PI * p.volume * sin2);
    f.bandwidth = energy * f.darwinWidth / std::tan(theta);
    const double chi0 = -re2 * zRe / (Geom::PI * p.volume);
    f.refractionShift = -chi0 / sin2;
    f.energyShift = energy * f.refractionShift / std::tan(theta);

    // The curves' deviation is exact up to 90 degrees and in energy, but its
    // unit, an angle, has no size left at exact backscattering.
    if (Geom::PI / 2 - theta < kBackscatteringRoom) {
        f.availability = Availability::Backscattering;
        return f;
    }
    if (!std::isfinite(f.darwinWidth) || !std::isfinite(f.bandwidth) || !std::isfinite(f.energyShift))
        f.availability = Availability::OutsideTables;
    return f;
}

}
