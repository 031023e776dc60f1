#include <QRandomGenerator>
#include <algorithm>
#include <cmath>
#include <vector>

#include "model/physics/EnergyCoverage.h"
#include "model/physics/PhysicsText.h"
#include "support/TestSupport.h"

using Physics::Band;

namespace {

// "lower-upper lower-upper ...", energies in eV.
std::vector<Band> bandsOf(const QString& text)
{
    std::vector<Band> out;
    for (const QString& b : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList e = b.split(QLatin1Char('/'));
        out.push_back({e[0].toDouble(), e[1].toDouble()});
    }
    return out;
}

Physics::Figures figuresOf(double energy, double bandwidth, double shift)
{
    Physics::Figures f;
    f.availability = Physics::Availability::Available;
    f.energy = energy;
    f.bandwidth = bandwidth;
    f.energyShift = shift;
    return f;
}

// The covered length and the widest gap the slow way: cut the span at every
// edge and ask of each piece whether some band holds its middle.
void bruteForce(const std::vector<Band>& bands, double& covered, double& widestGap)
{
    std::vector<double> edges;
    for (const Band& b : bands) {
        edges.push_back(b.lower);
        edges.push_back(b.upper);
    }
    std::sort(edges.begin(), edges.end());
    covered = 0;
    widestGap = 0;
    double gap = 0;
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        const double mid = (edges[i] + edges[i + 1]) / 2;
        const bool inside = std::any_of(bands.begin(), bands.end(),
                                        [mid](const Band& b) { return b.lower <= mid && mid <= b.upper; });
        if (inside) {
            covered += edges[i + 1] - edges[i];
            gap = 0;
        } else {
            gap += edges[i + 1] - edges[i];
            widestGap = std::max(widestGap, gap);
        }
    }
}

}

// How much of the energies between the crystals their bands cover: the
// length of the union of the bands [E + shift - Delta E / 2, E + shift +
// Delta E / 2] over the span from the lowest lower edge to the highest
// upper one, and the widest gap that the bands leave.
class TestEnergyCoverage : public KirondelTest {
    Q_OBJECT
private Q_SLOTS:
    void smallLayouts_data();
    void smallLayouts();
    void aCrystalsBandComesFromItsFigures();
    void manyBandsAgreeWithTheSlowWay();
    void readOut_data();
    void readOut();
};

void TestEnergyCoverage::smallLayouts_data()
{
    QTest::addColumn<QString>("bands");
    QTest::addColumn<int>("counted");
    QTest::addColumn<double>("covered");
    QTest::addColumn<double>("percent");
    QTest::addColumn<double>("widestGap");
    QTest::newRow("two overlapping") << "0/2 1/3" << 2 << 3.0 << 100.0 << 0.0;
    QTest::newRow("two with a gap") << "0/1 3/4" << 2 << 2.0 << 50.0 << 2.0;
    QTest::newRow("two touching") << "0/1 1/2" << 2 << 2.0 << 100.0 << 0.0;
    QTest::newRow("one wholly inside another") << "0/10 2/3" << 2 << 10.0 << 100.0 << 0.0;
    QTest::newRow("inside, listed first") << "2/3 0/10" << 2 << 10.0 << 100.0 << 0.0;
    // The inner band must not end the run of the outer one at 3.
    QTest::newRow("inside, then a gap") << "0/10 2/3 12/13" << 3 << 11.0 << 100.0 * 11 / 13 << 2.0;
    QTest::newRow("three unsorted, two gaps") << "10/11 0/1 3/4" << 3 << 3.0 << 100.0 * 3 / 11 << 6.0;
    QTest::newRow("one band") << "5/7" << 1 << 2.0 << 100.0 << 0.0;
    QTest::newRow("at real energies") << "7999.5/8000.5 8001.5/8002.5" << 2 << 2.0 << 200.0 / 3 << 1.0;
    QTest::newRow("none") << "" << 0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("not-a-number edges count as none") << "0/1 nan/2 3/4" << 2 << 2.0 << 50.0 << 2.0;
    QTest::newRow("an inverted band counts as none") << "0/1 3/2 3/4" << 2 << 2.0 << 50.0 << 2.0;
}

