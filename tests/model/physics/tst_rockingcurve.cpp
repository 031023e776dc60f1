#include <cmath>
#include <complex>

#include "model/geometry/BraggLaw.h"
#include "model/physics/CurveSupport.h"
#include "model/physics/PhysicsText.h"
#include "support/TestSupport.h"

using CrystalPresets::Structure;
using Physics::Polarisation;
using Complex = std::complex<double>;
using CurveSupport::beamOf;
using CurveSupport::kPi;
using CurveSupport::message;
using CurveSupport::near;

namespace {

constexpr double kArcsecPerRad = 180 / kPi * 3600;

// A crystal without absorption: real chi's, centrosymmetric.
Physics::TwoBeam transparent(double braggAngleDeg, double chi0, double chiH, double thickness = 0)
{
    Physics::TwoBeam b;
    b.chi0 = chi0;
    b.chiH = b.chiHbar = chiH;
    b.braggAngle = braggAngleDeg * kPi / 180;
    b.energy = 8000;
    b.thickness = thickness;
    return b;
}

}

// The rocking curve of a perfect crystal (two-beam dynamical theory,
// symmetric Bragg case) against its closed forms, a peer code and the
// literature.
class TestRockingCurve : public KirondelTest {
    Q_OBJECT
private Q_SLOTS:
    void darwinCurveWithoutAbsorption_data();
    void darwinCurveWithoutAbsorption();
    void plateWithoutAbsorption_data();
    void plateWithoutAbsorption();
    void thickPlateBecomesSemiInfinite();
    void integralAgreesWithTheSlowWay_data();
    void integralAgreesWithTheSlowWay();
    void bothFacesOfAPolarCrystalGiveOneWidth_data();
    void bothFacesOfAPolarCrystalGiveOneWidth();
    void polarisation_data();
    void polarisation();
    void piVanishesAtRightAngleScattering();
    void siliconAt8keV_data();
    void siliconAt8keV();
    void agreesWithAPeerCodeOnItsOwnChis_data();
    void agreesWithAPeerCodeOnItsOwnChis();
    void eitherSignOfAbsorptionGivesOneCurve();
    void curveInEnergy();
    void whatDoesNotReflect();
    void aCurveCostsFewEvaluations();
    void theIntegralInAngleHoldsToNinetyDegrees_data();
    void theIntegralInAngleHoldsToNinetyDegrees();
};

void TestRockingCurve::darwinCurveWithoutAbsorption_data()
{
    QTest::addColumn<double>("angle");
    QTest::addColumn<double>("chiH");
    QTest::addColumn<int>("polarisation");
    QTest::newRow("Si(111)-like, sigma") << 14.2 << -8e-6 << int(Polarisation::Sigma);
    QTest::newRow("strong, steep, sigma") << 70.0 << -2e-4 << int(Polarisation::Sigma);
    QTest::newRow("pi at 30 degrees") << 30.0 << -8e-6 << int(Polarisation::Pi);
    QTest::newRow("positive chi_H") << 20.0 << 5e-6 << int(Polarisation::Sigma);
}

void TestRockingCurve::darwinCurveWithoutAbsorption()
{
    QFETCH(double, angle);
    QFETCH(double, chiH);
    QFETCH(int, polarisation);
    const Physics::TwoBeam b = transparent(angle, -15e-6, chiH);
    const Polarisation pol = Polarisation(polarisation);
    const Physics::CrystalCurve curve = Physics::rockingCurve(b, pol);
    const double sin2 = std::sin(2 * b.braggAngle);
    const double p = Physics::polarisationFactor(pol, b.braggAngle);
    const double omegaD = 2 * p * std::fabs(chiH) / sin2;
    const double centre = 15e-6 / sin2;

    // Total reflection over the whole Darwin plateau, and less outside it.
    for (double y = -0.999; y <= 0.999; y += 0.037) {
        const double r = curve.curve().at(centre + y * omegaD / 2);
        QVERIFY2(std::fabs(r - 1) < 1e-12, message(r, 1));
    }
    QVERIFY(curve.curve().at(centre + 0.51 * omegaD) < 0.9);
    QVERIFY(curve.curve().at(centre - 0.51 * omegaD) < 0.9);

    const Physics::CurveFigures& f = curve.figures();
    QVERIFY2(std::fabs(f.peak - 1) < 1e-12, message(f.peak, 1));
    QVERIFY2(near(f.fwhm(), 3 / (2 * std::sqrt(2.0)) * omegaD, 1e-7), message(f.fwhm(), 3 / (2 * std::sqrt(2.0)) * omegaD));
    QVERIFY2(std::fabs(f.centre() - centre) < 1e-7 * omegaD, message(f.centre(), centre));
    // Darwin's integral: 8/3 of the half-width of total reflection.
    QVERIFY2(near(f.integrated, 4.0 / 3.0 * omegaD, 1e-5), message(f.integrated, 4.0 / 3.0 * omegaD));
    QVERIFY2(near(Physics::refractionShift(b), centre, 1e-12), message(Physics::refractionShift(b), centre));
}

