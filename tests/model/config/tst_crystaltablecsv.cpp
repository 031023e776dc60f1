#include <QStringList>
#include <cmath>

#include "model/config/CrystalTableCsv.h"
#include "model/geometry/Points.h"
#include "model/optics/CrystalOptics.h"
#include "model/optics/LatticeFields.h"
#include "model/optics/Units.h"
#include "support/TestSupport.h"

namespace {

QList<QStringList> rowsOf(const QString& csv)
{
    QList<QStringList> rows;
    for (const QString& line : csv.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        rows.append(line.split(QLatin1Char(',')));
    return rows;
}

}

// The spacing of Si (1 1 1), with which the crystals' energies convert.
constexpr double kD = 3.1356;

// The crystal table as CSV: the columns it always had, in their order, and
// the bandwidth of each crystal's reflection at its energy appended as the
// last one; an empty cell where the bandwidth is not available.
class TestCrystalTableCsv : public KirondelTest {
    Q_OBJECT
private Q_SLOTS:
    void init() { KirondelTest::failOnConnectWarnings(); }

    void theBandwidthIsTheLastColumn()
    {
        const LatticeFields lattice = LatticeFields::initial(); // Si (1 1 1), d = 3.1356
        const Reflections::Reflection reflection = lattice.reflection();
        const CrystalOptics at8keV(braggAngle(8000, kD), 100, 0, 10);
        const CrystalOptics at12keV(braggAngle(12000, kD), 200, 10, 10);
        // -1 degree: an energy that cannot be reflected.
        const CrystalOptics unreflected(-1, 300, 20, 10);
        Points focus, image;
        focus.add(Point(1, 2));
        const QList<QStringList> rows =
            rowsOf(CrystalTableCsv::text({&at8keV, &at12keV, &unreflected}, kD, focus, image, &reflection));
        QCOMPARE(rows.size(), 6);
        QCOMPARE(rows[0], (QStringList{"kind", "number", "x", "y", "angle_deg", "energy_eV", "length", "beam_height",
                                       "beam_width", "front_x", "front_y", "rear_x", "rear_y", "bandwidth_eV"}));
        for (const QStringList& row : rows)
            QCOMPARE(row.size(), 14);

        for (int i = 0; i < 2; ++i) {
            const QStringList& row = rows[1 + i];
            const double energy = row[5].toDouble();
            const Physics::Figures f = reflection.figures(energy);
            QVERIFY(f.available());
            // Full precision: the text reads back as the very number.
            QCOMPARE(row[13], CrystalTableCsv::number(f.bandwidth));
            QCOMPARE_EQ(row[13].toDouble(), f.bandwidth);
        }
        // Si (1 1 1) at 8 keV passes about 1.06 eV, at 12 keV about 1.58 eV.
        QVERIFY(std::fabs(rows[1][13].toDouble() - 1.064) < 0.01);
        QVERIFY(std::fabs(rows[2][13].toDouble() - 1.58) < 0.02);
        // Not available: an empty cell, as a CSV reader expects of a missing number.
        QCOMPARE(rows[3][0], QStringLiteral("crystal"));
        QCOMPARE(rows[3][13], QString());
        QCOMPARE(rows[4][0], QStringLiteral("focus"));
        QCOMPARE(rows[4][13], QString());
        QCOMPARE(rows[5][0], QStringLiteral("imaging"));
        QCOMPARE(rows[5][13], QString());
    }

    void withoutAReflectionTheColumnIsEmpty()
    {
        const CrystalOptics c(braggAngle(8000, kD), 100, 0, 10);
        Points focus, image;
        const QList<QStringList> withNone = rowsOf(CrystalTableCsv::text({&c}, kD, focus, image));
        const Reflections::Reflection unknown;
        const QList<QStringList> withUnknown = rowsOf(CrystalTableCsv::text({&c}, kD, focus, image, &unknown));
        QCOMPARE(withNone, withUnknown);
        QCOMPARE(withNone[1].size(), 14);
        QCOMPARE(withNone[1][13], QString());
        // The other columns are as they always were.
        QCOMPARE(withNone[1][5], CrystalTableCsv::number(braggEnergy(c.surface.angleDeg, kD)));
    }
};

KIRONDEL_MODEL_TEST_MAIN(TestCrystalTableCsv)
#include "tst_crystaltablecsv.moc"
