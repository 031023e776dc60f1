#include <xraylib.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "model/physics/BlockMosaic.h"
#include "model/physics/CurveSupport.h"
#include "support/TestSupport.h"

using CrystalPresets::Structure;
using CurveSupport::message;
using CurveSupport::near;
using Physics::BlockMosaicReflectivity;
using Physics::Polarisation;

namespace {

// Ge(111) at 11.1 keV, semi-infinite unless a thickness is given.
Physics::TwoBeam germanium(double thicknessUm = 0)
{
    return CurveSupport::beamOf(Structure::Ge, 1, 1, 1, 11100, thicknessUm);
}

// Graphite (0 0 2), with the attenuation of the total cross sections when
// `total`, else with Im chi_0 alone.
Physics::TwoBeam graphite(double energy, bool total)
{
    Physics::TwoBeam b = CurveSupport::beamOf(Structure::Graphite, 0, 0, 2, energy, 1000);
    if (total)
        b.attenuation = Physics::ReflectionPhysics(CurveSupport::setupOf(Structure::Graphite, 0, 0, 2)).attenuation(energy);
    return b;
}

double hopgBlocks()
{
    return CrystalPresets::of(Structure::Graphite).blockUm;
}

// Stokes' pile of N plates added one by one: a pile of reflection R and
// transmission T under one more plate (rho, tau) reflects
// R + T^2 rho / (1 - R rho) and lets through T tau / (1 - R rho).
double pile(double rho, double tau, int plates)
{
    double r = rho, t = tau;
    for (int n = 1; n < plates; ++n) {
        const double bounce = 1 - r * rho;
        r = r + t * t * rho / bounce;
        t = t * tau / bounce;
    }
    return r;
}

// The FWHM, the peak and R_int of two curves alike within `relative`.
void sameFigures(const Physics::CrystalCurve& got, const Physics::CrystalCurve& want, double relative)
{
    QVERIFY2(near(got.fwhm(), want.fwhm(), relative), "FWHM " + message(got.fwhm(), want.fwhm()));
    QVERIFY2(near(got.peak(), want.peak(), relative), "peak " + message(got.peak(), want.peak()));
    QVERIFY2(near(got.integrated(), want.integrated(), relative),
             "R_int " + message(got.integrated(), want.integrated()));
}

}

// Mosaic crystals built from perfect blocks: their limits, the pile of
// layers, the attenuation by the total cross sections.
class TestBlockMosaic : public KirondelTest {
    Q_OBJECT
private Q_SLOTS:
    void aVanishingSpreadOfWholeCrystalBlocksIsThePerfectCrystal();
    void theSpreadWidensTheCurveSteadily();
    void thinBlocksAndAWideSpreadAreBaconLowde_data();
    void thinBlocksAndAWideSpreadAreBaconLowde();
    void theLayersPileUpAsStokesPlates_data();
    void theLayersPileUpAsStokesPlates();
    void hopgBlocksKeepItsFigures_data();
    void hopgBlocksKeepItsFigures();
    void aSpreadBeyondTheModelReflectsNothing();
    void theFastPathsCostWhatTheySay();
    void theMosaicAttenuationIsTheTotalCrossSections();
    void hopgLosesToComptonAndRayleigh_data();
    void hopgLosesToComptonAndRayleigh();
};

void TestBlockMosaic::aVanishingSpreadOfWholeCrystalBlocksIsThePerfectCrystal()
{
    for (const double thickness : {0.0, 3.0}) {
        const Physics::TwoBeam b = germanium(thickness);
        const Physics::CrystalCurve perfect = Physics::rockingCurve(b, Polarisation::Sigma);
        const Physics::CrystalCurve mosaic = Physics::blockMosaicCurve(b, 1e-8, 0, Polarisation::Sigma);
        sameFigures(mosaic, perfect, 0.01);
    }
}