void TestRockingCurve::plateWithoutAbsorption_data()
{
    QTest::addColumn<double>("a");
    QTest::newRow("kinematic, A = 0.05") << 0.05;
    QTest::newRow("A = 0.5") << 0.5;
    QTest::newRow("A = 1") << 1.0;
    QTest::newRow("A = 3") << 3.0;
}

void TestRockingCurve::plateWithoutAbsorption()
{
    // A = pi P |chi_H| t / (lambda sin theta): the plate of thickness A
    // extinction lengths.
    QFETCH(double, a);
    Physics::TwoBeam b = transparent(20, -15e-6, -8e-6);
    const double thickness = a * Physics::extinctionLength(b);
    b.thickness = thickness;
    const Physics::CrystalCurve curve = Physics::rockingCurve(b, Polarisation::Sigma);
    const double sin2 = std::sin(2 * b.braggAngle);
    const double unit = 8e-6 / sin2; // delta theta of a unit of eta
    const double centre = 15e-6 / sin2;
    const Physics::CurveFigures& f = curve.figures();

    // At the centre R = tanh^2 A, the peak of the plate.
    const double top = std::tanh(a) * std::tanh(a);
    QVERIFY2(near(curve.curve().at(centre), top, 1e-9), message(curve.curve().at(centre), top));
    QVERIFY2(near(f.peak, top, 1e-9), message(f.peak, top));
    // Zachariasen's integral of the plate, fringes and all: pi tanh A units.
    QVERIFY2(near(f.integrated, kPi * std::tanh(a) * unit, 1e-3), message(f.integrated, kPi * std::tanh(a) * unit));
    if (a < 0.1) {
        // The kinematic curve sin^2(A y) / y^2: its FWHM is 2.7831 / A in y.
        QVERIFY2(near(f.fwhm(), 2.78311 / a * unit, 1e-3), message(f.fwhm(), 2.78311 / a * unit));
    }
}

void TestRockingCurve::thickPlateBecomesSemiInfinite()
{
    // With absorption the wave from the rear face dies out: a plate many
    // absorption depths thick is the semi-infinite crystal.
    const Physics::TwoBeam thick = beamOf(Structure::Si, 1, 1, 1, 8048);
    Physics::TwoBeam plate = thick;
    plate.thickness = 40 * Physics::absorptionDepth(thick);
    const Physics::CurveFigures a = Physics::rockingCurve(thick, Polarisation::Sigma).figures();
    const Physics::CurveFigures b = Physics::rockingCurve(plate, Polarisation::Sigma).figures();
    QVERIFY2(near(b.peak, a.peak, 1e-9), message(b.peak, a.peak));
    QVERIFY2(near(b.fwhm(), a.fwhm(), 1e-7), message(b.fwhm(), a.fwhm()));
    QVERIFY2(near(b.integrated, a.integrated, 1e-5), message(b.integrated, a.integrated));

    // A plate of one extinction length reflects less than the thick crystal.
    plate.thickness = Physics::extinctionLength(thick);
    const Physics::CurveFigures c = Physics::rockingCurve(plate, Polarisation::Sigma).figures();
    QVERIFY(c.peak < 0.6 * a.peak);
    QVERIFY(c.integrated < a.integrated);
}

