#include <xraylib.h>

#include <cmath>
#include <memory>

#include "model/optics/CrystalPresets.h"
#include "model/optics/FieldFormat.h"
#include "model/optics/LatticeFields.h"
#include "model/geometry/BraggLaw.h"
#include "model/physics/AnomalousScattering.h"
#include "model/physics/CrystalAtoms.h"
#include "model/physics/PhysicsText.h"
#include "model/physics/ReflectionPhysics.h"
#include "support/TestSupport.h"

using CrystalPresets::Structure;
using Physics::Availability;

Q_DECLARE_METATYPE(CrystalPresets::Structure)
Q_DECLARE_METATYPE(Physics::Availability)

namespace {

constexpr double kPi = 3.14159265358979323846;

// The program's own spacing for a preset and indices, as the lattice panel
// writes it (six digits) and every conversion then reads it.
double programSpacing(const CrystalPresets::Preset& p, double a, int h, int k, int l)
{
    return FieldFormat::general6(Physics::spacing(p.xraylibName, p.cell, a, h, k, l)).toDouble();
}

Physics::Setup setupOf(Structure structure, int h, int k, int l, double typed = 0)
{
    const CrystalPresets::Preset& p = CrystalPresets::of(structure);
    Physics::Setup s;
    s.crystal = p.xraylibName;
    s.cell = p.cell;
    s.latticeConstant = typed > 0 ? typed : p.latticeConstant;
    s.h = h;
    s.k = k;
    s.l = l;
    s.spacing = programSpacing(p, s.latticeConstant, h, k, l);
    return s;
}

struct CrystalFree {
    void operator()(Crystal_Struct* c) const { Crystal_Free(c); }
};
using XrlCrystal = std::unique_ptr<Crystal_Struct, CrystalFree>;

// xraylib's crystal with the program's cell scaled to a lattice constant,
// made here with xraylib's own calls.
XrlCrystal referenceCrystal(const CrystalPresets::Preset& p, double a)
{
    const XrlCrystal original(Crystal_GetCrystal(p.xraylibName, nullptr, nullptr));
    XrlCrystal c(Crystal_MakeCopy(original.get(), nullptr));
    const double s = a / p.cell.a;
    c->a = p.cell.a * s;
    c->b = p.cell.b * s;
    c->c = p.cell.c * s;
    c->alpha = p.cell.alpha;
    c->beta = p.cell.beta;
    c->gamma = p.cell.gamma;
    c->volume = Crystal_UnitCellVolume(c.get(), nullptr);
    return c;
}

bool within(double got, double want, double rel)
{
    return std::fabs(got - want) <= rel * std::fabs(want);
}

QString complexText(std::complex<double> z)
{
    return QStringLiteral("%1%2%3i").arg(z.real(), 0, 'g', 17).arg(z.imag() < 0 ? "" : "+").arg(z.imag(), 0, 'g', 17);
}

}

// The figures of a reflection beyond Bragg's law (sigma polarisation,
// symmetric Bragg case): the Darwin width omega_D = 2 r_e lambda^2 |F_H|
// e^-M / (pi V sin 2 theta_B), the bandwidth Delta E = E omega_D cot theta_B,
// and the refraction shift -Re chi_0 / sin 2 theta_B of the centre, with the
// structure factors of xraylib, which the prepared reflection sums element by
// element instead of atom by atom.
class TestReflectionPhysics : public KirondelTest {
    Q_OBJECT
private Q_SLOTS:
    void referenceFigures_data();
    void referenceFigures();
    void theDebyeWallerFactorWeakensTheReflectionOnly_data();
    void theDebyeWallerFactorWeakensTheReflectionOnly();
    void eachKindIsWeakenedByItsOwnB();
    void theCellIsXraylibs_data();
    void theCellIsXraylibs();
    void anomalousFactorsAreChantlers_data();
    void anomalousFactorsAreChantlers();
    void edgesOfTheTables();
    void theBandwidthToolTipWarnsNearAnEdge_data();
    void theBandwidthToolTipWarnsNearAnEdge();
    void theHintRatioIsXraylibsFormFactorRatio_data();
    void theHintRatioIsXraylibsFormFactorRatio();
    void theHintRatioIsTheCurvesRatio_data();
    void theHintRatioIsTheCurvesRatio();
    void aTypedConstantScalesTheCell();
    void notAvailable_data();
    void notAvailable();
    void bandwidthTexts();
};