void TestBlockMosaic::theSpreadWidensTheCurveSteadily()
{
    // From 1e-8 to 10 degrees in steps of 10^(1/4), and around the spread
    // where the way of working out rho changes (a quarter of the blocks'
    // own FWHM) in steps of 0.1 %: no jump there.
    const Physics::TwoBeam b = germanium();
    const Physics::CrystalCurve perfect = Physics::rockingCurve(b, Polarisation::Sigma);
    const BlockMosaicReflectivity probe(b, 1, 0);
    const double ownFwhmDeg = probe.blockFigures().fwhm() * 180 / CurveSupport::kPi;
    const double toFwhm = 2 * std::sqrt(2 * std::log(2.0));
    std::vector<double> spreads;
    for (int i = 0; i <= 36; ++i)
        spreads.push_back(1e-8 * std::pow(10.0, i / 4.0));
    QVERIFY(near(spreads.back(), 10, 1e-9));
    for (int i = -3; i <= 3; ++i)
        spreads.push_back(Physics::kSampledBlocks * ownFwhmDeg * toFwhm * (1 + i * 1e-3));
    double lastFwhm = 0, lastPeak = 2, lastSpread = 0;
    std::sort(spreads.begin(), spreads.end());
    for (const double spread : spreads) {
        const Physics::CrystalCurve c = Physics::blockMosaicCurve(b, spread, 0, Polarisation::Sigma);
        const QByteArray at = "at " + QByteArray::number(spread) + " degrees";
        QVERIFY2(c.fwhm() >= lastFwhm, at);
        QVERIFY2(c.peak() <= lastPeak, at);
        QVERIFY2(c.fwhm() >= perfect.fwhm() * (1 - 1e-9), at);
        QVERIFY2(c.peak() <= perfect.peak() * (1 + 1e-9), at);
        // Continuous: a spread 0.1 % wider widens the curve by less.
        if (spread / lastSpread < 1.0011) {
            QVERIFY2(c.fwhm() / lastFwhm < 1.0011, at);
            QVERIFY2(lastPeak / c.peak() < 1.0011, at);
        }
        lastFwhm = c.fwhm();
        lastPeak = c.peak();
        lastSpread = spread;
    }
    // Far wider than the blocks' curve the Gaussian alone: FWHM = spread.
    const double wide = Physics::blockMosaicCurve(b, 10, 0, Polarisation::Sigma).figures().fwhm();
    QVERIFY2(near(wide, 10 * CurveSupport::kPi / 180, 1e-3), message(wide, 10 * CurveSupport::kPi / 180));
}

void TestBlockMosaic::thinBlocksAndAWideSpreadAreBaconLowde_data()
{
    QTest::addColumn<double>("block");
    QTest::addColumn<double>("spread");
    QTest::addColumn<double>("thickness");
    // Blocks of 0.01 um have a curve of their own 0.29 degrees wide at Ge(111)
    // and 11.1 keV (130 Darwin widths, a thin plate's lambda / (2 t cos theta_B)):
    // the spread is 30 of those widths and more. Blocks of 0.05 um, a tenth
    // of the extinction length, are as thin.
    QTest::newRow("0.01 um, 10 degrees") << 0.01 << 10.0 << 0.0;
    QTest::newRow("0.01 um, 20 degrees") << 0.01 << 20.0 << 0.0;
    QTest::newRow("0.01 um, 10 degrees, 2 um plate") << 0.01 << 10.0 << 2.0;
    QTest::newRow("0.05 um, 3 degrees") << 0.05 << 3.0 << 0.0;
    QTest::newRow("0.05 um, 3 degrees, 5 um plate") << 0.05 << 3.0 << 5.0;
}

void TestBlockMosaic::thinBlocksAndAWideSpreadAreBaconLowde()
{
    QFETCH(double, block);
    QFETCH(double, spread);
    QFETCH(double, thickness);
    const Physics::TwoBeam b = germanium(thickness);
    const Physics::CrystalCurve blocks = Physics::blockMosaicCurve(b, spread, block, Polarisation::Sigma);
    const Physics::CrystalCurve baconLowde = Physics::mosaicCurve(b, spread, Polarisation::Sigma);
    sameFigures(blocks, baconLowde, 0.02);
}

