#include <array>
#include <cmath>
#include <limits>

#include "model/optics/CrystalPresets.h"
#include "model/physics/CrystalCell.h"
#include "support/TestSupport.h"

using CrystalPresets::Structure;

Q_DECLARE_METATYPE(CrystalPresets::Structure)

namespace {

constexpr double kPi = 3.14159265358979323846;

// The textbook spacings of the crystal systems, written independently of
// the triclinic metric that the program uses.
double hexagonalSpacing(double a, double c, double h, double k, double l)
{
    return 1 / std::sqrt(4.0 / 3.0 * (h * h + h * k + k * k) / (a * a) + l * l / (c * c));
}

double orthorhombicSpacing(double a, double b, double c, double h, double k, double l)
{
    return 1 / std::sqrt(h * h / (a * a) + k * k / (b * b) + l * l / (c * c));
}

// Monoclinic with the unique axis b.
double monoclinicSpacing(const Physics::Cell& m, double h, double k, double l)
{
    const double beta = m.beta / 180 * kPi;
    const double s = std::sin(beta);
    const double inv = (h * h / (m.a * m.a) + k * k * s * s / (m.b * m.b) + l * l / (m.c * m.c)
                        - 2 * h * l * std::cos(beta) / (m.a * m.c))
                       / (s * s);
    return 1 / std::sqrt(inv);
}

double expectedSpacing(const CrystalPresets::Preset& p, double scale, double h, double k, double l)
{
    const Physics::Cell c = p.cell;
    if (c.gamma == 120)
        return hexagonalSpacing(c.a * scale, c.c * scale, h, k, l);
    if (c.beta != 90)
        return monoclinicSpacing(Physics::Cell{c.a * scale, c.b * scale, c.c * scale, 90, c.beta, 90}, h, k, l);
    return orthorhombicSpacing(c.a * scale, c.b * scale, c.c * scale, h, k, l);
}

bool closeTo(double got, double want, double rel)
{
    return std::fabs(got - want) <= rel * std::fabs(want);
}

}

// The spacing of the planes (h k l) of a crystal's whole cell, scaled by a
// typed lattice constant / its a: for a cubic crystal exactly the lattice
// panel's a / sqrt(h^2 + k^2 + l^2); for another, xraylib's spacing of a
// copy of the crystal with the program's cell and its volume recomputed,
// which must agree with the formulas of its crystal system.
class TestCrystalCell : public KirondelTest {
    Q_OBJECT
private Q_SLOTS:
    void nonCubicSpacingFollowsItsCrystalSystem_data();
    void nonCubicSpacingFollowsItsCrystalSystem();
    void cubicSpacingIsThePanelsFormulaBitForBit_data();
    void cubicSpacingIsThePanelsFormulaBitForBit();
    void fractionalIndicesTakeTheMetricOfTheSameCell();
    void scalingStretchesTheWholeCell();
    void degenerateCells_data();
    void degenerateCells();
};

void TestCrystalCell::nonCubicSpacingFollowsItsCrystalSystem_data()
{
    QTest::addColumn<Structure>("structure");
    QTest::addColumn<double>("typed"); // 0: the preset's own a
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("l");
    QTest::newRow("graphite (0 0 2) = c / 2") << Structure::Graphite << 0.0 << 0 << 0 << 2;
    QTest::newRow("graphite (1 1 0)") << Structure::Graphite << 0.0 << 1 << 1 << 0;
    QTest::newRow("quartz (1 0 1)") << Structure::AlphaQuartz << 0.0 << 1 << 0 << 1;
    QTest::newRow("quartz (1 0 0)") << Structure::AlphaQuartz << 0.0 << 1 << 0 << 0;
    QTest::newRow("quartz (-1 2 3)") << Structure::AlphaQuartz << 0.0 << -1 << 2 << 3;
    QTest::newRow("sapphire (1 0 4)") << Structure::Sapphire << 0.0 << 1 << 0 << 4;
    QTest::newRow("beryl (1 0 0)") << Structure::Beryl << 0.0 << 1 << 0 << 0;
    QTest::newRow("PET (0 0 2)") << Structure::PET << 0.0 << 0 << 0 << 2;
    QTest::newRow("KAP (0 0 1)") << Structure::KAP << 0.0 << 0 << 0 << 1;
    QTest::newRow("RbAP (1 1 1)") << Structure::RbAP << 0.0 << 1 << 1 << 1;
    QTest::newRow("muscovite (0 0 2)") << Structure::Muscovite << 0.0 << 0 << 0 << 2;
    QTest::newRow("muscovite (1 0 1): the oblique term") << Structure::Muscovite << 0.0 << 1 << 0 << 1;
    QTest::newRow("muscovite (-1 0 1)") << Structure::Muscovite << 0.0 << -1 << 0 << 1;
    QTest::newRow("graphite typed 2.5") << Structure::Graphite << 2.5 << 0 << 0 << 2;
    QTest::newRow("quartz typed 5") << Structure::AlphaQuartz << 5.0 << 1 << 0 << 1;
    QTest::newRow("muscovite typed 5.3") << Structure::Muscovite << 5.3 << 1 << 1 << 3;
}