void TestReflectionPhysics::referenceFigures_data()
{
    QTest::addColumn<Structure>("structure");
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("l");
    QTest::addColumn<double>("energy");
    QTest::addColumn<bool>("debyeWaller"); // with the B of each kind (silicon's 0.4632)
    QTest::addColumn<double>("darwinUrad"); // NaN: not checked
    QTest::addColumn<double>("bandwidth");
    QTest::addColumn<double>("shiftUrad"); // NaN: not checked
    const double none = qQNaN();
    // The refraction shift from silicon's refractive decrement at Cu K-alpha1,
    // delta = 7.58e-6 (Henke's tables): Delta theta = 2 delta / sin 2 theta_B
    // with theta_B = 14.2206 degrees.
    const double shift8048 = 2 * 7.58e-6 / std::sin(2 * 14.2206 / 180 * kPi) * 1e6;
    QTest::newRow("Si(111) 8048 eV") << Structure::Si << 1 << 1 << 1 << 8048.0 << true << 33.7 << 1.070 << shift8048;
    QTest::newRow("Si(111) 12.7 keV") << Structure::Si << 1 << 1 << 1 << 12700.0 << true << none << 1.667 << none;
    QTest::newRow("Si(111) 20.368 keV") << Structure::Si << 1 << 1 << 1 << 20368.0 << true << none << 2.659 << none;
    QTest::newRow("Si(333) 8 keV") << Structure::Si << 3 << 3 << 3 << 8000.0 << true << none << 0.067 << none;
    // A calculation by hand on the Chantler tables (Waasmaier-Kirfel f0,
    // the same atoms and B): RbAP just below the O K edge, KAP above it.
    QTest::newRow("RbAP(001) 520 eV") << Structure::RbAP << 0 << 0 << 1 << 520.0 << true << none << 0.2479 << none;
    QTest::newRow("KAP(001) 700 eV") << Structure::KAP << 0 << 0 << 1 << 700.0 << true << none << 0.4009 << none;
    QTest::newRow("Si(111) 10 keV without Debye-Waller")
        << Structure::Si << 1 << 1 << 1 << 10000.0 << false << 26.97 << 1.337 << none;
}

void TestReflectionPhysics::referenceFigures()
{
    QFETCH(Structure, structure);
    QFETCH(int, h);
    QFETCH(int, k);
    QFETCH(int, l);
    QFETCH(double, energy);
    QFETCH(bool, debyeWaller);
    QFETCH(double, darwinUrad);
    QFETCH(double, bandwidth);
    QFETCH(double, shiftUrad);
    Physics::Setup s = setupOf(structure, h, k, l);
    if (!debyeWaller)
        s.debyeWaller = false;
    const Physics::Figures f = Physics::ReflectionPhysics(s).figures(energy);
    QVERIFY(f.available());
    // The angle is the program's own conversion with its own spacing.
    QCOMPARE_EQ(f.braggAngleDeg, braggAngle(energy, s.spacing));
    if (!std::isnan(darwinUrad))
        QVERIFY2(within(f.darwinWidth * 1e6, darwinUrad, 0.01), qPrintable(QString::number(f.darwinWidth * 1e6)));
    QVERIFY2(within(f.bandwidth, bandwidth, 0.01), qPrintable(QString::number(f.bandwidth, 'g', 6)));
    if (!std::isnan(shiftUrad))
        QVERIFY2(within(f.refractionShift * 1e6, shiftUrad, 0.01), qPrintable(QString::number(f.refractionShift * 1e6)));
    // Refraction moves the centre to a higher energy at a given angle.
    QVERIFY(f.refractionShift > 0);
    const double theta = f.braggAngleDeg / 180 * kPi;
    QVERIFY(within(f.energyShift, energy * f.refractionShift / std::tan(theta), 1e-9));
    QVERIFY(within(f.bandwidth, energy * f.darwinWidth / std::tan(theta), 1e-9));
}

