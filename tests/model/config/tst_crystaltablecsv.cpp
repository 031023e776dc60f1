#include <QStringList>
#include <cmath>

#include "model/config/CrystalTableCsv.h"
#include "model/geometry/Points.h"
#include "model/optics/CrystalOptics.h"
#include "model/optics/LatticeFields.h"
#include "model/geometry/BraggLaw.h"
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
// what each crystal's rocking curve at its energy delivers appended as the
// last three: its FWHM in energy, its peak and its integrated reflectivity;
// empty cells where the crystal reflects nothing.
class TestCrystalTableCsv : public KirondelTest {
    Q_OBJECT
private Q_SLOTS:
    void init() { KirondelTest::failOnConnectWarnings(); }

    void theCurveIsInTheLastColumns()
    {
        const LatticeFields lattice = LatticeFields::initial(); // Si (1 1 1), d = 3.1356
        const Reflections::Reflection reflection = lattice.reflection();
        const CrystalOptics at8keV(braggAngle(8000, kD), 100, 0, 10);
        const CrystalOptics at12keV(braggAngle(12000, kD), 200, 10, 10);
        // -1 degree: an energy that cannot be reflected.
        const CrystalOptics unreflected(-1, 300, 20, 10);
        Points focus, image;
        focus.add(Point(1, 2));
        Physics::CurveSettings unpolarised;
        unpolarised.polarisation = Physics::Polarisation::Unpolarised;
        const QList<QStringList> rows = rowsOf(
            CrystalTableCsv::text({&at8keV, &at12keV, &unreflected}, kD, focus, image, &reflection, unpolarised));
        QCOMPARE(rows.size(), 6);
        QCOMPARE(rows[0], (QStringList{"kind", "number", "x", "y", "angle_deg", "energy_eV", "length", "beam_height",
                                       "beam_width", "front_x", "front_y", "rear_x", "rear_y", "bandwidth_eV",
                                       "peak_reflectivity", "integrated_reflectivity_urad"}));
        for (const QStringList& row : rows)
            QCOMPARE(row.size(), 16);

        for (int i = 0; i < 2; ++i) {
            const QStringList& row = rows[1 + i];
            const double energy = row[5].toDouble();
            const std::optional<Physics::CrystalCurve> c = reflection.curve(energy, unpolarised);
            QVERIFY(c);
            // Full precision: the text reads back as the very number.
            QCOMPARE(row[13], CrystalTableCsv::number(c->fwhm()));
            QCOMPARE_EQ(row[13].toDouble(), c->fwhm());
            QCOMPARE_EQ(row[14].toDouble(), c->peak());
            QCOMPARE_EQ(row[15].toDouble(), c->figures().integrated * 1e6);
        }
        // Si (1 1 1) at 8 keV, unpolarised: between the pi FWHM (cos 2 theta_B
        // = 0.88 of sigma's) and the sigma one of 1.135 eV.
        QVERIFY2(rows[1][13].toDouble() > 1.0 && rows[1][13].toDouble() < 1.135, qPrintable(rows[1][13]));
        // Both polarisations reach about 0.93 there; R_int is about 1.3 omega_D
        // for sigma (34 urad) and 0.88 of that for pi.
        QVERIFY2(rows[1][14].toDouble() > 0.9 && rows[1][14].toDouble() < 0.95, qPrintable(rows[1][14]));
        QVERIFY2(rows[1][15].toDouble() > 36 && rows[1][15].toDouble() < 46, qPrintable(rows[1][15]));
        // Not available: empty cells, as a CSV reader expects of a missing number.
        QCOMPARE(rows[3][0], QStringLiteral("crystal"));
        QCOMPARE(rows[4][0], QStringLiteral("focus"));
        QCOMPARE(rows[5][0], QStringLiteral("imaging"));
        for (int r = 3; r <= 5; ++r)
            QCOMPARE(rows[r].mid(13), (QStringList{QString(), QString(), QString()}));
    }

    void withoutAReflectionTheColumnsAreEmpty()
    {
        const CrystalOptics c(braggAngle(8000, kD), 100, 0, 10);
        Points focus, image;
        const QList<QStringList> withNone = rowsOf(CrystalTableCsv::text({&c}, kD, focus, image));
        const Reflections::Reflection unknown;
        const QList<QStringList> withUnknown = rowsOf(CrystalTableCsv::text({&c}, kD, focus, image, &unknown));
        QCOMPARE(withNone, withUnknown);
        QCOMPARE(withNone[1].size(), 16);
        QCOMPARE(withNone[1].mid(13), (QStringList{QString(), QString(), QString()}));
        // The other columns are as they always were.
        QCOMPARE(withNone[1][5], CrystalTableCsv::number(braggEnergy(c.surface.angleDeg, kD)));
    }
};

KIRONDEL_MODEL_TEST_MAIN(TestCrystalTableCsv)
#include "tst_crystaltablecsv.moc"