void TestBlockMosaic::theLayersPileUpAsStokesPlates_data()
{
    QTest::addColumn<double>("block");
    QTest::addColumn<double>("thickness");
    QTest::addColumn<int>("plates");
    QTest::newRow("one block") << 2.0 << 2.0 << 1;
    QTest::newRow("two blocks") << 1.0 << 2.0 << 2;
    QTest::newRow("25 blocks") << 0.2 << 5.0 << 25;
    QTest::newRow("400 blocks") << 0.05 << 20.0 << 400;
}

void TestBlockMosaic::theLayersPileUpAsStokesPlates()
{
    QFETCH(double, block);
    QFETCH(double, thickness);
    QFETCH(int, plates);
    const Physics::TwoBeam b = germanium(thickness);
    const BlockMosaicReflectivity curve(b, 0.01, block);
    QCOMPARE(curve.layers(), double(plates));
    // One layer lets through what it neither reflects nor absorbs over its
    // path t_b / sin theta_B.
    const double mu = Physics::totalAttenuation(b);
    const double through = std::exp(-mu * block / std::sin(b.braggAngle));
    const double centre = curve.blockFigures().centre();
    const double width = 0.01 * CurveSupport::kPi / 180;
    for (const double x : {-1.0, 0.0, 0.3, 1.0, 2.5}) {
        const double rho = curve.layer(centre + x * width);
        const double want = pile(rho, (1 - rho) * through, plates);
        QVERIFY2(near(curve.at(centre + x * width), want, 1e-9), message(curve.at(centre + x * width), want));
    }
    // A semi-infinite crystal of such blocks: the pile's limit.
    const BlockMosaicReflectivity deep(germanium(), 0.01, block);
    QVERIFY(std::isinf(deep.layers()));
    const double rho = deep.layer(centre);
    const double want = pile(rho, (1 - rho) * through, 200000);
    QVERIFY2(near(deep.at(centre), want, 1e-6), message(deep.at(centre), want));
}

void TestBlockMosaic::hopgBlocksKeepItsFigures_data()
{
    QTest::addColumn<double>("energy");
    QTest::newRow("8 keV") << 8000.0;
    QTest::newRow("17 keV") << 17000.0;
}

void TestBlockMosaic::hopgBlocksKeepItsFigures()
{
    // With the attenuation of Im chi_0, as before the blocks: the preset's
    // blocks are thin enough for the kinematic form within 2 %.
    QFETCH(double, energy);
    const Physics::TwoBeam b = graphite(energy, false);
    const Physics::CrystalCurve blocks = Physics::blockMosaicCurve(b, 0.4, hopgBlocks(), Polarisation::Sigma);
    const Physics::CrystalCurve baconLowde = Physics::mosaicCurve(b, 0.4, Polarisation::Sigma);
    sameFigures(blocks, baconLowde, 0.02);
}

void TestBlockMosaic::aSpreadBeyondTheModelReflectsNothing()
{
    const Physics::TwoBeam b = germanium();
    QVERIFY(Physics::blockMosaicCurve(b, Physics::kMaxMosaicSpreadDeg, 0, Polarisation::Sigma).peak() > 0);
    for (const double spread : {20.001, 1000.0, 1e6, qInf()})
        QCOMPARE(Physics::blockMosaicCurve(b, spread, 0, Polarisation::Sigma).peak(), 0.0);
}