void TestCrystalCell::nonCubicSpacingFollowsItsCrystalSystem()
{
    QFETCH(Structure, structure);
    QFETCH(double, typed);
    QFETCH(int, h);
    QFETCH(int, k);
    QFETCH(int, l);
    const CrystalPresets::Preset& p = CrystalPresets::of(structure);
    QVERIFY(!p.cubic());
    const double a = typed > 0 ? typed : p.latticeConstant;
    const double d = Physics::spacing(p.xraylibName, p.cell, a, h, k, l);
    const double want = expectedSpacing(p, a / p.latticeConstant, h, k, l);
    QVERIFY2(closeTo(d, want, 1e-12), qPrintable(QStringLiteral("%1 against %2").arg(d, 0, 'g', 17).arg(want, 0, 'g', 17)));
    if (structure == Structure::Graphite && h == 0 && k == 0 && l == 2)
        QVERIFY(closeTo(d, p.cell.c * (a / p.latticeConstant) / 2, 1e-14));
}

void TestCrystalCell::cubicSpacingIsThePanelsFormulaBitForBit_data()
{
    QTest::addColumn<int>("preset");
    QTest::addColumn<double>("typed"); // 0: the preset's own a
    QTest::addColumn<double>("h");
    QTest::addColumn<double>("k");
    QTest::addColumn<double>("l");
    QTest::newRow("Si 1 1 1") << 0 << 0.0 << 1.0 << 1.0 << 1.0;
    QTest::newRow("Si 4 8 0") << 0 << 0.0 << 4.0 << 8.0 << 0.0;
    QTest::newRow("Si typed 4") << 0 << 4.0 << 1.0 << 1.0 << 1.0;
    QTest::newRow("Ge fractional") << 1 << 0.0 << 0.5 << 0.0 << 0.0;
    QTest::newRow("LiF 2 0 0") << 6 << 0.0 << 2.0 << 0.0 << 0.0;
    QTest::newRow("KCl typed 6.3, 4 2 2") << 8 << 6.3 << 4.0 << 2.0 << 2.0;
}

void TestCrystalCell::cubicSpacingIsThePanelsFormulaBitForBit()
{
    QFETCH(int, preset);
    QFETCH(double, typed);
    QFETCH(double, h);
    QFETCH(double, k);
    QFETCH(double, l);
    const CrystalPresets::Preset& p = CrystalPresets::all()[preset];
    QVERIFY(p.cubic());
    const double a = typed > 0 ? typed : p.latticeConstant;
    const double s = h * h + k * k + l * l;
    QCOMPARE_EQ(Physics::spacing(p.xraylibName, p.cell, a, h, k, l), a / std::sqrt(s));
}