void TestEnergyCoverage::smallLayouts()
{
    QFETCH(QString, bands);
    QFETCH(int, counted);
    QFETCH(double, covered);
    QFETCH(double, percent);
    QFETCH(double, widestGap);
    const Physics::Coverage c = Physics::coverage(bandsOf(bands));
    QCOMPARE(c.bands, counted);
    QCOMPARE(c.available(), counted > 0);
    QVERIFY2(std::fabs(c.covered - covered) < 1e-9, qPrintable(QString::number(c.covered)));
    QVERIFY2(std::fabs(c.percent - percent) < 1e-9, qPrintable(QString::number(c.percent)));
    QVERIFY2(std::fabs(c.widestGap - widestGap) < 1e-9, qPrintable(QString::number(c.widestGap)));
}

void TestEnergyCoverage::aCrystalsBandComesFromItsFigures()
{
    // The centre moves by the refraction shift; the width is Delta E.
    const auto b = Physics::band(figuresOf(8000, 2, 0.5));
    QVERIFY(b.has_value());
    QCOMPARE_EQ(b->lower, 7999.5);
    QCOMPARE_EQ(b->upper, 8001.5);

    // Figures that are not available give no band, and the crystal is left
    // out of the coverage instead of being counted as a gap.
    Physics::Figures none = figuresOf(8100, 2, 0.5);
    none.availability = Physics::Availability::BeyondBragg;
    QVERIFY(!Physics::band(none).has_value());

    std::vector<Band> bands;
    for (const Physics::Figures& f : {figuresOf(8000, 2, 0.5), none, figuresOf(8003, 2, 0.5)}) {
        if (const auto band = Physics::band(f))
            bands.push_back(*band);
    }
    const Physics::Coverage c = Physics::coverage(bands);
    QCOMPARE(c.bands, 2);
    QCOMPARE_EQ(c.lower, 7999.5);
    QCOMPARE_EQ(c.upper, 8004.5);
    QVERIFY(std::fabs(c.percent - 80) < 1e-9);
    QVERIFY(std::fabs(c.widestGap - 1) < 1e-9);
}

void TestEnergyCoverage::manyBandsAgreeWithTheSlowWay()
{
    QRandomGenerator random(20240611);
    for (int round = 0; round < 50; ++round) {
        std::vector<Band> bands;
        const int n = 1 + static_cast<int>(random.bounded(40));
        for (int i = 0; i < n; ++i) {
            const double lower = random.bounded(1000.0);
            bands.push_back({lower, lower + random.bounded(40.0)});
        }
        double covered = 0, widestGap = 0;
        bruteForce(bands, covered, widestGap);
        const Physics::Coverage c = Physics::coverage(bands);
        QVERIFY(std::fabs(c.covered - covered) < 1e-9);
        QVERIFY(std::fabs(c.widestGap - widestGap) < 1e-9);
        double lower = bands.front().lower, upper = bands.front().upper;
        for (const Band& b : bands) {
            lower = std::min(lower, b.lower);
            upper = std::max(upper, b.upper);
        }
        QCOMPARE_EQ(c.lower, lower);
        QCOMPARE_EQ(c.upper, upper);
        QVERIFY(std::fabs(c.percent - 100 * covered / (upper - lower)) < 1e-9);
    }
}

void TestEnergyCoverage::readOut_data()
{
    QTest::addColumn<QString>("bands");
    QTest::addColumn<QString>("text");
    QTest::newRow("a gap") << "0/1 3/4" << "Coverage: 50.0 %, widest gap 2.0000 eV";
    QTest::newRow("one decimal") << "0/1 1.5/3.0001" << "Coverage: 83.3 %, widest gap 0.5000 eV";
    QTest::newRow("no gap") << "0/2 1/3" << "Coverage: 100.0 %, no gap";
    QTest::newRow("no band") << "" << "Coverage: –";
}

void TestEnergyCoverage::readOut()
{
    QFETCH(QString, bands);
    QFETCH(QString, text);
    QCOMPARE(PhysicsText::coverageText(Physics::coverage(bandsOf(bands))), text);
}

KIRONDEL_MODEL_TEST_MAIN(TestEnergyCoverage)
#include "tst_energycoverage.moc"