void TestRockingCurve::integralAgreesWithTheSlowWay_data()
{
    QTest::addColumn<int>("structure");
    QTest::addColumn<int>("l");
    QTest::addColumn<double>("energy");
    QTest::addColumn<double>("thickness");
    QTest::newRow("absorbing Si(111) plate of 3 um, its fringes") << int(Structure::Si) << 1 << 8048.0 << 3.0;
    QTest::newRow("Si(111) at 2.5 keV") << int(Structure::Si) << 1 << 2500.0 << 0.0;
    QTest::newRow("KAP(001) at 1 keV, strongly absorbing") << int(Structure::KAP) << 1 << 1000.0 << 0.0;
}

void TestRockingCurve::integralAgreesWithTheSlowWay()
{
    // R_int, whose tails beyond ten widths come in closed form, against the
    // trapezoid rule on two million points out to 3000 widths either side
    // (which leaves out some 1e-4 of the curve in its far tails).
    QFETCH(int, structure);
    QFETCH(int, l);
    QFETCH(double, energy);
    QFETCH(double, thickness);
    const int hk = Structure(structure) == Structure::Si ? 1 : 0;
    const Physics::CrystalCurve c
        = Physics::rockingCurve(beamOf(Structure(structure), hk, hk, l, energy, thickness), Polarisation::Sigma);
    const Physics::CurveFigures& f = c.figures();
    const int n = 2000000;
    const double from = f.centre() - 3000 * f.fwhm();
    const double step = 6000 * f.fwhm() / n;
    double sum = 0;
    for (int i = 0; i <= n; ++i) {
        const double r = c.curve().at(from + step * i);
        sum += (i == 0 || i == n) ? r / 2 : r;
    }
    const double slow = sum * step;
    QVERIFY2(near(f.integrated, slow, 2e-4), message(f.integrated, slow));
}

void TestRockingCurve::bothFacesOfAPolarCrystalGiveOneWidth_data()
{
    QTest::addColumn<int>("structure");
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("l");
    QTest::addColumn<double>("energy");
    QTest::newRow("GaSb(111) at 5150 eV") << int(Structure::GaSb) << 1 << 1 << 1 << 5150.0;
    QTest::newRow("GaAs(111) at 12 keV, above the Ga and As K edges") << int(Structure::GaAs) << 1 << 1 << 1 << 12000.0;
    QTest::newRow("quartz (110) at 2780 eV") << int(Structure::AlphaQuartz) << 1 << 1 << 0 << 2780.0;
}

void TestRockingCurve::bothFacesOfAPolarCrystalGiveOneWidth()
{
    QFETCH(int, structure);
    QFETCH(int, h);
    QFETCH(int, k);
    QFETCH(int, l);
    QFETCH(double, energy);
    const Physics::TwoBeam face = beamOf(Structure(structure), h, k, l, energy);
    const Physics::TwoBeam opposite = beamOf(Structure(structure), -h, -k, -l, energy);
    // The faces differ: |chi_H| is not |chi_Hbar| where f'' is large.
    const double faceRatio = std::abs(face.chiH) / std::abs(face.chiHbar);
    QVERIFY2(std::fabs(faceRatio - 1) > 1e-3, QByteArray::number(faceRatio));
    QCOMPARE_EQ(opposite.chiH, face.chiHbar);

    for (const Polarisation p : {Polarisation::Sigma, Polarisation::Pi, Polarisation::Unpolarised}) {
        const Physics::CurveFigures a = Physics::rockingCurve(face, p).figures();
        const Physics::CurveFigures b = Physics::rockingCurve(opposite, p).figures();
        QVERIFY(a.fwhm() > 0);
        QVERIFY2(near(b.fwhm(), a.fwhm(), 1e-9), message(b.fwhm(), a.fwhm()));
        QVERIFY2(std::fabs(b.lowerHalf - a.lowerHalf) < 1e-9 * a.fwhm(), message(b.lowerHalf, a.lowerHalf));
        // Only the level tells the faces apart: R scales with |chi_H / chi_Hbar|.
        QVERIFY2(near(a.peak / b.peak, faceRatio * faceRatio, 1e-7), message(a.peak / b.peak, faceRatio * faceRatio));
    }
}

