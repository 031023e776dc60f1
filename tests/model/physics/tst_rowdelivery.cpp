#include <optional>
#include <vector>

#include "CurveSupport.h"
#include "model/physics/RowDelivery.h"
#include "support/TestSupport.h"

using CrystalPresets::Structure;
using Physics::CrystalCurve;
using Physics::Polarisation;

namespace {

// A row of n crystals 15 eV apart down from 8 keV, perfect Si(111) or
// graphite (0 0 2) as HOPG.
std::optional<CrystalCurve> curveAt(double energy, bool hopg)
{
    if (energy <= 0)
        return std::nullopt;
    const Physics::TwoBeam beam = hopg ? CurveSupport::beamOf(Structure::Graphite, 0, 0, 2, energy, 1000)
                                       : CurveSupport::beamOf(Structure::Si, 1, 1, 1, energy);
    if (!(beam.energy > 0))
        return std::nullopt;
    return Physics::crystalCurve(beam, hopg ? 0.4 : 0, CrystalPresets::of(Structure::Graphite).blockUm,
                                 Polarisation::Sigma);
}

std::vector<std::optional<CrystalCurve>> row(int n, bool hopg)
{
    std::vector<std::optional<CrystalCurve>> curves;
    for (int i = 0; i < n; ++i)
        curves.push_back(curveAt(8000 - 15 * i, hopg));
    return curves;
}

// What the whole row delivers, worked out from scratch.
Physics::Delivery fromScratch(const std::vector<std::optional<CrystalCurve>>& curves)
{
    std::vector<CrystalCurve> reflecting;
    for (const auto& c : curves) {
        if (c)
            reflecting.push_back(*c);
    }
    return Physics::delivery(reflecting);
}

}

// The delivery of a row kept up to date edit by edit: the same coverage and
// mean reflectivity as the whole row worked out anew, without integrating
// the whole row again.
class TestRowDelivery : public KirondelTest {
    Q_OBJECT
private Q_SLOTS:
    void editsKeepTheWholeRowsFigures_data()
    {
        QTest::addColumn<bool>("hopg");
        QTest::newRow("Si(111)") << false;
        QTest::newRow("HOPG") << true;
    }
    void editsKeepTheWholeRowsFigures()
    {
        QFETCH(bool, hopg);
        std::vector<std::optional<CrystalCurve>> curves = row(40, hopg);
        Physics::RowDelivery delivery;
        delivery.setAll(curves);
        QCOMPARE(delivery.wholeRowIntegrals(), 1);
        // In the middle, at both ends and beyond them, onto a neighbour,
        // far away, reflecting nothing and back.
        const struct {
            std::size_t crystal;
            double energy; // <= 0: reflects nothing
        } edits[] = {{20, 7707}, {0, 8010}, {39, 7400}, {39, 7415}, {5, 7925}, {12, 9000},
                     {12, 0},    {12, 7820}, {0, 0},    {0, 8000}, {30, 7550}};
        for (const auto& e : edits) {
            curves[e.crystal] = curveAt(e.energy, hopg);
            delivery.replace(e.crystal, curves[e.crystal]);
            const Physics::Delivery expected = fromScratch(curves);
            const Physics::Delivery& kept = delivery.delivery();
            const QByteArray what = QByteArray::number(e.crystal) + " at " + QByteArray::number(e.energy);
            QVERIFY2(kept.coverage.percent == expected.coverage.percent, what);
            QVERIFY2(kept.coverage.widestGap == expected.coverage.widestGap, what);
            QVERIFY2(std::fabs(kept.meanReflectivity - expected.meanReflectivity) < 1e-6,
                     what + ": " + CurveSupport::message(kept.meanReflectivity, expected.meanReflectivity));
        }
        QCOMPARE(delivery.wholeRowIntegrals(), 1);
    }

    void aRowOfManyPlatesKeepsItsFigures()
    {
        // 40 Ge(111) plates of 10 um whose windows all overlap: each change
        // integrates the row's span whole, on the plates' budget, and gives
        // what the whole row gives.
        const auto plateAt = [](double energy) -> std::optional<CrystalCurve> {
            return Physics::crystalCurve(CurveSupport::beamOf(Structure::Ge, 1, 1, 1, energy, 10), 0, 0,
                                         Polarisation::Sigma);
        };
        std::vector<std::optional<CrystalCurve>> curves;
        for (int i = 0; i < 40; ++i)
            curves.push_back(plateAt(11120 - 0.034 * i));
        Physics::RowDelivery delivery;
        delivery.setAll(curves);
        QCOMPARE_EQ(delivery.delivery().meanReflectivity, fromScratch(curves).meanReflectivity);
        for (const auto& [crystal, energy] : {std::pair<std::size_t, double>(3, 11110), {39, 11060}, {0, 11121}}) {
            curves[crystal] = plateAt(energy);
            delivery.replace(crystal, curves[crystal]);
            const Physics::Delivery expected = fromScratch(curves);
            QCOMPARE_EQ(delivery.delivery().coverage.percent, expected.coverage.percent);
            QCOMPARE_EQ(delivery.delivery().meanReflectivity, expected.meanReflectivity);
        }
        QCOMPARE(delivery.wholeRowIntegrals(), 4);
    }

    void aRowThatReflectsNothing()
    {
        Physics::RowDelivery delivery;
        delivery.setAll({std::nullopt, std::nullopt});
        QVERIFY(!delivery.delivery().available());
        delivery.replace(1, curveAt(8000, false));
        QVERIFY(delivery.delivery().available());
        QCOMPARE(delivery.delivery().coverage.percent, 100.0);
        QVERIFY(delivery.delivery().meanReflectivity > 0.5);
        delivery.replace(1, std::nullopt);
        QVERIFY(!delivery.delivery().available());
        QCOMPARE(delivery.delivery().meanReflectivity, 0.0);
        // An index beyond the row changes nothing.
        delivery.replace(7, curveAt(8000, false));
        QVERIFY(!delivery.delivery().available());
    }
};

KIRONDEL_MODEL_TEST_MAIN(TestRowDelivery)
#include "tst_rowdelivery.moc"