void TestReflectionPhysics::theDebyeWallerFactorWeakensTheReflectionOnly_data()
{
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("l");
    QTest::addColumn<double>("energy");
    QTest::newRow("Si(111) 8048 eV") << 1 << 1 << 1 << 8048.0;
    QTest::newRow("Si(333) 8 keV") << 3 << 3 << 3 << 8000.0;
    QTest::newRow("Si(444) 30 keV") << 4 << 4 << 4 << 30000.0;
}

void TestReflectionPhysics::theDebyeWallerFactorWeakensTheReflectionOnly()
{
    QFETCH(int, h);
    QFETCH(int, k);
    QFETCH(int, l);
    QFETCH(double, energy);
    Physics::Setup s = setupOf(Structure::Si, h, k, l);
    const Physics::Figures warm = Physics::ReflectionPhysics(s).figures(energy);
    s.debyeWaller = false;
    const Physics::Figures rigid = Physics::ReflectionPhysics(s).figures(energy);
    QVERIFY(warm.available() && rigid.available());
    // e^-M = exp(-B (sin theta_B / lambda)^2) = exp(-B / (4 d^2)): the higher
    // the order, the more the thermal motion weakens it.
    const double expected = std::exp(-0.4632 / (4 * s.spacing * s.spacing));
    QVERIFY2(within(warm.debyeWaller, expected, 1e-12), qPrintable(QString::number(warm.debyeWaller, 'g', 17)));
    QCOMPARE_EQ(rigid.debyeWaller, 1.0);
    QVERIFY(within(warm.darwinWidth / rigid.darwinWidth, expected, 1e-12));
    QVERIFY(within(warm.bandwidth / rigid.bandwidth, expected, 1e-12));
    // The forward scattering and so the refraction shift do not move.
    QCOMPARE_EQ(warm.f0, rigid.f0);
    QCOMPARE_EQ(warm.refractionShift, rigid.refractionShift);
    QCOMPARE_EQ(warm.fH, rigid.fH);
}

void TestReflectionPhysics::theCellIsXraylibs_data()
{
    QTest::addColumn<Structure>("structure");
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("l");
    QTest::addColumn<double>("energy");
    QTest::addColumn<double>("typed"); // 0: the preset's own a
    QTest::newRow("Si(111) 8048 eV") << Structure::Si << 1 << 1 << 1 << 8048.0 << 0.0;
    QTest::newRow("Si(333) 24 keV") << Structure::Si << 3 << 3 << 3 << 24000.0 << 0.0;
    QTest::newRow("Si(111) just above the K edge") << Structure::Si << 1 << 1 << 1 << 2000.0 << 0.0;
    QTest::newRow("Si typed 5.5") << Structure::Si << 2 << 2 << 0 << 9000.0 << 5.5;
    QTest::newRow("Ge(111) above the K edge") << Structure::Ge << 1 << 1 << 1 << 11200.0 << 0.0;
    QTest::newRow("GaAs(111)") << Structure::GaAs << 1 << 1 << 1 << 10000.0 << 0.0;
    QTest::newRow("GaAs(-1 -1 -1): no Friedel pair") << Structure::GaAs << -1 << -1 << -1 << 10000.0 << 0.0;
    QTest::newRow("GaAs(200)") << Structure::GaAs << 2 << 0 << 0 << 10000.0 << 0.0;
    QTest::newRow("InSb(222)") << Structure::InSb << 2 << 2 << 2 << 30000.0 << 0.0;
    QTest::newRow("LiF(200)") << Structure::LiF << 2 << 0 << 0 << 8000.0 << 0.0;
    QTest::newRow("quartz(101)") << Structure::AlphaQuartz << 1 << 0 << 1 << 8000.0 << 0.0;
    QTest::newRow("graphite(002)") << Structure::Graphite << 0 << 0 << 2 << 8000.0 << 0.0;
    QTest::newRow("sapphire(104)") << Structure::Sapphire << 1 << 0 << 4 << 8000.0 << 0.0;
    QTest::newRow("beryl(100)") << Structure::Beryl << 1 << 0 << 0 << 9000.0 << 0.0;
    QTest::newRow("KAP(001)") << Structure::KAP << 0 << 0 << 1 << 2000.0 << 0.0;
    QTest::newRow("RbAP(001)") << Structure::RbAP << 0 << 0 << 1 << 1500.0 << 0.0;
    QTest::newRow("PET(002)") << Structure::PET << 0 << 0 << 2 << 3000.0 << 0.0;
    QTest::newRow("muscovite(002)") << Structure::Muscovite << 0 << 0 << 2 << 8000.0 << 0.0;
    QTest::newRow("muscovite(004) at 3 keV") << Structure::Muscovite << 0 << 0 << 4 << 3000.0 << 0.0;
    QTest::newRow("muscovite typed 5.3, (1 3 5)") << Structure::Muscovite << 1 << 3 << 5 << 12000.0 << 5.3;
}