void TestCrystalCell::fractionalIndicesTakeTheMetricOfTheSameCell()
{
    // Fractional indices cannot go through xraylib (whole numbers only): the
    // metric formula takes them, and for whole indices it agrees with
    // xraylib, so the spacing does not jump between the two.
    for (const CrystalPresets::Preset& p : CrystalPresets::all()) {
        if (p.cubic())
            continue;
        for (const auto& i : {std::array<int, 3>{1, 0, 0}, {0, 0, 1}, {1, 1, 1}, {2, -1, 3}}) {
            const double viaXraylib = Physics::spacing(p.xraylibName, p.cell, p.latticeConstant, i[0], i[1], i[2]);
            const double viaMetric = Physics::metricSpacing(p.cell, i[0], i[1], i[2]);
            QVERIFY2(closeTo(viaXraylib, viaMetric, 1e-12), qPrintable(p.name));
        }
        const double half = Physics::spacing(p.xraylibName, p.cell, p.latticeConstant, 0.5, 0, 1.5);
        QVERIFY2(closeTo(half, expectedSpacing(p, 1, 0.5, 0, 1.5), 1e-12), qPrintable(p.name));
    }
}

void TestCrystalCell::scalingStretchesTheWholeCell()
{
    // A cubic cell takes the typed constant itself on every edge.
    const Physics::Cell si = CrystalPresets::all()[0].cell;
    const Physics::Cell siTyped = si.scaledTo(5.5);
    QCOMPARE_EQ(siTyped.a, 5.5);
    QCOMPARE_EQ(siTyped.b, 5.5);
    QCOMPARE_EQ(siTyped.c, 5.5);
    QVERIFY(siTyped.cubic());

    // Another cell keeps its proportions and its angles.
    const Physics::Cell mu = CrystalPresets::of(Structure::Muscovite).cell;
    const double s = 5.4 / mu.a;
    const Physics::Cell muTyped = mu.scaledTo(5.4);
    QCOMPARE_EQ(muTyped.a, 5.4);
    QVERIFY(closeTo(muTyped.b, mu.b * s, 1e-15));
    QVERIFY(closeTo(muTyped.c, mu.c * s, 1e-15));
    QCOMPARE_EQ(muTyped.beta, mu.beta);
    QCOMPARE_EQ(muTyped.alpha, 90.0);
    QVERIFY(closeTo(Physics::volume(muTyped), Physics::volume(mu) * s * s * s, 1e-13));
    // The monoclinic volume a b c sin(beta).
    QVERIFY(closeTo(Physics::volume(mu), mu.a * mu.b * mu.c * std::sin(mu.beta / 180 * kPi), 1e-13));
    // The hexagonal volume sqrt(3) / 2 a^2 c.
    const Physics::Cell q = CrystalPresets::of(Structure::AlphaQuartz).cell;
    QVERIFY(closeTo(Physics::volume(q), std::sqrt(3.0) / 2 * q.a * q.a * q.c, 1e-13));
}

void TestCrystalCell::degenerateCells_data()
{
    QTest::addColumn<double>("typed");
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("l");
    QTest::addColumn<double>("spacing");
    const double graphiteD002 = 6.711 / 2;
    // As a / sqrt(h^2 + k^2 + l^2) does for a cubic crystal: the spacing
    // scales with the constant, down to 0, and (0 0 0) has none.
    QTest::newRow("zero constant") << 0.0 << 0 << 0 << 2 << 0.0;
    QTest::newRow("negative constant") << -2.464 << 0 << 0 << 2 << -graphiteD002;
    QTest::newRow("(0 0 0)") << 2.464 << 0 << 0 << 0 << qInf();
    QTest::newRow("unreadable constant") << qQNaN() << 0 << 0 << 2 << qQNaN();
}

void TestCrystalCell::degenerateCells()
{
    QFETCH(double, typed);
    QFETCH(int, h);
    QFETCH(int, k);
    QFETCH(int, l);
    QFETCH(double, spacing);
    const CrystalPresets::Preset& g = CrystalPresets::of(Structure::Graphite);
    const double d = Physics::spacing(g.xraylibName, g.cell, typed, h, k, l);
    if (std::isnan(spacing))
        QVERIFY(std::isnan(d));
    else if (std::isinf(spacing) || spacing == 0)
        QCOMPARE_EQ(d, spacing);
    else
        QVERIFY(closeTo(d, spacing, 1e-12));
}

KIRONDEL_MODEL_TEST_MAIN(TestCrystalCell)
#include "tst_crystalcell.moc"
