#include <cmath>

#include "model/physics/CurveSupport.h"
#include "support/TestSupport.h"

using CrystalPresets::Structure;
using CurveSupport::kPi;
using CurveSupport::message;
using CurveSupport::near;
using Physics::Polarisation;

namespace {

// Graphite (0 0 2) from xraylib's structure factors of both faces.
Physics::TwoBeam graphite(double energy, double thicknessUm)
{
    return CurveSupport::beamOf(Structure::Graphite, 0, 0, 2, energy, thicknessUm);
}

// Darwin's transfer equations of a mosaic plate, solved step by step: the
// ratio r = P_H / P_0 of the reflected to the incident power at path s
// obeys dr/ds = 2 (mu + sigma) r - sigma - sigma r^2, with r = 0 at the rear
// face; R = r at the front. Runge-Kutta from the rear face forwards.
double transferEquations(double sigma, double mu, double path)
{
    const int steps = 20000;
    const double h = -path / steps;
    const auto slope = [sigma, mu](double r) { return 2 * (mu + sigma) * r - sigma - sigma * r * r; };
    double r = 0;
    for (int i = 0; i < steps; ++i) {
        const double k1 = slope(r);
        const double k2 = slope(r + h * k1 / 2);
        const double k3 = slope(r + h * k2 / 2);
        const double k4 = slope(r + h * k3);
        r += h * (k1 + 2 * k2 + 2 * k3 + k4) / 6;
    }
    return r;
}

}

// Mosaic crystals: Gaussian blocks that reflect kinematically, one after
// the other (Bacon-Lowde secondary extinction).
class TestMosaicCrystal : public KirondelTest {
    Q_OBJECT
private Q_SLOTS:
    void thinPlateIsKinematic_data();
    void thinPlateIsKinematic();
    void thickPlateSaturates();
    void agreesWithTheTransferEquations_data();
    void agreesWithTheTransferEquations();
    void secondaryExtinctionLength();
    void hopgAgreesWithBaconLowde_data();
    void hopgAgreesWithBaconLowde();
    void polarisations();
    void zeroSpreadIsThePerfectCrystal();
};

void TestMosaicCrystal::thinPlateIsKinematic_data()
{
    QTest::addColumn<double>("energy");
    QTest::addColumn<double>("spread");
    QTest::addColumn<int>("polarisation");
    QTest::newRow("HOPG at 8 keV, sigma") << 8000.0 << 0.4 << int(Polarisation::Sigma);
    QTest::newRow("HAPG at 8 keV, sigma") << 8000.0 << 0.1 << int(Polarisation::Sigma);
    QTest::newRow("HOPG at 3 keV, pi") << 3000.0 << 0.4 << int(Polarisation::Pi);
}

void TestMosaicCrystal::thinPlateIsKinematic()
{
    // A plate far thinner than the secondary extinction length and the
    // absorption depth reflects Q times its path t / sin theta_B, with the
    // width of the blocks' distribution.
    QFETCH(double, energy);
    QFETCH(double, spread);
    QFETCH(int, polarisation);
    Physics::TwoBeam b = graphite(energy, 0.01);
    b.polarisation = Physics::polarisationFactor(Polarisation(polarisation), b.braggAngle);
    const double q = Physics::integratedReflectingPower(b);
    QVERIFY(q > 0);
    const Physics::CurveFigures f = Physics::mosaicCurve(b, spread, Polarisation(polarisation)).figures();
    const double kinematic = q * b.thickness / std::sin(b.braggAngle);
    QVERIFY2(near(f.integrated, kinematic, 1e-3), message(f.integrated, kinematic));
    QVERIFY2(near(f.fwhm(), spread * kPi / 180, 1e-3), message(f.fwhm(), spread * kPi / 180));
    QVERIFY2(std::fabs(f.centre() - Physics::refractionShift(b)) < 1e-6 * f.fwhm(), message(f.centre(), Physics::refractionShift(b)));
}

void TestMosaicCrystal::thickPlateSaturates()
{
    // R_int grows with the thickness, then stops: beyond a few absorption
    // depths the plate is the semi-infinite crystal.
    double previous = 0;
    for (const double t : {1.0, 10.0, 100.0, 1000.0}) {
        const double integrated = Physics::mosaicCurve(graphite(8000, t), 0.4, Polarisation::Sigma).figures().integrated;
        QVERIFY2(integrated > previous * 1.01, message(integrated, previous));
        previous = integrated;
    }
    const Physics::TwoBeam thick = graphite(8000, 0);
    const double depth = Physics::absorptionDepth(thick);
    const double semiInfinite = Physics::mosaicCurve(thick, 0.4, Polarisation::Sigma).figures().integrated;
    const double deep = Physics::mosaicCurve(graphite(8000, 60 * depth), 0.4, Polarisation::Sigma).figures().integrated;
    QVERIFY2(near(deep, semiInfinite, 1e-9), message(deep, semiInfinite));
    QVERIFY2(previous < semiInfinite, message(previous, semiInfinite));
    // And far below the kinematic Q t / sin theta of so thick a plate.
    const double kinematic = Physics::integratedReflectingPower(thick) * 1000 / std::sin(thick.braggAngle);
    QVERIFY(semiInfinite < 0.1 * kinematic);
}

void TestMosaicCrystal::agreesWithTheTransferEquations_data()
{
    QTest::addColumn<double>("energy");
    QTest::addColumn<double>("thickness");
    QTest::newRow("HOPG 1 mm at 8 keV") << 8000.0 << 1000.0;
    QTest::newRow("HOPG 20 um at 8 keV") << 8000.0 << 20.0;
    QTest::newRow("HOPG 100 um at 2.5 keV") << 2500.0 << 100.0;
}