void TestReflectionPhysics::eachKindIsWeakenedByItsOwnB()
{
    // LiF (200): the four Li (B = 0.95) and four F (B = 0.75) scatter in
    // phase, each kind weakened by its own factor, so the factor of the
    // whole is the scattering-weighted mean of the two, not one B's.
    const Physics::Setup s = setupOf(Structure::LiF, 2, 0, 0);
    const double energy = 8048;
    const Physics::Figures f = Physics::ReflectionPhysics(s).figures(energy);
    QVERIFY(f.available());
    const double s2 = 1 / (4 * s.spacing * s.spacing);
    const double q = 1 / (2 * Physics::ReflectionPhysics(s).cellSpacing());
    std::complex<double> warm, rigid;
    for (const auto& [z, b] : {std::pair<int, double>{3, 0.95}, std::pair<int, double>{9, 0.75}}) {
        Physics::Anomalous a;
        QVERIFY(Physics::anomalous(z, energy, a));
        const std::complex<double> atom(FF_Rayl(z, q, nullptr) + a.fp, -a.fpp);
        warm += atom * std::exp(-b * s2);
        rigid += atom;
    }
    QVERIFY2(within(f.debyeWaller, std::abs(warm) / std::abs(rigid), 1e-9),
             qPrintable(QString::number(f.debyeWaller, 'g', 10)));
    // Forward, the thermal motion changes nothing.
    Physics::Setup still = s;
    still.debyeWaller = false;
    QCOMPARE_EQ(f.f0, Physics::ReflectionPhysics(still).figures(energy).f0);
}

void TestReflectionPhysics::theCellIsXraylibs()
{
    QFETCH(Structure, structure);
    QFETCH(int, h);
    QFETCH(int, k);
    QFETCH(int, l);
    QFETCH(double, energy);
    QFETCH(double, typed);
    const CrystalPresets::Preset& p = CrystalPresets::of(structure);
    const XrlCrystal c = referenceCrystal(p, typed > 0 ? typed : p.latticeConstant);
    const Physics::ReflectionPhysics physics(setupOf(structure, h, k, l, typed));
    QCOMPARE(physics.state(), Availability::Available);
    QVERIFY(within(physics.cellVolume(), c->volume, 1e-13));
    QVERIFY(within(physics.cellSpacing(), Crystal_dSpacing(c.get(), h, k, l, nullptr), 1e-13));
    const Physics::Figures f = physics.figures(energy);
    QVERIFY(f.available());
    // The forward structure factor counts every electron of the cell: its
    // real part lies within the anomalous terms of the electron count.
    double electrons = 0;
    for (const Physics::Atom& atom : *Physics::cellAtoms(p.xraylibName))
        electrons += atom.z * atom.occupancy;
    QVERIFY2(std::fabs(f.f0.real() - electrons) < 0.2 * electrons, qPrintable(complexText(f.f0)));
    QVERIFY(f.f0.imag() < 0);
}

