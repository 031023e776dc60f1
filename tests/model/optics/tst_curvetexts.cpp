/*
 * Checks how typed texts become curve settings and how numbers become field texts. One text goes
 * into the mosaic, thickness and block fields together, and the settings read from them must agree
 * with the refusal messages and with the finite-number check. The figure tests then pin the limit
 * of twelve significant digits, first on bare numbers and then on a crystal row, whose stored text
 * must keep what the shown text drops. Each test builds its own objects, so no state passes
 * between them.
 */
#include "model/optics/CrystalRow.h"
#include "model/optics/CrystalSurface.h"
#include "model/optics/FieldFormat.h"
#include "model/optics/LatticeFields.h"
#include "support/TestSupport.h"

// A mosaic spread, thickness or block that is no finite number or is
// negative is used as 0, and says so; the text stays as it was typed or loaded.
class TestCurveTexts : public KirondelTest {
    Q_OBJECT
private Q_SLOTS:
    void badCurveSettingsAreRefused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("used");
        QTest::addColumn<QString>("said");
        // An empty last column means that the text is accepted, so all three refusals must then be
        // empty as well.
        QTest::newRow("0.4") << "0.4" << 0.4 << "";
        QTest::newRow("0") << "0" << 0.0 << "";
        QTest::newRow("nan") << "nan" << 0.0 << "“nan” is not a number";
        QTest::newRow("inf") << "inf" << 0.0 << "“inf” is not a number";
        QTest::newRow("-inf") << "-inf" << 0.0 << "“-inf” is not a number";
        // 1e999 lies beyond the largest double, about 1.8e308, so it is refused like inf instead
        // of being cut to the largest value.
        QTest::newRow("1e999") << "1e999" << 0.0 << "“1e999” is not a number";
        QTest::newRow("-0.4") << "-0.4" << 0.0 << "“-0.4” is negative";
        QTest::newRow("-1") << "-1" << 0.0 << "“-1” is negative";
    }
    void badCurveSettingsAreRefused()
    {
        QFETCH(QString, text);
        QFETCH(double, used);
        QFETCH(QString, said);
        LatticeFields f = LatticeFields::initial();
        f.mosaic = text;
        f.thickness = text;
        f.block = text;
        QCOMPARE(f.curveSettings().mosaicDeg, used);
        QCOMPARE(f.curveSettings().thicknessUm, used);
        QCOMPARE(f.curveSettings().blockUm, used);
        const QString mosaic = LatticeFields::mosaicRefusal(text);
        const QString thickness = LatticeFields::thicknessRefusal(text);
        const QString block = LatticeFields::blockRefusal(text);
        QCOMPARE(mosaic.isEmpty(), said.isEmpty());
        QCOMPARE(thickness.isEmpty(), said.isEmpty());
        QCOMPARE(block.isEmpty(), said.isEmpty());
        if (!said.isEmpty()) {
            // The message has to open with the typed text and the complaint, and also say what the
            // value 0 stands for, which differs from field to field.
            QVERIFY2(mosaic.startsWith(said) && mosaic.contains(QLatin1String("a perfect crystal")),
                     qPrintable(mosaic));
            QVERIFY2(thickness.startsWith(said) && thickness.contains(QLatin1String("a semi-infinite crystal")),
                     qPrintable(thickness));
            QVERIFY2(block.startsWith(said) && block.contains(QLatin1String("as thick as the crystal")),
                     qPrintable(block));
        }
        // A negative number is refused as a setting but still reads as finite: -0.4 gives true
        // here, while nan, inf and 1e999 give false.
        QCOMPARE(FieldFormat::readsAsFiniteNumber(text), !said.contains(QLatin1String("not a number")));
    }

    void figuresShowNoNanAndTwelveDigits_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        QTest::newRow("nan") << qQNaN() << 1 << "–";
        QTest::newRow("inf") << qInf() << 4 << "–";
        QTest::newRow("decimals kept") << 8000.5 << 1 << "8000.5";
        // Eleven digits stand before the point, so the limit of twelve leaves room for one of the
        // four decimals asked for: .25 becomes .3.
        QTest::newRow("decimals cut to twelve digits") << 12345678901.25 << 4 << "12345678901.3";
        QTest::newRow("beyond twelve digits") << -4.5e307 << 1 << "-4.5e+307";
    }
    void figuresShowNoNanAndTwelveDigits()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, text);
        QCOMPARE(FieldFormat::figure(value, decimals), text);
    }

    void aCrystalRowShowsTwelveDigitsAndKeepsAll()
    {
        // A crystal placed 1e20 Å out (from a huge start energy): the field
        // shows 12 significant digits, the file keeps the whole figure.
        CrystalRow row;
        row.textD = 3.13553;
        CrystalSurface::setLength(row.surface, 10);
        CrystalSurface::setAngle(row.surface, 30);
        CrystalSurface::setCentre(row.surface, 1e20, -2.5);
        QCOMPARE(row.text(CrystalRow::X), QStringLiteral("100000000000000000000.00000"));
        QCOMPARE(row.shownText(CrystalRow::X), QStringLiteral("      1e+20"));
        QCOMPARE(row.shownText(CrystalRow::Y), QStringLiteral("   -2.50000"));
        // A value that fits into twelve digits is shown exactly as it is stored, padding included;
        // X has 26 digits and so differs.
        QCOMPARE(row.shownText(CrystalRow::Y), row.text(CrystalRow::Y));
    }
};

KIRONDEL_MODEL_TEST_MAIN(TestCurveTexts)
#include "tst_curvetexts.moc"
