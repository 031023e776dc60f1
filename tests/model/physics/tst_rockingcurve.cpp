#include <cmath>
#include <cstdio>

#include "model/optics/CrystalPresets.h"
#include "model/physics/CrystalCell.h"
#include "model/physics/MosaicCrystal.h"
#include "model/physics/RockingCurve.h"
#include "support/TestSupport.h"

using CrystalPresets::Structure;

namespace {

Physics::Setup setupOf(Structure structure, int h, int k, int l)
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
    s.debyeWallerB = p.debyeWallerB;
    return s;
}

Physics::TwoBeam beamOf(Structure structure, int h, int k, int l, double energy, double thickness = 0)
{
    const Physics::ReflectionPhysics face(setupOf(structure, h, k, l));
    const Physics::ReflectionPhysics opposite(setupOf(structure, -h, -k, -l));
    return *Physics::twoBeamOf(face.figures(energy), opposite.figures(energy), face.cellVolume(), thickness);
}

}

class TestRockingCurve : public KirondelTest {
    Q_OBJECT
private Q_SLOTS:
    void probe();
};

void TestRockingCurve::probe()
{
    struct Case { Structure s; int h, k, l; double e; double mosaic; double t; };
    const Case cases[] = {
        {Structure::Si, 1, 1, 1, 8048, 0, 0}, {Structure::Si, 1, 1, 1, 2500, 0, 0}, {Structure::Si, 3, 3, 3, 8388, 0, 0},
        {Structure::Si, 3, 3, 3, 8048, 0, 0}, {Structure::Ge, 2, 2, 0, 8048, 0, 0}, {Structure::LiF, 2, 0, 0, 8048, 0, 0},
        {Structure::KAP, 0, 0, 1, 700, 0, 0}, {Structure::KAP, 0, 0, 1, 1000, 0, 0}, {Structure::KAP, 0, 0, 1, 2000, 0, 0},
        {Structure::Graphite, 0, 0, 2, 2500, 0.4, 1000}, {Structure::Graphite, 0, 0, 2, 5000, 0.4, 1000},
        {Structure::Graphite, 0, 0, 2, 8000, 0.4, 1000}, {Structure::Si, 1, 1, 1, 8048, 0, 1},
    };
    for (const Case& c : cases) {
        const Physics::TwoBeam b = beamOf(c.s, c.h, c.k, c.l, c.e, c.t);
        for (auto pol : {Physics::Polarisation::Sigma, Physics::Polarisation::Pi}) {
            const Physics::CrystalCurve r = Physics::crystalCurve(b, c.mosaic, pol);
            const auto& f = r.figures();
            std::printf("%d (%d%d%d) %6.0f %s th=%.3f chi0=%.3e%+.3ei chiH=%.3e%+.3ei chiHb=%.3e%+.3ei  peak=%.4f fwhm=%.3f urad "
                        "(%.3f\") Rint=%.6f urad  dE=%.4f eV shift=%.2f ext=%.3f um abs=%.2f um n=%d\n",
                        int(c.s), c.h, c.k, c.l, c.e, pol == Physics::Polarisation::Sigma ? "s" : "p",
                        b.braggAngle * 180 / M_PI, b.chi0.real(), b.chi0.imag(), b.chiH.real(), b.chiH.imag(),
                        b.chiHbar.real(), b.chiHbar.imag(), f.peak, f.fwhm() * 1e6, f.fwhm() * 180 / M_PI * 3600,
                        f.integrated * 1e6, r.fwhm(), Physics::refractionShift(b) * 1e6,
                        Physics::extinctionLength(b), Physics::absorptionDepth(b), f.evaluations);
        }
    }
}

KIRONDEL_MODEL_TEST_MAIN(TestRockingCurve)
#include "tst_rockingcurve.moc"