void TestReflectionPhysics::anomalousFactorsAreChantlers_data()
{
    QTest::addColumn<int>("z");
    QTest::addColumn<double>("energy");
    QTest::addColumn<double>("fp");
    QTest::addColumn<double>("fpp");
    // Interpolated by hand in xraydb's Chantler table: f' linearly, f''
    // log-log between the two neighbouring points.
    QTest::newRow("Si at Cu K-alpha") << 14 << 8048.0 << 0.24674 << 0.32984;
    QTest::newRow("Si 29 eV below its K edge") << 14 << 1810.0 << -4.53989 << 0.36040;
    QTest::newRow("Si 11 eV above its K edge") << 14 << 1850.0 << -5.62204 << 4.05306;
    QTest::newRow("O 12 eV below its K edge") << 8 << 520.0 << -4.61198 << 0.23470;
    QTest::newRow("O 8 eV above its K edge") << 8 << 540.0 << -4.91851 << 4.04693;
    QTest::newRow("O at Cu K-alpha") << 8 << 8048.0 << 0.04547 << 0.03196;
    QTest::newRow("Rb at 520 eV") << 37 << 520.0 << -9.08016 << 12.57666;
    QTest::newRow("Rb between its L edges") << 37 << 1800.0 << -22.61250 << 2.85713;
    QTest::newRow("K at 700 eV") << 19 << 700.0 << -0.73299 << 6.16417;
}

void TestReflectionPhysics::anomalousFactorsAreChantlers()
{
    QFETCH(int, z);
    QFETCH(double, energy);
    QFETCH(double, fp);
    QFETCH(double, fpp);
    Physics::Anomalous a;
    QVERIFY(Physics::anomalous(z, energy, a));
    // The table keeps 32-bit floats.
    QVERIFY2(std::fabs(a.fp - fp) < 2e-5 * std::max(1.0, std::fabs(fp)), qPrintable(QString::number(a.fp, 'g', 8)));
    QVERIFY2(std::fabs(a.fpp - fpp) < 2e-5 * std::max(1.0, fpp), qPrintable(QString::number(a.fpp, 'g', 8)));
}

void TestReflectionPhysics::edgesOfTheTables()
{
    // Where f'' jumps in the tables: O K at 532 eV, Si K at 1838 eV.
    const Physics::Edge o = Physics::edgeNear(8, 520, 20);
    QVERIFY(o.present());
    QCOMPARE(QString::fromLatin1(o.shell), QStringLiteral("K"));
    QVERIFY2(std::fabs(o.energy - 531.85) < 0.2, qPrintable(QString::number(o.energy)));
    QVERIFY(!Physics::edgeNear(8, 511, 20).present());
    QVERIFY(!Physics::edgeNear(8, 552, 20).present());
    const Physics::Edge si = Physics::edgeNear(14, 1850, 20);
    QVERIFY(si.present());
    QVERIFY2(std::fabs(si.energy - 1838.4) < 0.5, qPrintable(QString::number(si.energy)));
    QCOMPARE(Physics::elementSymbol(8), QStringLiteral("O"));
    // The tables run from 1 eV to about 1 MeV, H to U.
    Physics::Anomalous a;
    QVERIFY(!Physics::anomalous(8, 0.5, a));
    QVERIFY(!Physics::anomalous(8, 2e6, a));
    QVERIFY(!Physics::anomalous(93, 8000, a));
    QVERIFY(!Physics::anomalous(0, 8000, a));
}

void TestReflectionPhysics::theBandwidthToolTipWarnsNearAnEdge_data()
{
    QTest::addColumn<Structure>("structure");
    QTest::addColumn<double>("energy");
    QTest::addColumn<QString>("warning");
    const QString o = QStringLiteral("Near the O K edge, 532 eV: figures uncertain.");
    QTest::newRow("RbAP at 520 eV, 12 eV below O K") << Structure::RbAP << 520.0 << o;
    QTest::newRow("KAP at 551 eV, 19 eV above O K") << Structure::KAP << 551.0 << o;
    QTest::newRow("KAP at 553 eV") << Structure::KAP << 553.0 << QString();
    QTest::newRow("KAP at 700 eV") << Structure::KAP << 700.0 << QString();
    QTest::newRow("quartz at 1850 eV, above Si K")
        << Structure::AlphaQuartz << 1850.0 << QStringLiteral("Near the Si K edge, 1838 eV: figures uncertain.");
}

void TestReflectionPhysics::theBandwidthToolTipWarnsNearAnEdge()
{
    QFETCH(Structure, structure);
    QFETCH(double, energy);
    QFETCH(QString, warning);
    const Physics::Figures f = Physics::ReflectionPhysics(setupOf(structure, 0, 0, 1)).figures(energy);
    QVERIFY(f.available());
    QCOMPARE(PhysicsText::edgeWarning(f), warning);
    const QStringList lines = PhysicsText::bandwidthToolTip(f).split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), warning.isEmpty() ? 3 : 4);
    if (!warning.isEmpty())
        QCOMPARE(lines.last(), warning);
}

