/*
 * Checks how typed texts turn into layout numbers, without any window. The table-driven tests put
 * a text into a ParamFields, call params() and compare one resulting number; the Field enum ties
 * the text written to the number read back. The remaining tests fill the fields by hand to check
 * that none are swapped and that the angle counts only while rotateAll is on.
 */
#include <climits>
#include <cmath>

#include "model/arrangement/ParamFields.h"
#include "support/TestSupport.h"

namespace {

// fieldOf and valueOf must map an enumerator to the matching text and number, so a new one needs a
// case in both.
enum Field { StartE, DE, DX, DY, Length, RotateAllDeg };

QString* fieldOf(ParamFields& f, Field field)
{
    switch (field) {
    case StartE: return &f.startE;
    case DE: return &f.dE;
    case DX: return &f.dX;
    case DY: return &f.dY;
    case Length: return &f.length;
    case RotateAllDeg: return &f.rotateAllDeg;
    }
    return nullptr;
}

double valueOf(const ArrangementParams& p, Field field)
{
    switch (field) {
    case StartE: return p.startEnergy;
    case DE: return p.deltaEnergy;
    case DX: return p.deltaX;
    case DY: return p.deltaY;
    case Length: return p.length;
    case RotateAllDeg: return p.rotateDeg;
    }
    // Not-a-number makes an unmapped field fail against any ordinary expected value, where 0 would
    // pass the rows for unreadable text.
    return qQNaN();
}

// Equal numbers, where not-a-number equals itself.
bool sameNumber(double a, double b)
{
    // Infinities already compare equal with ==, so only not-a-number needs the second half.
    return a == b || (std::isnan(a) && std::isnan(b));
}

}

// Lets a test data column hold a Field. The macro specialises a Qt template, so it has to stand
// outside any namespace.
Q_DECLARE_METATYPE(Field)

// The parameters panel's texts become the numbers of a layout only when it is
// built: numbers leniently (blanks around allowed, unreadable text is 0), the
// count as a base-10 integer that fits in 32 bits, 0 otherwise.
class TestParamFields : public KirondelTest {
    Q_OBJECT
private Q_SLOTS:
    void numbers_data();
    void numbers();
    void count_data();
    void count();
    void eachTextGoesToItsOwnNumber();
    void rotationOnlyWhenChecked();
};

void TestParamFields::numbers_data()
{
    QTest::addColumn<Field>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("start energy") << StartE << "8000" << 8000.0;
    QTest::newRow("blanks around") << StartE << "  8000.5 " << 8000.5;
    QTest::newRow("exponent") << StartE << "8e3" << 8000.0;
    // The whole text has to parse: a readable start such as the 8 here is not kept.
    QTest::newRow("unreadable is 0") << StartE << "8 keV" << 0.0;
    QTest::newRow("empty is 0") << StartE << "" << 0.0;
    QTest::newRow("a decimal comma is unreadable") << StartE << "8000,5" << 0.0;
    QTest::newRow("negative step") << DE << "-15" << -15.0;
    QTest::newRow("infinite step") << DE << "inf" << qInf();
    QTest::newRow("dX") << DX << "0.25" << 0.25;
    QTest::newRow("dY") << DY << "-3" << -3.0;
    QTest::newRow("not a number") << DY << "nan" << qQNaN();
    QTest::newRow("length") << Length << "1e308" << 1e308;
}

void TestParamFields::numbers()
{
    QFETCH(Field, field);
    QFETCH(QString, text);
    QFETCH(double, value);
    ParamFields f;
    // With rotateAll off the angle comes out as 0 whatever its text, so a RotateAllDeg row would
    // depend on this.
    f.rotateAll = true;
    *fieldOf(f, field) = text;
    const double got = valueOf(f.params(3.13553), field);
    // Seventeen significant digits tell any two different doubles apart in the failure message.
    QVERIFY2(sameNumber(got, value), qPrintable(QString::number(got, 'g', 17)));
}

void TestParamFields::count_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    QTest::newRow("10") << "10" << 10;
    QTest::newRow("blanks around") << " 5 " << 5;
    QTest::newRow("plus sign") << "+7" << 7;
    QTest::newRow("negative") << "-4" << -4;
    // Read as octal, this would give 8.
    QTest::newRow("leading zeros are decimal") << "010" << 10;
    QTest::newRow("largest 32-bit") << "2147483647" << INT_MAX;
    QTest::newRow("smallest 32-bit") << "-2147483648" << INT_MIN;
    // One above INT_MAX gives 0; it neither wraps to INT_MIN nor stops at INT_MAX.
    QTest::newRow("beyond 32 bits") << "2147483648" << 0;
    QTest::newRow("far beyond") << "99999999999" << 0;
    QTest::newRow("fractional") << "4.5" << 0;
    // The same notation is accepted for the energy, where 8e3 gives 8000, but not for a count.
    QTest::newRow("exponent") << "1e3" << 0;
    QTest::newRow("hexadecimal") << "0x10" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("unreadable") << "abc" << 0;
}

void TestParamFields::count()
{
    QFETCH(QString, text);
    QFETCH(int, count);
    QCOMPARE(ParamFields::count(text), count);
    ParamFields f;
    f.num = text;
    // The count is checked through params() too, so that both routes agree on the same text.
    QCOMPARE(f.params(3.13553).count, count);
}

void TestParamFields::eachTextGoesToItsOwnNumber()
{
    // The values all differ, so two swapped fields cannot cancel out.
    ParamFields f;
    f.type = 6;
    f.startE = QStringLiteral("1");
    f.dE = QStringLiteral("2");
    f.num = QStringLiteral("3");
    f.dX = QStringLiteral("4");
    f.dY = QStringLiteral("5");
    f.length = QStringLiteral("6");
    f.rotateAll = true;
    f.rotateAllDeg = QStringLiteral("7");
    const ArrangementParams p = f.params(8.5);
    QCOMPARE(p.type, 6);
    QCOMPARE_EQ(p.startEnergy, 1.0);
    QCOMPARE_EQ(p.deltaEnergy, 2.0);
    QCOMPARE(p.count, 3);
    QCOMPARE_EQ(p.deltaX, 4.0);
    QCOMPARE_EQ(p.deltaY, 5.0);
    QCOMPARE_EQ(p.length, 6.0);
    QVERIFY(p.rotate);
    QCOMPARE_EQ(p.rotateDeg, 7.0);
    QCOMPARE_EQ(p.d, 8.5);
}

void TestParamFields::rotationOnlyWhenChecked()
{
    // An angle typed while Rotate All is off is not part of the layout, so
    // that two layouts that differ only in it are the same layout.
    ParamFields f;
    f.rotateAllDeg = QStringLiteral("90");
    ArrangementParams off = f.params(3.13553);
    QVERIFY(!off.rotate);
    QCOMPARE_EQ(off.rotateDeg, 0.0);
    f.rotateAllDeg = QStringLiteral("45");
    // 90 and 45 both come out as 0 while rotation is off, so the two results compare equal.
    QVERIFY(f.params(3.13553) == off);
    f.rotateAll = true;
    const ArrangementParams on = f.params(3.13553);
    QVERIFY(on.rotate);
    QCOMPARE_EQ(on.rotateDeg, 45.0);
    QVERIFY(on != off);
}

KIRONDEL_MODEL_TEST_MAIN(TestParamFields)
#include "tst_paramfields.moc"