void TestRockingCurve::polarisation_data()
{
    QTest::addColumn<double>("angle");
    QTest::addColumn<double>("pi");
    QTest::newRow("30 degrees") << 30.0 << 0.5;
    QTest::newRow("45 degrees") << 45.0 << 0.0;
    QTest::newRow("60 degrees") << 60.0 << 0.5;
    QTest::newRow("near grazing") << 1.0 << std::cos(2 * kPi / 180);
}

void TestRockingCurve::polarisation()
{
    QFETCH(double, angle);
    QFETCH(double, pi);
    const double theta = angle * kPi / 180;
    QCOMPARE_EQ(Physics::polarisationFactor(Polarisation::Sigma, theta), 1.0);
    QVERIFY(std::fabs(Physics::polarisationFactor(Polarisation::Pi, theta) - pi) < 1e-15);
    QVERIFY(std::isnan(Physics::polarisationFactor(Polarisation::Unpolarised, theta)));

    // Without absorption the pi curve is the sigma curve narrowed by P, and
    // an unpolarised beam gets the mean of both.
    if (pi == 0)
        return;
    const Physics::TwoBeam b = transparent(angle, -15e-6, -8e-6);
    const Physics::CurveFigures s = Physics::rockingCurve(b, Polarisation::Sigma).figures();
    const Physics::CurveFigures p = Physics::rockingCurve(b, Polarisation::Pi).figures();
    const Physics::CurveFigures u = Physics::rockingCurve(b, Polarisation::Unpolarised).figures();
    QVERIFY2(near(p.fwhm(), pi * s.fwhm(), 1e-7), message(p.fwhm(), pi * s.fwhm()));
    QVERIFY2(near(p.integrated, pi * s.integrated, 1e-6), message(p.integrated, pi * s.integrated));
    QVERIFY2(near(u.integrated, (s.integrated + p.integrated) / 2, 1e-6), message(u.integrated, (s.integrated + p.integrated) / 2));
    QVERIFY2(std::fabs(u.peak - 1) < 1e-9, message(u.peak, 1));
}

void TestRockingCurve::piVanishesAtRightAngleScattering()
{
    // Si(333) at 8388 eV reflects at 2 theta_B = 90 degrees.
    const Physics::TwoBeam b = beamOf(Structure::Si, 3, 3, 3, 8388);
    QVERIFY(std::fabs(b.braggAngle - kPi / 4) < 1e-4);
    const Physics::CurveFigures s = Physics::rockingCurve(b, Polarisation::Sigma).figures();
    const Physics::CurveFigures p = Physics::rockingCurve(b, Polarisation::Pi).figures();
    const Physics::CurveFigures u = Physics::rockingCurve(b, Polarisation::Unpolarised).figures();
    QVERIFY2(p.peak < 1e-6, QByteArray::number(p.peak));
    QVERIFY2(p.integrated < 1e-6 * s.integrated, QByteArray::number(p.integrated));
    // The sigma R_int of an independent two-beam code: 9.9 urad (within 5 %).
    QVERIFY2(near(s.integrated, 9.9e-6, 0.05), message(s.integrated, 9.9e-6));
    // An unpolarised beam gets half the sigma curve.
    QVERIFY2(near(u.integrated, s.integrated / 2, 1e-3), message(u.integrated, s.integrated / 2));
    QVERIFY2(near(u.peak, s.peak / 2, 1e-3), message(u.peak, s.peak / 2));
    QVERIFY2(near(u.fwhm(), s.fwhm(), 1e-3), message(u.fwhm(), s.fwhm()));
}

void TestRockingCurve::siliconAt8keV_data()
{
    QTest::addColumn<bool>("fromXraylib");
    QTest::newRow("xraylib's structure factors") << true;
    QTest::newRow("literature chi's") << false;
}