void TestBlockMosaic::theFastPathsCostWhatTheySay()
{
    using Method = BlockMosaicReflectivity::Method;
    const Physics::TwoBeam b = germanium();
    // A spread narrow against the blocks' curve: the rule, 72 points at most.
    const BlockMosaicReflectivity narrowSpread(b, 1e-4, 0);
    QCOMPARE(narrowSpread.method(), Method::Rule);
    QCOMPARE(narrowSpread.blockEvaluations(), 72);
    // HOPG, and whole-crystal blocks spread by 10 degrees, 1800 times their
    // own curve: the bins, sampled once, a few thousand points.
    const BlockMosaicReflectivity hopg(graphite(8000, true), 0.4, hopgBlocks());
    const BlockMosaicReflectivity wide(b, 10, 0);
    for (const BlockMosaicReflectivity* sampled : {&hopg, &wide}) {
        QCOMPARE(sampled->method(), Method::Bins);
        QVERIFY2(sampled->blockEvaluations() < 5000, QByteArray::number(sampled->blockEvaluations()));
    }
    // Si(444) at 20 keV spread by 10 degrees, 10^5 times its own curve: one
    // line, no sampling.
    const BlockMosaicReflectivity line(CurveSupport::beamOf(Structure::Si, 4, 4, 4, 20000), 10, 0);
    QCOMPARE(line.method(), Method::Line);
    QCOMPARE(line.blockEvaluations(), 0);
}

void TestBlockMosaic::theMosaicAttenuationIsTheTotalCrossSections()
{
    // Graphite: 4 carbon atoms in the cell of the preset.
    const CrystalPresets::Preset& p = CrystalPresets::of(Structure::Graphite);
    const Physics::ReflectionPhysics physics(CurveSupport::setupOf(Structure::Graphite, 0, 0, 2));
    const double density = 4 * AtomicWeight(6, nullptr) / 6.02214076e23 / (Physics::volume(p.cell) * 1e-24);
    for (const double kev : {8.0, 17.0}) {
        const double want = density * CS_Total(6, kev, nullptr) / 1e4; // 1/um
        QVERIFY2(near(physics.attenuation(kev * 1000), want, 1e-9), message(physics.attenuation(kev * 1000), want));
    }
    // At 17 keV Compton and Rayleigh scattering add some 64 % to the
    // photoabsorption.
    const double extra = CS_Total(6, 17, nullptr) / CS_Photo(6, 17, nullptr) - 1;
    QVERIFY2(extra > 0.55 && extra < 0.75, QByteArray::number(extra));
    // A perfect crystal keeps Im chi_0: its curve ignores the attenuation.
    Physics::TwoBeam b = graphite(17000, false);
    const double before = Physics::rockingCurve(b, Polarisation::Sigma).integrated();
    b.attenuation = physics.attenuation(17000);
    QCOMPARE(Physics::rockingCurve(b, Polarisation::Sigma).integrated(), before);
    QVERIFY(Physics::attenuationDepth(b) < 0.7 * Physics::absorptionDepth(b));
}

void TestBlockMosaic::hopgLosesToComptonAndRayleigh_data()
{
    QTest::addColumn<double>("energy");
    QTest::addColumn<double>("peakLoss");
    QTest::addColumn<double>("integralLoss");
    // A thick mosaic crystal reflects in proportion to sigma / mu at the
    // most: 64 % more mu at 17 keV, a few per cent at 8 keV.
    QTest::newRow("17 keV") << 17000.0 << 0.14 << 0.18;
    QTest::newRow("8 keV") << 8000.0 << 0.035 << 0.05;
}

void TestBlockMosaic::hopgLosesToComptonAndRayleigh()
{
    QFETCH(double, energy);
    QFETCH(double, peakLoss);
    QFETCH(double, integralLoss);
    const Physics::CrystalCurve before =
        Physics::blockMosaicCurve(graphite(energy, false), 0.4, hopgBlocks(), Polarisation::Sigma);
    const Physics::CrystalCurve after =
        Physics::blockMosaicCurve(graphite(energy, true), 0.4, hopgBlocks(), Polarisation::Sigma);
    const double peak = 1 - after.peak() / before.peak();
    const double integral = 1 - after.integrated() / before.integrated();
    QVERIFY2(std::fabs(peak - peakLoss) < 0.03, QByteArray::number(peak));
    QVERIFY2(std::fabs(integral - integralLoss) < 0.03, QByteArray::number(integral));
}

KIRONDEL_MODEL_TEST_MAIN(TestBlockMosaic)
#include "tst_blockmosaic.moc"
