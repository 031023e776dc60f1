#include <QRandomGenerator>
#include <algorithm>
#include <cmath>
#include <vector>

#include "model/physics/CurveSupport.h"
#include "model/physics/EnergyCoverage.h"
#include "model/physics/PhysicsText.h"
#include "support/TestSupport.h"

using CrystalPresets::Structure;
using Physics::Band;
using Physics::CrystalCurve;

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

// A crystal of a preset's (h k l) set for an energy, its curve for sigma.
CrystalCurve curveOf(Structure structure, int h, int k, int l, double energy, double mosaic = 0,
                     double thickness = 0, double absorption = 1)
{
    auto beam = CurveSupport::beamOf(structure, h, k, l, energy, thickness);
    beam.chi0.imag(beam.chi0.imag() * absorption);
    return Physics::crystalCurve(beam, mosaic, CrystalPresets::of(Structure::Graphite).blockUm,
                                 Physics::Polarisation::Sigma);
}

// The program's default row: 10 crystals from 8000 eV down in steps of 15 eV.
std::vector<CrystalCurve> defaultRow(Structure structure, int h, int k, int l, double mosaic, double thickness)
{
    std::vector<CrystalCurve> row;
    for (int i = 0; i < 10; ++i)
        row.push_back(curveOf(structure, h, k, l, 8000 - 15 * i, mosaic, thickness));
    return row;
}