void TestReflectionPhysics::theHintRatioIsXraylibsFormFactorRatio_data()
{
    QTest::addColumn<Structure>("structure");
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("l");
    QTest::addColumn<double>("tolerance");
    // Exact where xraylib's positions are (0, 1/4, 1/2); to the rounding of
    // its coordinates elsewhere.
    QTest::newRow("Si(111)") << Structure::Si << 1 << 1 << 1 << 1e-12;
    QTest::newRow("GaAs(200)") << Structure::GaAs << 2 << 0 << 0 << 1e-12;
    QTest::newRow("KCl(111)") << Structure::KCl << 1 << 1 << 1 << 1e-12;
    QTest::newRow("graphite(002)") << Structure::Graphite << 0 << 0 << 2 << 1e-12;
    QTest::newRow("quartz(101)") << Structure::AlphaQuartz << 1 << 0 << 1 << 1e-5;
    QTest::newRow("sapphire(104)") << Structure::Sapphire << 1 << 0 << 4 << 1e-5;
}

void TestReflectionPhysics::theHintRatioIsXraylibsFormFactorRatio()
{
    QFETCH(Structure, structure);
    QFETCH(int, h);
    QFETCH(int, k);
    QFETCH(int, l);
    QFETCH(double, tolerance);
    const CrystalPresets::Preset& p = CrystalPresets::of(structure);
    const XrlCrystal c = referenceCrystal(p, p.latticeConstant);
    const double d = Crystal_dSpacing(c.get(), h, k, l, nullptr);
    // The form factors alone (f0 on, f' and f'' off) at two energies that
    // both reflect: sin(theta) / lambda = 1 / (2 d) at each, so the ratio
    // cannot depend on the energy. xraylib has one thermal factor for all
    // atoms: the comparison takes none.
    Physics::Setup rigid = setupOf(structure, h, k, l);
    rigid.debyeWaller = false;
    const Physics::ReflectionPhysics physics(rigid);
    for (const double toCutOff : {1.2, 4.0}) {
        const double kev = toCutOff * Optics::hc / (2 * d) / 1000;
        const xrlComplex fH = Crystal_F_H_StructureFactor_Partial(c.get(), kev, h, k, l, 1.0, 1.0, 2, 0, 0, nullptr);
        const xrlComplex f0 = Crystal_F_H_StructureFactor_Partial(c.get(), kev, 0, 0, 0, 1.0, 1.0, 2, 0, 0, nullptr);
        const double want = std::hypot(fH.re, fH.im) / std::hypot(f0.re, f0.im);
        QVERIFY2(std::fabs(physics.formFactorRatio() - want) <= tolerance,
                 qPrintable(QStringLiteral("%1 against %2").arg(physics.formFactorRatio()).arg(want)));
    }
    // A typed constant leaves the hint where it is.
    Physics::Setup typedRigid = setupOf(structure, h, k, l, p.latticeConstant * 1.01);
    typedRigid.debyeWaller = false;
    const Physics::ReflectionPhysics typed(typedRigid);
    QCOMPARE_EQ(typed.formFactorRatio(), physics.formFactorRatio());
}

void TestReflectionPhysics::theHintRatioIsTheCurvesRatio_data()
{
    QTest::addColumn<Structure>("structure");
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("l");
    QTest::addColumn<double>("energy");
    // Far above the constituents' edges f' and f'' are small against f0,
    // and the thermal factors large at high indices: Si(444) loses 17 % to
    // them, GaAs(400) 12 %, graphite(006) 30 %.
    QTest::newRow("Si(444)") << Structure::Si << 4 << 4 << 4 << 60000.0;
    QTest::newRow("Si(111)") << Structure::Si << 1 << 1 << 1 << 60000.0;
    QTest::newRow("GaAs(400)") << Structure::GaAs << 4 << 0 << 0 << 80000.0;
    QTest::newRow("graphite(006)") << Structure::Graphite << 0 << 0 << 6 << 40000.0;
}