void TestRockingCurve::siliconAt8keV()
{
    // Si(111) at 8.048 keV (Cu K alpha 1): the sigma FWHM is about 7.4
    // arcsec, the peak reflectivity 0.93-0.95, the extinction length 1.5 um
    // (Als-Nielsen & McMorrow), mu = 148 / cm.
    QFETCH(bool, fromXraylib);
    Physics::TwoBeam b = beamOf(Structure::Si, 1, 1, 1, 8048);
    if (!fromXraylib) {
        const double theta = b.braggAngle;
        b = Physics::TwoBeam();
        b.braggAngle = theta;
        b.energy = 8048;
        b.chi0 = {-15.1e-6, 0.35e-6};
        b.chiH = b.chiHbar = {-8.0e-6, 0.24e-6};
    }
    const Physics::CurveFigures f = Physics::rockingCurve(b, Polarisation::Sigma).figures();
    const double arcsec = f.fwhm() * kArcsecPerRad;
    QVERIFY2(std::fabs(arcsec - 7.4) < 0.15, QByteArray::number(arcsec));
    QVERIFY2(f.peak > 0.93 && f.peak < 0.95, QByteArray::number(f.peak));
    QVERIFY2(near(Physics::extinctionLength(b), 1.5, 0.03), QByteArray::number(Physics::extinctionLength(b)));
    QVERIFY2(near(Physics::absorptionCoefficient(b) * 1e4, 148, 0.04),
             QByteArray::number(Physics::absorptionCoefficient(b) * 1e4));
    // The absorbing curve leans: its top lies below the refracted centre.
    QVERIFY(f.peakAt < Physics::refractionShift(b));
}

void TestRockingCurve::agreesWithAPeerCodeOnItsOwnChis_data()
{
    // The chi's of xrt 1.4 (its own tables) for KAP(001), and its figures
    // from 400,001 points (its R_int cut at +-20 mrad, which misses 0.6 urad
    // of tails).
    QTest::addColumn<int>("polarisation");
    QTest::addColumn<double>("peak");
    QTest::addColumn<double>("fwhm");
    QTest::addColumn<double>("integrated");
    QTest::newRow("KAP(001) at 1 keV, sigma") << int(Polarisation::Sigma) << 0.2614 << 370.185e-6 << 138.64e-6;
    QTest::newRow("KAP(001) at 1 keV, pi") << int(Polarisation::Pi) << 0.1211 << 296.019e-6 << 53.72e-6;
}

void TestRockingCurve::agreesWithAPeerCodeOnItsOwnChis()
{
    QFETCH(int, polarisation);
    QFETCH(double, peak);
    QFETCH(double, fwhm);
    QFETCH(double, integrated);
    Physics::TwoBeam b;
    b.chi0 = {-6.57246e-4, 9.6865e-5};
    b.chiH = b.chiHbar = {-1.19911e-4, 3.5138e-5};
    b.braggAngle = 0.4640758079881556;
    b.energy = 1000;
    const Physics::CurveFigures f = Physics::rockingCurve(b, Polarisation(polarisation)).figures();
    QVERIFY2(near(f.peak, peak, 5e-4), message(f.peak, peak));
    QVERIFY2(near(f.fwhm(), fwhm, 2e-3), message(f.fwhm(), fwhm));
    QVERIFY2(near(f.integrated, integrated, 2e-3), message(f.integrated, integrated));
}

void TestRockingCurve::eitherSignOfAbsorptionGivesOneCurve()
{
    // Structure factors in the other sign of the phase give the complex
    // conjugate chi's, the same crystal.
    const Physics::TwoBeam b = beamOf(Structure::GaSb, 1, 1, 1, 5150);
    QVERIFY(b.chi0.imag() != 0);
    Physics::TwoBeam conjugate = b;
    conjugate.chi0 = std::conj(b.chi0);
    conjugate.chiH = std::conj(b.chiH);
    conjugate.chiHbar = std::conj(b.chiHbar);
    const Physics::CurveFigures a = Physics::rockingCurve(b, Polarisation::Sigma).figures();
    const Physics::CurveFigures c = Physics::rockingCurve(conjugate, Polarisation::Sigma).figures();
    QCOMPARE_EQ(c.peak, a.peak);
    QCOMPARE_EQ(c.integrated, a.integrated);
    QVERIFY(a.peak > 0.1);
}

