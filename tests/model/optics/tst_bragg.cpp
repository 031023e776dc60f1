#include <cmath>

#include "model/optics/Units.h"
#include "support/TestSupport.h"

// Bragg's law between energy and angle, for the spacing in force.
class TestBragg : public KirondelTest {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { units.setD(3.13553); }

    void angleOfEnergy_data()
    {
        QTest::addColumn<double>("energy");
        QTest::addColumn<QString>("angle");
        QTest::newRow("8 keV") << 8000.0 << "14.308084";
        QTest::newRow("just below the cut-off") << 1977.08 << "-1.000000";
        QTest::newRow("zero") << 0.0 << "-1.000000";
        QTest::newRow("negative") << -8000.0 << "-14.308084";
        QTest::newRow("negative below the cut-off") << -1000.0 << "-1.000000";
    }
    void angleOfEnergy()
    {
        QFETCH(double, energy);
        QFETCH(QString, angle);
        QCOMPARE(QString::asprintf("%.6f", braggAngle(energy)), angle);
    }

    void justAboveTheCutOffReflectsNearlyAlongTheSurfaceNormal()
    {
        const double a = braggAngle(1977.09);
        QVERIFY(a > 89);
        QVERIFY(a < 90);
        QCOMPARE(braggAngle(Optics::hc / (2 * units.d)), 90.0 / Optics::PI10 * Optics::PI);
    }

    void energyOfAngle_data()
    {
        QTest::addColumn<double>("angle");
        QTest::addColumn<QString>("energy");
        QTest::newRow("unrounded 8 keV angle") << braggAngleFor8keV() << "8000.0000";
        QTest::newRow("rounded 8 keV angle") << 14.308084 << "8000.0002";
        QTest::newRow("-1 degree") << -1.0 << "-113284.4296";
        QTest::newRow("zero") << 0.0 << "inf";
    }
    void energyOfAngle()
    {
        QFETCH(double, angle);
        QFETCH(QString, energy);
        QCOMPARE(QString::asprintf("%.4f", braggEnergy(angle)), energy);
    }

    void everyConversionReadsTheSpacingAfresh()
    {
        units.setD(1.04502); // Si (3 3 3)
        const double a = braggAngle(8000);
        QCOMPARE(QString::asprintf("%.6f", a), QString::asprintf("%.6f", std::asin(Optics::hc / 8000 / 2 / 1.04502) / Optics::PI10 * 180));
        QCOMPARE(QString::asprintf("%.4f", braggEnergy(a)), QStringLiteral("8000.0000"));
        units.setD(3.13553);
        QCOMPARE(QString::asprintf("%.6f", braggAngle(8000)), QStringLiteral("14.308084"));
    }

    void anInfiniteSpacingGivesTheAngleZero()
    {
        units.setD(INFINITY);
        QCOMPARE(braggAngle(8000), 0.0);
        units.setD(3.13553);
    }

    void aDefaultUnitsObjectHasTheReferenceSpacing()
    {
        Units u;
        QCOMPARE(u.d, 3.13553);
    }

private:
    static double braggAngleFor8keV()
    {
        units.setD(3.13553);
        return braggAngle(8000);
    }
};

KIRONDEL_TEST_MAIN(TestBragg)
#include "tst_bragg.moc"