void TestReflectionPhysics::theHintRatioIsTheCurvesRatio()
{
    QFETCH(Structure, structure);
    QFETCH(int, h);
    QFETCH(int, k);
    QFETCH(int, l);
    QFETCH(double, energy);
    const Physics::ReflectionPhysics physics(setupOf(structure, h, k, l));
    const Physics::Figures f = physics.figures(energy);
    QVERIFY(f.available());
    // The tooltip's |F_H| / |F_0|, as it shows it.
    const Physics::CurveSettings settings;
    const QStringList lines = PhysicsText::curveToolTip(f, std::nullopt, settings).split(QLatin1Char('\n'));
    const QString prefix = QStringLiteral("|F_H| / |F_0| = ");
    double shown = 0;
    for (const QString& line : lines) {
        if (line.startsWith(prefix))
            shown = line.mid(prefix.size()).toDouble();
    }
    QVERIFY2(std::fabs(physics.formFactorRatio() - shown) <= 0.006 * shown,
             qPrintable(QStringLiteral("hint %1 against the tooltip's %2").arg(physics.formFactorRatio()).arg(shown)));
    // Without the thermal factors the hint would be off by far more.
    Physics::Setup rigid = setupOf(structure, h, k, l);
    rigid.debyeWaller = false;
    const double without = Physics::ReflectionPhysics(rigid).formFactorRatio();
    if (h * h + k * k + l * l > 3)
        QVERIFY(std::fabs(without - shown) > 0.05 * shown);
}

void TestReflectionPhysics::aTypedConstantScalesTheCell()
{
    for (const Structure structure : {Structure::Si, Structure::Muscovite, Structure::Graphite}) {
        const CrystalPresets::Preset& p = CrystalPresets::of(structure);
        // Without the thermal factor, which weakens the smaller cell's
        // reflection more (sin(theta) / lambda is twice as large there).
        Physics::Setup s = setupOf(structure, 1, 1, 1);
        s.debyeWaller = false;
        const Physics::ReflectionPhysics own(s);
        s = setupOf(structure, 1, 1, 1, 2 * p.latticeConstant);
        s.debyeWaller = false;
        const Physics::ReflectionPhysics doubled(s);
        QCOMPARE(doubled.state(), Availability::Available);
        QVERIFY2(within(doubled.cellVolume(), 8 * own.cellVolume(), 1e-13), qPrintable(p.name));
        QVERIFY2(within(doubled.cellSpacing(), 2 * own.cellSpacing(), 1e-13), qPrintable(p.name));
        // The same Bragg angle at half the energy: the structure factor
        // differs only through f' and f'', the Darwin width grows with
        // lambda^2 / V, which for a cell twice as large is half.
        const double e = 20000;
        const Physics::Figures f1 = own.figures(e);
        const Physics::Figures f2 = doubled.figures(e / 2);
        QVERIFY(f1.available() && f2.available());
        QVERIFY(within(f2.braggAngleDeg, f1.braggAngleDeg, 1e-5));
        QVERIFY2(within(f2.darwinWidth / f1.darwinWidth, 0.5 * std::abs(f2.fH) / std::abs(f1.fH), 1e-4),
                 qPrintable(p.name));
    }
}

void TestReflectionPhysics::notAvailable_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<double>("energy");
    QTest::addColumn<Availability>("availability");
    // Silicon (1 1 1), d = 3.1356, cut-off hc / 2d = 1977.0 eV.
    QTest::newRow("8 keV: available") << "" << 8000.0 << Availability::Available;
    QTest::newRow("just above the cut-off: available") << "" << 1990.0 << Availability::Available;
    QTest::newRow("lambda > 2 d") << "" << 1900.0 << Availability::BeyondBragg;
    QTest::newRow("theta_B = 90 degrees") << "backscattering" << 0.0 << Availability::Backscattering;
    QTest::newRow("20 MeV, beyond xraylib's tables") << "" << 2e7 << Availability::OutsideTables;
    QTest::newRow("zero energy") << "" << 0.0 << Availability::InvalidEnergy;
    QTest::newRow("negative energy") << "" << -8000.0 << Availability::InvalidEnergy;
    QTest::newRow("infinite energy") << "" << qInf() << Availability::InvalidEnergy;
    QTest::newRow("energy not a number") << "" << qQNaN() << Availability::InvalidEnergy;
    QTest::newRow("(0 0 0)") << "000" << 8000.0 << Availability::NoReflection;
    QTest::newRow("nothing prepared") << "default" << 8000.0 << Availability::NoReflection;
    QTest::newRow("unknown crystal") << "unknown" << 8000.0 << Availability::UnknownCrystal;
    QTest::newRow("lattice constant 0") << "a=0" << 8000.0 << Availability::DegenerateCell;
    QTest::newRow("negative lattice constant") << "a=-5" << 8000.0 << Availability::DegenerateCell;
    QTest::newRow("lattice constant not a number") << "a=nan" << 8000.0 << Availability::DegenerateCell;
    QTest::newRow("a flat cell, gamma = 180 degrees") << "flat" << 8000.0 << Availability::DegenerateCell;
    QTest::newRow("spacing 0") << "d=0" << 8000.0 << Availability::DegenerateCell;
    QTest::newRow("infinite spacing") << "d=inf" << 8000.0 << Availability::DegenerateCell;
}

