#include <QStringList>
#include <cmath>

#include "model/config/CrystalTableCsv.h"
#include "model/geometry/Points.h"
#include "model/optics/CrystalOptics.h"
#include "model/optics/LatticeFields.h"
#include "model/geometry/BraggLaw.h"
#include "support/TestSupport.h"

namespace {

// The records of an RFC 4180 text, as a spreadsheet program reads them:
// fields between commas, a quoted field taking commas, line breaks and
// doubled quotes; records end with CRLF.
QList<QStringList> rowsOf(const QString& csv)
{
    QList<QStringList> rows;
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < csv.size(); ++i) {
        const QChar c = csv[i];
        if (quoted) {
            if (c == QLatin1Char('"') && i + 1 < csv.size() && csv[i + 1] == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"') && field.isEmpty()) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            fields.append(field);
            field.clear();
        } else if (c == QLatin1Char('\r') && i + 1 < csv.size() && csv[i + 1] == QLatin1Char('\n')) {
            fields.append(field);
            rows.append(fields);
            fields.clear();
            field.clear();
            ++i;
        } else {
            field += c;
        }
    }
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
                                       "peak_reflectivity", "integrated_reflectivity_urad", "reflects", "crystal",
                                       "h", "k", "l", "polarisation", "mosaic_deg", "thickness_um"}));
        for (const QStringList& row : rows)
            QCOMPARE(row.size(), 24);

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
            QCOMPARE(rows[r].mid(13, 3), (QStringList{QString(), QString(), QString()}));
    }

    void withoutAReflectionTheColumnsAreEmpty()
    {
        const CrystalOptics c(braggAngle(8000, kD), 100, 0, 10);
        Points focus, image;
        const QList<QStringList> withNone = rowsOf(CrystalTableCsv::text({&c}, kD, focus, image));
        const Reflections::Reflection unknown;
        const QList<QStringList> withUnknown = rowsOf(CrystalTableCsv::text({&c}, kD, focus, image, &unknown));
        QCOMPARE(withNone, withUnknown);
        QCOMPARE(withNone[1].size(), 24);
        QCOMPARE(withNone[1].mid(13, 4), (QStringList{QString(), QString(), QString(), QStringLiteral("1")}));
        // The other columns are as they always were.
        QCOMPARE(withNone[1][5], CrystalTableCsv::number(braggEnergy(c.surface.angleDeg, kD)));
    }

    // A crystal whose angle reflects nothing says so in `reflects` and has
    // empty cells for what it would deliver; its energy is the number the
    // layout keeps for it (that of its placeholder angle), and its geometry
    // stays.
    void aCrystalWithNoBraggAngleReflectsNothing_data()
    {
        QTest::addColumn<double>("angle");
        QTest::newRow("-1 degree") << -1.0;
        QTest::newRow("-30 degrees") << -30.0;
        QTest::newRow("-90 degrees") << -90.0;
    }
    void aCrystalWithNoBraggAngleReflectsNothing()
    {
        QFETCH(double, angle);
        const Reflections::Reflection reflection = LatticeFields::initial().reflection();
        const CrystalOptics none(angle, 300, 20, 10);
        const CrystalOptics some(braggAngle(9000, kD), 100, 0, 10);
        Points focus, image;
        const QList<QStringList> rows =
            rowsOf(CrystalTableCsv::text({&some, &none}, kD, focus, image, &reflection));
        QCOMPARE(rows[1][16], QStringLiteral("1"));
        QVERIFY(!rows[1][13].isEmpty());
        QCOMPARE(rows[2][16], QStringLiteral("0"));
        QCOMPARE(rows[2].mid(13, 3), (QStringList{QString(), QString(), QString()}));
        // hc / (2 d sin(angle)), negative.
        const double layoutEnergy = Optics::hc / (2 * kD * std::sin(angle * M_PI / 180));
        QVERIFY2(std::fabs(rows[2][5].toDouble() / layoutEnergy - 1) < 1e-9, qPrintable(rows[2][5]));
        QCOMPARE(rows[2][4], CrystalTableCsv::number(angle));
        QCOMPARE(rows[2][2], CrystalTableCsv::number(none.centreX()));
    }

    // Every crystal row carries the setup it was worked out for, the curve
    // settings as numbers a spreadsheet reads; a name with a comma or a
    // quote is quoted, and the file reads back field for field.
    void everyRowCarriesTheSetup_data()
    {
        QTest::addColumn<QString>("crystal");
        QTest::addColumn<int>("polarisation");
        QTest::addColumn<QString>("named");
        QTest::newRow("graphite, pi") << "Graphite (HOPG)" << int(Physics::Polarisation::Pi) << "pi";
        QTest::newRow("a typed constant, sigma") << "Ge (a = 5,66)" << int(Physics::Polarisation::Sigma) << "sigma";
        QTest::newRow("a quote, unpolarised") << "Ge \"5.7\"" << int(Physics::Polarisation::Unpolarised)
                                              << "unpolarised";
    }
    void everyRowCarriesTheSetup()
    {
        QFETCH(QString, crystal);
        QFETCH(int, polarisation);
        QFETCH(QString, named);
        const CrystalOptics a(braggAngle(8000, kD), 100, 0, 10);
        const CrystalOptics b(braggAngle(8100, kD), 100, 4, 10);
        Points focus, image;
        Physics::CurveSettings settings;
        settings.polarisation = Physics::Polarisation(polarisation);
        settings.mosaicDeg = 0.4;
        settings.thicknessUm = 1000;
        const CrystalTableCsv::Setup setup{crystal, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("2")};
        const QString csv = CrystalTableCsv::text({&a, &b}, kD, focus, image, nullptr, settings, setup);
        const QList<QStringList> rows = rowsOf(csv);
        QCOMPARE(rows.size(), 5);
        for (int r = 1; r <= 2; ++r)
            QCOMPARE(rows[r].mid(17), (QStringList{crystal, "0", "0", "2", named, "0.4", "1000"}));
        QCOMPARE(csv.contains(QLatin1Char('"')), crystal.contains(QLatin1Char(',')) || crystal.contains(QLatin1Char('"')));
        for (const QStringList& row : rows)
            QCOMPARE(row.size(), 24);
    }
};

KIRONDEL_MODEL_TEST_MAIN(TestCrystalTableCsv)
#include "tst_crystaltablecsv.moc"