void TestRockingCurve::curveInEnergy()
{
    // At the crystal's fixed angle delta E = E delta theta cot theta_B: the
    // curve's centre moves by the refraction shift, its width by E cot theta.
    const Physics::TwoBeam b = transparent(30, -15e-6, -8e-6);
    const Physics::CrystalCurve c = Physics::rockingCurve(b, Polarisation::Sigma);
    const double cot = 1 / std::tan(b.braggAngle);
    QVERIFY(near(c.evPerRad(), 8000 * cot, 1e-12));
    QVERIFY(near(c.fwhm(), 8000 * c.figures().fwhm() * cot, 1e-9));
    QVERIFY(near(c.centre() - 8000, 8000 * Physics::refractionShift(b) * cot, 1e-6));
    QVERIFY(near(c.integrated(), 8000 * c.figures().integrated * cot, 1e-12));
    // Higher energies meet the crystal above their own Bragg angle.
    QCOMPARE_EQ(c.reflectivity(c.centre()), c.curve().at(c.figures().centre()));
    QVERIFY(c.reflectivity(c.upperHalf() + c.fwhm()) < 0.1);

    // The samples span +-10 FWHM around the centre, ends included.
    const std::vector<Physics::CrystalCurve::Point> s = c.samples(201);
    QCOMPARE(s.size(), std::size_t(201));
    QVERIFY(near(s.front().energy, c.centre() - 10 * c.fwhm(), 1e-12));
    QVERIFY(near(s.back().energy, c.centre() + 10 * c.fwhm(), 1e-12));
    QVERIFY(std::fabs(s[100].energy - c.centre()) < 1e-9);
    QCOMPARE_EQ(s[100].reflectivity, 1.0);
    QVERIFY(s.front().reflectivity < 0.01);
    QCOMPARE(c.samples(0).size(), std::size_t(2));
}

void TestRockingCurve::whatDoesNotReflect()
{
    // A forbidden reflection, or pi at 45 degrees: no curve, no NaN.
    for (const double chiH : {0.0, 1e-300}) {
        const Physics::TwoBeam b = transparent(30, -15e-6, chiH);
        const Physics::CurveFigures f = Physics::rockingCurve(b, Polarisation::Sigma).figures();
        QCOMPARE_EQ(f.peak, 0.0);
        QCOMPARE_EQ(f.fwhm(), 0.0);
        QCOMPARE_EQ(f.integrated, 0.0);
    }
    const Physics::CurveFigures pi = Physics::rockingCurve(transparent(45, -15e-6, -8e-6), Polarisation::Pi).figures();
    QCOMPARE_EQ(pi.peak, 0.0);
    QVERIFY(std::isinf(Physics::extinctionLength(transparent(30, -15e-6, 0))));
    QVERIFY(std::isinf(Physics::absorptionDepth(transparent(30, -15e-6, -8e-6))));

    // Figures that are not available give no two-beam case.
    Physics::Figures none;
    Physics::Figures some;
    some.availability = Physics::Availability::Available;
    some.energy = 8000;
    QVERIFY(!Physics::twoBeamOf(none, some, 100, 0).has_value());
    QVERIFY(!Physics::twoBeamOf(some, none, 100, 0).has_value());
    QVERIFY(Physics::twoBeamOf(some, some, 100, 0).has_value());
    QVERIFY(!Physics::twoBeamOf(some, some, 0, 0).has_value());
    Physics::Figures other = some;
    other.energy = 8001;
    QVERIFY(!Physics::twoBeamOf(some, other, 100, 0).has_value());
}

void TestRockingCurve::aCurveCostsFewEvaluations()
{
    // A thousand crystals' curves, sigma and pi, must take well under 30 ms:
    // the figures of one curve come from a few hundred points of R.
    const Physics::TwoBeam b = beamOf(Structure::Si, 1, 1, 1, 8048);
    for (const Polarisation p : {Polarisation::Sigma, Polarisation::Pi}) {
        const int n = Physics::rockingCurve(b, p).figures().evaluations;
        QVERIFY2(n > 50 && n < 400, QByteArray::number(n));
    }
}

