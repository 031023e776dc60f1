#pragma once

#include <QByteArray>
#include <cmath>

#include "model/optics/CrystalPresets.h"
#include "model/physics/CrystalCell.h"
#include "model/physics/MosaicCrystal.h"
#include "model/physics/RockingCurve.h"

// What the tests of the crystals' curves share: a preset's two-beam case
// from xraylib's structure factors of both faces, and relative comparisons
// that say what they compared.
namespace CurveSupport {

constexpr double kPi = 3.14159265358979323846;

inline Physics::Setup setupOf(CrystalPresets::Structure structure, int h, int k, int l)
{
    const CrystalPresets::Preset& p = CrystalPresets::of(structure);
    Physics::Setup s;
    s.crystal = p.xraylibName;
    s.cell = p.cell;
    s.latticeConstant = p.latticeConstant;
    s.h = h;
    s.k = k;
    s.l = l;
    s.spacing = Physics::spacing(p.xraylibName, p.cell, p.latticeConstant, h, k, l);
    return s;
}

// The reflection (h k l) of a preset at an energy, with the faces (h k l)
// and (-h -k -l); an empty case when it does not reflect there.
inline Physics::TwoBeam beamOf(CrystalPresets::Structure structure, int h, int k, int l, double energy,
                               double thickness = 0)
{
    const Physics::ReflectionPhysics face(setupOf(structure, h, k, l));
    const Physics::ReflectionPhysics opposite(setupOf(structure, -h, -k, -l));
    const auto beam = Physics::twoBeamOf(face.figures(energy), opposite.figures(energy), face.cellVolume(), thickness);
    return beam ? *beam : Physics::TwoBeam();
}

inline bool near(double value, double expected, double relative)
{
    return std::fabs(value - expected) <= relative * std::fabs(expected);
}

inline QByteArray message(double value, double expected)
{
    return QByteArray::number(value, 'g', 12) + " against " + QByteArray::number(expected, 'g', 12);
}

}