// The envelope's integral the slow way: the trapezoid rule on a fine grid of
// envelopeAt, which looks at every crystal.
double slowIntegral(const std::vector<CrystalCurve>& curves, double lower, double upper, int points)
{
    double sum = 0;
    const double step = (upper - lower) / points;
    for (int i = 0; i <= points; ++i) {
        const double r = Physics::envelopeAt(curves, lower + step * i).reflectivity;
        sum += (i == 0 || i == points) ? r / 2 : r;
    }
    return sum * step;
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
    void aCurvesBandIsItsFwhm();
    void whatTheDefaultRowDelivers_data();
    void whatTheDefaultRowDelivers();
    void envelopeTakesTheHighestCrystal();
    void envelopeIntegralAgreesWithTheSlowWay();
    void envelopeLeavesOutWhatCannotBeHighest();
    void manyOverlappingPlatesTakeBoundedWork_data();
    void manyOverlappingPlatesTakeBoundedWork();
    void aVeryThickPlateIsTheSemiInfiniteCrystal();
    void nothingToDeliver();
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

void TestEnergyCoverage::aCurvesBandIsItsFwhm()
{
    // The band runs between the half-maximum crossings, which an absorbing
    // curve does not place symmetrically about the refracted energy.
    const CrystalCurve c = curveOf(Structure::Si, 1, 1, 1, 2500);
    const auto b = Physics::band(c);
    QVERIFY(b.has_value());
    QCOMPARE_EQ(b->lower, c.lowerHalf());
    QCOMPARE_EQ(b->upper, c.upperHalf());
    QVERIFY(std::fabs(c.reflectivity(b->lower) - c.peak() / 2) < 1e-9);
    QVERIFY(std::fabs(c.reflectivity(b->upper) - c.peak() / 2) < 1e-9);

    // A crystal that does not reflect has no band and leaves no gap.
    Physics::TwoBeam none;
    none.braggAngle = 0.5;
    none.energy = 8000;
    const CrystalCurve nothing = Physics::rockingCurve(none, Physics::Polarisation::Sigma);
    QVERIFY(!Physics::band(nothing).has_value());
    QCOMPARE(Physics::bands({c, nothing, c}).size(), std::size_t(2));
}

void TestEnergyCoverage::whatTheDefaultRowDelivers_data()
{
    // Figures of an independent code: Si(111), and the same row in HOPG
    // (0.4 degrees, 1 mm).
    QTest::addColumn<int>("structure");
    QTest::addColumn<int>("l");
    QTest::addColumn<double>("mosaic");
    QTest::addColumn<double>("thickness");
    QTest::addColumn<double>("percent");
    QTest::addColumn<double>("mean");
    QTest::newRow("Si(111)") << int(Structure::Si) << 1 << 0.0 << 0.0 << 8.3 << 9.2;
    QTest::newRow("HOPG (0 0 2)") << int(Structure::Graphite) << 2 << 0.4 << 1000.0 << 100.0 << 36.0;
}

void TestEnergyCoverage::whatTheDefaultRowDelivers()
{
    QFETCH(int, structure);
    QFETCH(int, l);
    QFETCH(double, mosaic);
    QFETCH(double, thickness);
    QFETCH(double, percent);
    QFETCH(double, mean);
    const int hk = Structure(structure) == Structure::Si ? 1 : 0;
    const std::vector<CrystalCurve> row = defaultRow(Structure(structure), hk, hk, l, mosaic, thickness);
    const Physics::Delivery d = Physics::delivery(row);
    QVERIFY(d.available());
    QCOMPARE(d.coverage.bands, 10);
    QVERIFY2(std::fabs(d.coverage.percent - percent) < 0.05 * percent, qPrintable(QString::number(d.coverage.percent)));
    QVERIFY2(std::fabs(100 * d.meanReflectivity - mean) < 0.05 * mean, qPrintable(QString::number(100 * d.meanReflectivity)));
    // The span is that of the FWHM bands.
    QCOMPARE_EQ(d.coverage.lower, row.back().lowerHalf());
    QCOMPARE_EQ(d.coverage.upper, row.front().upperHalf());
}

void TestEnergyCoverage::envelopeTakesTheHighestCrystal()
{
    // Three crystals, the middle one weak and wide: where its neighbours'
    // curves are high they win.
    const std::vector<CrystalCurve> row = {curveOf(Structure::Si, 1, 1, 1, 8000), curveOf(Structure::Si, 1, 1, 1, 2500),
                                           curveOf(Structure::Si, 1, 1, 1, 8001)};
    const std::vector<Physics::EnvelopePoint> e = Physics::envelope(row, 7990, 8010, 401);
    QCOMPARE(e.size(), std::size_t(401));
    QCOMPARE_EQ(e.front().energy, 7990.0);
    QCOMPARE_EQ(e.back().energy, 8010.0);
    for (const Physics::EnvelopePoint& p : e) {
        const Physics::EnvelopePoint slow = Physics::envelopeAt(row, p.energy);
        QCOMPARE_EQ(p.reflectivity, slow.reflectivity);
        QCOMPARE(p.crystal, slow.crystal);
        double best = 0;
        for (const CrystalCurve& c : row) {
            if (c.windowLower() <= p.energy && p.energy <= c.windowUpper())
                best = std::max(best, c.reflectivity(p.energy));
        }
        QCOMPARE_EQ(p.reflectivity, best);
    }
    QCOMPARE(Physics::envelopeAt(row, row[0].centre()).crystal, 0);
    QCOMPARE(Physics::envelopeAt(row, row[2].centre()).crystal, 2);
    // Far from every window no crystal reflects.
    const Physics::EnvelopePoint far = Physics::envelopeAt(row, 9000);
    QCOMPARE(far.crystal, -1);
    QCOMPARE_EQ(far.reflectivity, 0.0);
}

void TestEnergyCoverage::envelopeIntegralAgreesWithTheSlowWay()
{
    // Perfect and mosaic crystals mixed, overlapping and apart, and a
    // plate with fringes; the span cuts through windows.
    std::vector<CrystalCurve> row;
    for (int i = 0; i < 6; ++i)
        row.push_back(curveOf(Structure::Si, 1, 1, 1, 8000 + 0.7 * i));
    row.push_back(curveOf(Structure::Si, 1, 1, 1, 8004, 0, 2));
    row.push_back(curveOf(Structure::Ge, 2, 2, 0, 8010));
    row.push_back(curveOf(Structure::Graphite, 0, 0, 2, 8030, 0.01, 100));
    row.push_back(curveOf(Structure::LiF, 2, 0, 0, 8001.3));
    for (const auto& span : {std::pair<double, double>(7990, 8060), std::pair<double, double>(8000.2, 8003)}) {
        const double fast = Physics::envelopeIntegral(row, span.first, span.second);
        const double slow = slowIntegral(row, span.first, span.second, 400000);
        QVERIFY2(std::fabs(fast - slow) < 2e-5 * slow, qPrintable(QString::number(fast, 'g', 10) + " against "
                                                                 + QString::number(slow, 'g', 10)));
    }
    // Wide HOPG bands that overlap, their peaks unequal, with narrow perfect
    // crystals that rise above them: most curves are left out of most pieces.
    std::vector<CrystalCurve> wide;
    for (int i = 0; i < 8; ++i)
        wide.push_back(curveOf(Structure::Graphite, 0, 0, 2, 7600 + 110 * i, 0.4, 10 + 150 * (i % 3)));
    wide.push_back(curveOf(Structure::Si, 1, 1, 1, 7900));
    // A flat top at 0.7, above the Si crystal's edges but below its peak.
    wide.push_back(curveOf(Structure::Graphite, 0, 0, 2, 7750, 0.4, 0, 0.15));
    wide.push_back(curveOf(Structure::Si, 1, 1, 1, 7710));
    wide.push_back(curveOf(Structure::Ge, 2, 2, 0, 8150.5));
    const double fast = Physics::envelopeIntegral(wide, 7500, 8500);
    const double slow = slowIntegral(wide, 7500, 8500, 400000);
    QVERIFY2(std::fabs(fast - slow) < 2e-5 * slow,
             qPrintable(QString::number(fast, 'g', 10) + " against " + QString::number(slow, 'g', 10)));
    QCOMPARE_EQ(Physics::envelopeIntegral(row, 8003, 8003), 0.0);
    QCOMPARE_EQ(Physics::envelopeIntegral(row, 9000, 9100), 0.0);
}

void TestEnergyCoverage::envelopeLeavesOutWhatCannotBeHighest()
{
    // Forty HOPG crystals 15 eV apart: every window (+-10 FWHM, some 3 keV)
    // holds all the others, but at each energy only the few crystals near
    // it can be the highest, and only those are integrated.
    std::vector<CrystalCurve> row;
    for (int i = 0; i < 40; ++i)
        row.push_back(curveOf(Structure::Graphite, 0, 0, 2, 8000 - 15 * i, 0.4, 1000));
    long long evaluations = 0;
    const double fast = Physics::envelopeIntegral(row, 7400, 8000, &evaluations);
    QVERIFY2(evaluations < 300 * 40, QByteArray::number(evaluations));
    const double slow = slowIntegral(row, 7400, 8000, 20000);
    QVERIFY2(std::fabs(fast - slow) < 1e-5 * slow,
             qPrintable(QString::number(fast, 'g', 10) + " against " + QString::number(slow, 'g', 10)));
}

void TestEnergyCoverage::manyOverlappingPlatesTakeBoundedWork_data()
{
    QTest::addColumn<double>("thickness");
    QTest::newRow("1 um") << 1.0;
    QTest::newRow("10 um") << 10.0;
    QTest::newRow("100 um") << 100.0;
}

void TestEnergyCoverage::manyOverlappingPlatesTakeBoundedWork()
{
    QFETCH(double, thickness);
    // Ge(111) plates 0.034 eV apart across the Ge K edge (11103 eV): every
    // window holds all the others and the fringes leave none of them out.
    const auto rowOf = [thickness](int n, double step) {
        std::vector<CrystalCurve> row;
        for (int i = 0; i < n; ++i)
            row.push_back(curveOf(Structure::Ge, 1, 1, 1, 11120 - step * i, 0, thickness));
        return row;
    };
    const auto spanOf = [](const std::vector<CrystalCurve>& row) {
        const Physics::Coverage c = Physics::coverage(Physics::bands(row));
        return std::pair<double, double>(c.lower, c.upper);
    };
    const std::vector<CrystalCurve> row = rowOf(1000, 0.034);
    QVERIFY(!row[0].curve().fallsAwayFromItsBand());
    const auto [lower, upper] = spanOf(row);
    long long evaluations = 0;
    const double whole = Physics::envelopeIntegral(row, lower, upper, &evaluations);
    QVERIFY2(evaluations <= 1000000, QByteArray::number(evaluations));
    // Within the peaks: the mean lies below the highest and above half of it.
    double highest = 0;
    for (const CrystalCurve& c : row)
        highest = std::max(highest, c.peak());
    const double mean = whole / (upper - lower);
    QVERIFY2(mean > highest / 2 && mean < highest, qPrintable(QString::number(mean)));
    // A row of 100 over the same span, against the slow way: the mean is
    // right to far below its shown digit (0.1 %).
    const std::vector<CrystalCurve> sparse = rowOf(100, 0.34);
    const auto [from, to] = spanOf(sparse);
    const double fast = Physics::envelopeIntegral(sparse, from, to, &evaluations);
    QVERIFY2(evaluations <= 1000000, QByteArray::number(evaluations));
    const double slow = slowIntegral(sparse, from, to, 40000);
    QVERIFY2(std::fabs(fast - slow) < 1e-4 * slow,
             qPrintable(QString::number(fast, 'g', 10) + " against " + QString::number(slow, 'g', 10)));
}

void TestEnergyCoverage::aVeryThickPlateIsTheSemiInfiniteCrystal()
{
    // Absorption takes the wave from the rear face of 1e8 um of Ge to nothing:
    // the plate reflects what the semi-infinite crystal does, without fringes.
    for (const double energy : {11080.0, 11120.0}) {
        const CrystalCurve thick = curveOf(Structure::Ge, 1, 1, 1, energy, 0, 1e8);
        const CrystalCurve deep = curveOf(Structure::Ge, 1, 1, 1, energy);
        QVERIFY(thick.curve().fallsAwayFromItsBand());
        QCOMPARE_EQ(thick.peak(), deep.peak());
        QCOMPARE_EQ(thick.fwhm(), deep.fwhm());
        for (double e = deep.windowLower(); e < deep.windowUpper(); e += deep.fwhm() / 7)
            QVERIFY2(CurveSupport::near(thick.reflectivity(e), deep.reflectivity(e), 1e-12),
                     CurveSupport::message(thick.reflectivity(e), deep.reflectivity(e)));
    }
}

void TestEnergyCoverage::nothingToDeliver()
{
    const Physics::Delivery none = Physics::delivery({});
    QVERIFY(!none.available());
    QCOMPARE_EQ(none.meanReflectivity, 0.0);
    // One crystal: its own mean over its band.
    const CrystalCurve c = curveOf(Structure::Si, 1, 1, 1, 8000);
    const Physics::Delivery one = Physics::delivery({c});
    QCOMPARE_EQ(one.coverage.percent, 100.0);
    const double mean = slowIntegral({c}, c.lowerHalf(), c.upperHalf(), 20000) / c.fwhm();
    QVERIFY2(std::fabs(one.meanReflectivity - mean) < 1e-6, qPrintable(QString::number(one.meanReflectivity)));
    QVERIFY(one.meanReflectivity > c.peak() / 2 && one.meanReflectivity < c.peak());
}

KIRONDEL_MODEL_TEST_MAIN(TestEnergyCoverage)
#include "tst_energycoverage.moc"