void TestReflectionPhysics::notAvailable()
{
    QFETCH(QString, change);
    QFETCH(double, energy);
    QFETCH(Availability, availability);
    Physics::Setup s = setupOf(Structure::Si, 1, 1, 1);
    if (change == QLatin1String("000"))
        s.h = s.k = s.l = 0;
    else if (change == QLatin1String("unknown"))
        s.crystal = "Unobtainium";
    else if (change == QLatin1String("a=0"))
        s.latticeConstant = 0;
    else if (change == QLatin1String("a=-5"))
        s.latticeConstant = -5;
    else if (change == QLatin1String("a=nan"))
        s.latticeConstant = qQNaN();
    else if (change == QLatin1String("flat"))
        s.cell.gamma = 180;
    else if (change == QLatin1String("d=0"))
        s.spacing = 0;
    else if (change == QLatin1String("d=inf"))
        s.spacing = qInf();
    else if (change == QLatin1String("backscattering"))
        energy = braggEnergy(90, s.spacing);
    const Physics::ReflectionPhysics physics =
        change == QLatin1String("default") ? Physics::ReflectionPhysics() : Physics::ReflectionPhysics(s);
    const Physics::Figures f = physics.figures(energy);
    QCOMPARE(f.availability, availability);
    QCOMPARE(f.available(), availability == Availability::Available);
    if (f.available()) {
        QVERIFY(f.bandwidth > 0 && std::isfinite(f.bandwidth));
        QCOMPARE(PhysicsText::bandwidthText(f), QString::number(f.bandwidth, 'f', 4));
    } else {
        // The read-outs show a dash, never a number.
        QCOMPARE(PhysicsText::bandwidthText(f), QStringLiteral("–"));
        QVERIFY(PhysicsText::bandwidthToolTip(f).startsWith(QLatin1String("Not available: ")));
        QCOMPARE(PhysicsText::bandwidthToolTip(f), QStringLiteral("Not available: ") + PhysicsText::reason(availability));
        QVERIFY(!PhysicsText::reason(availability).isEmpty());
    }
}

void TestReflectionPhysics::bandwidthTexts()
{
    // Figures written by hand: the column and its tooltip round as shown.
    Physics::Figures f;
    f.availability = Availability::Available;
    f.energy = 8048;
    f.bandwidth = 1.06987;
    f.darwinWidth = 33.6877e-6;
    f.fH = {3, 4};
    f.fHWarm = {3, 4};
    f.f0 = {10, 0};
    f.energyShift = 1.01074;
    QCOMPARE(PhysicsText::bandwidthText(f), QStringLiteral("1.0699"));
    QCOMPARE(PhysicsText::bandwidthToolTip(f),
             QStringLiteral("Darwin width 33.69 µrad (6.95 arcsec)\n|F_H| / |F_0| = 0.5\nRefraction shift 1.0107 eV"));
    f.bandwidth = 0.00004;
    QCOMPARE(PhysicsText::bandwidthText(f), QStringLiteral("0.0000"));
    QCOMPARE(PhysicsText::reason(Availability::Available), QString());
}

KIRONDEL_MODEL_TEST_MAIN(TestReflectionPhysics)
#include "tst_reflectionphysics.moc"
