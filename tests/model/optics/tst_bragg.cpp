#include <QMetaObject>
#include <cmath>
#include <limits>

#include "model/geometry/BraggLaw.h"
#include "support/TestSupport.h"

namespace {

// Every significant digit of a double: equal texts are equal numbers.
QString digits17(double v)
{
    return QString::number(v, 'g', 17);
}

enum Conversion { AngleOfEnergy, EnergyOfAngle };

constexpr double kRefD = 3.13553;

}

Q_DECLARE_METATYPE(Conversion)

// Bragg's law between energy and angle: lambda = hc / E = 2 d sin(theta),
// with hc = 12398.424360387684 eV Angstrom and pi to ten decimals inside the
// two conversions. The results are compared to the last bit, because the
// saved layouts carry the angles to six decimals and the energies to four:
// a slightly different constant moves the figures of a whole arrangement.
class TestBragg : public KirondelTest {
    Q_OBJECT
private Q_SLOTS:
    void conversions_data();
    void conversions();
    void theCutOffIsAStrictBound_data();
    void theCutOffIsAStrictBound();
    void everyConversionTakesItsSpacing();
};

void TestBragg::conversions_data()
{
    QTest::addColumn<Conversion>("conversion");
    QTest::addColumn<double>("input");
    QTest::addColumn<double>("d");
    QTest::addColumn<QString>("exact");
    QTest::addColumn<QString>("shown"); // as the crystal row shows it

    const double angleFor8keV = 14.308084449070329;
    // Energies to angles ("%11.6f" in the row).
    QTest::newRow("8 keV") << AngleOfEnergy << 8000.0 << kRefD << "14.308084449070329" << "  14.308084";
    QTest::newRow("-8 keV gives the negative angle")
        << AngleOfEnergy << -8000.0 << kRefD << "-14.308084449070329" << " -14.308084";
    QTest::newRow("just above the cut-off") << AngleOfEnergy << 1977.09 << kRefD << "89.883442530135198" << "  89.883443";
    QTest::newRow("just below the cut-off: -1") << AngleOfEnergy << 1977.08 << kRefD << "-1" << "  -1.000000";
    QTest::newRow("zero energy: -1") << AngleOfEnergy << 0.0 << kRefD << "-1" << "  -1.000000";
    QTest::newRow("-1 keV, below minus the cut-off: -1") << AngleOfEnergy << -1000.0 << kRefD << "-1" << "  -1.000000";
    QTest::newRow("8 keV through Si (3 3 3)") << AngleOfEnergy << 8000.0 << 1.04502 << "47.860918148120376" << "  47.860918";
    QTest::newRow("12 keV through Si (1 1 1)") << AngleOfEnergy << 12000.0 << 3.1356 << "9.4829139827391078" << "   9.482914";
    QTest::newRow("zero spacing: -1") << AngleOfEnergy << 8000.0 << 0.0 << "-1" << "  -1.000000";
    QTest::newRow("infinite spacing: flat") << AngleOfEnergy << 8000.0 << qInf() << "0" << "   0.000000";

    // Angles to energies ("%10.4f" in the row).
    QTest::newRow("the unrounded 8 keV angle") << EnergyOfAngle << angleFor8keV << kRefD << "8000" << " 8000.0000";
    QTest::newRow("the rounded 8 keV angle") << EnergyOfAngle << 14.308084 << kRefD << "8000.000245844999" << " 8000.0002";
    QTest::newRow("-1 degree") << EnergyOfAngle << -1.0 << kRefD << "-113284.42963693431" << "-113284.4296";
    QTest::newRow("20 degrees") << EnergyOfAngle << 20.0 << kRefD << "5780.6124803437397" << " 5780.6125";
    QTest::newRow("45 degrees") << EnergyOfAngle << 45.0 << kRefD << "2796.0217065234324" << " 2796.0217";
    // sin(90 / 180 * PI10) is not quite 1: the cut-off to the last digits.
    QTest::newRow("90 degrees: the cut-off") << EnergyOfAngle << 90.0 << kRefD << "1977.0859089831199" << " 1977.0859";
    QTest::newRow("Si (3 3 3) back to 8 keV") << EnergyOfAngle << 47.860918148120376 << 1.04502 << "8000" << " 8000.0000";
    QTest::newRow("flat: infinite energy") << EnergyOfAngle << 0.0 << kRefD << "inf" << "       inf";
}

void TestBragg::conversions()
{
    QFETCH(Conversion, conversion);
    QFETCH(double, input);
    QFETCH(double, d);
    QFETCH(QString, exact);
    QFETCH(QString, shown);
    const char* format = conversion == AngleOfEnergy ? "%11.6f" : "%10.4f";
    const auto withSpacing = [&](double v) {
        return conversion == AngleOfEnergy ? braggAngle(v, d) : braggEnergy(v, d);
    };
    const double result = withSpacing(input);
    QCOMPARE(digits17(result), exact);
    QCOMPARE(QString::asprintf(format, result), shown);
}

void TestBragg::theCutOffIsAStrictBound_data()
{
    QTest::addColumn<double>("energy");
    QTest::addColumn<QString>("angle");
    // With d = 0.5 the quotient hc / E / (2 d) is exactly 1 at E = hc: the arc
    // sine still applies there (asin(1) / PI10 * 180 lies a little above 90).
    QTest::newRow("x = 1") << Optics::hc << "90.000000002572378";
    QTest::newRow("x = -1") << -Optics::hc << "-90.000000002572378";
    QTest::newRow("x just above 1") << std::nextafter(Optics::hc, 0.0) << "-1";
    QTest::newRow("x just below -1") << std::nextafter(-Optics::hc, 0.0) << "-1";
}

void TestBragg::theCutOffIsAStrictBound()
{
    QFETCH(double, energy);
    QFETCH(QString, angle);
    QCOMPARE(digits17(braggAngle(energy, 0.5)), angle);
}

void TestBragg::everyConversionTakesItsSpacing()
{
    // One conversion after another, each with its own spacing: nothing of
    // the one before stays.
    QCOMPARE(digits17(braggAngle(8000, 1.04502)), QStringLiteral("47.860918148120376")); // Si (3 3 3)
    QCOMPARE(digits17(braggAngle(8000, kRefD)), QStringLiteral("14.308084449070329"));
    QCOMPARE(digits17(braggEnergy(braggAngle(8000, kRefD), kRefD)), QStringLiteral("8000"));
    QCOMPARE(digits17(braggAngle(8000, 1.04502)), QStringLiteral("47.860918148120376"));
}

KIRONDEL_MODEL_TEST_MAIN(TestBragg)
#include "tst_bragg.moc"