void TestMosaicCrystal::agreesWithTheTransferEquations()
{
    QFETCH(double, energy);
    QFETCH(double, thickness);
    const Physics::TwoBeam b = graphite(energy, thickness);
    const Physics::MosaicReflectivity curve(b, 0.4);
    const double spread = 0.4 * kPi / 180 / (2 * std::sqrt(2 * std::log(2.0)));
    const double q = Physics::integratedReflectingPower(b);
    const double mu = Physics::absorptionCoefficient(b);
    for (const double x : {0.0, 0.7, -1.3, 2.5}) {
        const double sigma = q * std::exp(-x * x / 2) / (spread * std::sqrt(2 * kPi));
        const double expected = transferEquations(sigma, mu, thickness / std::sin(b.braggAngle));
        const double r = curve.at(Physics::refractionShift(b) + x * spread);
        QVERIFY2(near(r, expected, 1e-6), message(r, expected));
    }
}

void TestMosaicCrystal::secondaryExtinctionLength()
{
    // Without absorption a plate of one secondary extinction length turns
    // half the beam at the top of the distribution: sigma L / (1 + sigma L).
    Physics::TwoBeam b = graphite(8000, 0);
    b.chi0 = b.chi0.real();
    const double length = Physics::secondaryExtinctionLength(b, 0.4);
    QVERIFY(length > 0 && std::isfinite(length));
    b.thickness = length;
    const Physics::CurveFigures f = Physics::mosaicCurve(b, 0.4, Polarisation::Sigma).figures();
    QVERIFY2(near(f.peak, 0.5, 1e-9), message(f.peak, 0.5));
    b.thickness = 3 * length;
    QVERIFY2(near(Physics::mosaicCurve(b, 0.4, Polarisation::Sigma).figures().peak, 0.75, 1e-9), "3 lengths");
    // Thick and transparent: every block that can reflect does.
    b.thickness = 0;
    QVERIFY2(near(Physics::mosaicCurve(b, 0.4, Polarisation::Sigma).figures().peak, 1, 1e-12), "thick");
    QVERIFY(std::isinf(Physics::secondaryExtinctionLength(b, 0)));
}

void TestMosaicCrystal::hopgAgreesWithBaconLowde_data()
{
    // HOPG, 0.4 degrees, 1 mm, sigma: the band at the crystal's angle and
    // the peak reflectivity of a Bacon-Lowde calculation.
    QTest::addColumn<double>("energy");
    QTest::addColumn<double>("band");
    QTest::newRow("2.5 keV") << 2500.0 << 20.0;
    QTest::newRow("5 keV") << 5000.0 << 113.0;
    QTest::newRow("8 keV") << 8000.0 << 323.0;
}

void TestMosaicCrystal::hopgAgreesWithBaconLowde()
{
    QFETCH(double, energy);
    QFETCH(double, band);
    const Physics::CrystalCurve c = Physics::mosaicCurve(graphite(energy, 1000), 0.4, Polarisation::Sigma);
    QVERIFY2(near(c.fwhm(), band, 0.1), message(c.fwhm(), band));
    QVERIFY2(c.peak() > 0.28 * 0.9 && c.peak() < 0.42 * 1.1, QByteArray::number(c.peak()));
    // Saturation flattens the top: the band is wider than the blocks' spread.
    QVERIFY(c.figures().fwhm() > 0.4 * kPi / 180);
}

void TestMosaicCrystal::polarisations()
{
    const Physics::TwoBeam b = graphite(5000, 1000);
    const Physics::CurveFigures s = Physics::mosaicCurve(b, 0.4, Polarisation::Sigma).figures();
    const Physics::CurveFigures p = Physics::mosaicCurve(b, 0.4, Polarisation::Pi).figures();
    const Physics::CurveFigures u = Physics::mosaicCurve(b, 0.4, Polarisation::Unpolarised).figures();
    QVERIFY(p.integrated < s.integrated);
    QVERIFY2(near(u.integrated, (s.integrated + p.integrated) / 2, 1e-6), message(u.integrated, (s.integrated + p.integrated) / 2));
    QVERIFY(u.peak < s.peak && u.peak > p.peak);
    // The blocks' Q carries P^2.
    Physics::TwoBeam pi = b;
    pi.polarisation = Physics::polarisationFactor(Polarisation::Pi, b.braggAngle);
    const double c2 = std::cos(2 * b.braggAngle);
    QVERIFY(near(Physics::integratedReflectingPower(pi), Physics::integratedReflectingPower(b) * c2 * c2, 1e-12));
}

void TestMosaicCrystal::zeroSpreadIsThePerfectCrystal()
{
    const Physics::TwoBeam b = graphite(8000, 0);
    const Physics::CurveFigures perfect = Physics::rockingCurve(b, Polarisation::Sigma).figures();
    const Physics::CurveFigures zero = Physics::crystalCurve(b, 0, 0, Polarisation::Sigma).figures();
    const Physics::CurveFigures mosaic = Physics::crystalCurve(b, 0.4, 0.2, Polarisation::Sigma).figures();
    QCOMPARE_EQ(zero.fwhm(), perfect.fwhm());
    QCOMPARE_EQ(zero.integrated, perfect.integrated);
    QVERIFY(mosaic.fwhm() > 100 * perfect.fwhm());
}

KIRONDEL_MODEL_TEST_MAIN(TestMosaicCrystal)
#include "tst_mosaiccrystal.moc"