namespace {

// The Darwin-Prins curve of a semi-infinite crystal at the glancing angle
// theta, with the exact two-beam deviation: the incident wave vector k0 and
// k0 + H differ in length by alpha k^2, alpha = (lambda / d)^2 - 2 (lambda / d) sin theta
// = 4 sin theta_B (sin theta_B - sin theta), and
//   eta = (-alpha / 2 + chi_0) / sqrt(chi_H chi_Hbar),
//   R = |chi_H / chi_Hbar| |eta -+ sqrt(eta^2 - 1)|^2, the root below one.
double darwinPrinsAt(const Physics::TwoBeam& b, double theta)
{
    const double sb = std::sin(b.braggAngle);
    const double alpha = 4 * sb * (sb - std::sin(theta));
    const Complex eta = (-alpha / 2 + b.chi0) / std::sqrt(b.chiH * b.chiHbar);
    const Complex w = std::sqrt(eta * eta - 1.0);
    const double r = std::min(std::norm(eta + w), std::norm(eta - w));
    return r * std::abs(b.chiH) / std::abs(b.chiHbar);
}

// Its integral over theta up to 90 degrees by Simpson's rule on 4e6 steps,
// from far below the curve (its tail beyond 0.05 rad holds some 1e-4).
double exactIntegral(const Physics::TwoBeam& b)
{
    const double lower = b.braggAngle - 0.05, upper = kPi / 2;
    const int n = 4000000;
    const double h = (upper - lower) / n;
    double sum = darwinPrinsAt(b, lower) + darwinPrinsAt(b, upper);
    for (int i = 1; i < n; ++i)
        sum += (i % 2 ? 4 : 2) * darwinPrinsAt(b, lower + i * h);
    return sum * h / 3;
}

}

void TestRockingCurve::theIntegralInAngleHoldsToNinetyDegrees_data()
{
    QTest::addColumn<double>("braggDeg");
    QTest::addColumn<bool>("beyond");
    // Si(444): at 89.8 degrees the refraction shift alone reaches beyond 90.
    QTest::newRow("80 degrees") << 80.0 << false;
    QTest::newRow("89 degrees") << 89.0 << false;
    QTest::newRow("89.5 degrees") << 89.5 << false;
    QTest::newRow("89.8 degrees") << 89.8 << true;
}

void TestRockingCurve::theIntegralInAngleHoldsToNinetyDegrees()
{
    QFETCH(double, braggDeg);
    QFETCH(bool, beyond);
    const double d = CrystalPresets::of(Structure::Si).latticeConstant / std::sqrt(48.0);
    const double energy = Optics::hc / (2 * d * std::sin(braggDeg * kPi / 180));
    Physics::TwoBeam b = beamOf(Structure::Si, 4, 4, 4, energy);
    QVERIFY(b.energy > 0);
    const Physics::CrystalCurve c = Physics::rockingCurve(b, Polarisation::Sigma);
    const Physics::AngleFigures angle = c.inAngle();
    if (b.chi0.imag() < 0) {
        b.chi0 = std::conj(b.chi0);
        b.chiH = std::conj(b.chiH);
        b.chiHbar = std::conj(b.chiHbar);
    }
    const double exact = exactIntegral(b);
    QVERIFY2(near(angle.integrated, exact, 0.01), message(angle.integrated, exact));
    QCOMPARE(angle.centreBeyond, beyond);
    QCOMPARE(angle.oneSided, beyond);
    // The curve in the deviation, whose unit parts from the angle as
    // 1 / sin 2 theta_B, is off by several per cent towards 90 degrees.
    if (braggDeg > 89.4)
        QVERIFY2(!near(c.figures().integrated, exact, 0.05), message(c.figures().integrated, exact));
    // The tooltip says where the curve's centre lies.
    const Physics::Figures f = Physics::ReflectionPhysics(CurveSupport::setupOf(Structure::Si, 4, 4, 4)).figures(energy);
    QVERIFY(f.available());
    const QString tip = PhysicsText::curveToolTip(f, b, Physics::CurveSettings());
    QCOMPARE(tip.contains(QStringLiteral("beyond 90° (exact backscattering)")), beyond);
}

KIRONDEL_MODEL_TEST_MAIN(TestRockingCurve)
#include "tst_rockingcurve.moc"
