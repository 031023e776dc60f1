#include <QComboBox>

#include "gui/app/Body.h"
#include "gui/optics/ACrystal.h"
#include "gui/optics/MCrystal.h"
#include "model/optics/Reflections.h"
#include "model/optics/Units.h"
#include "support/TestSupport.h"

using TestSupport::typeInto;

// Which reflections the preset crystals allow, the hint on the index fields,
// and the harmonics that each crystal's angle also lets through.
class TestReflections : public KirondelTest {
    Q_OBJECT
private:
    static void setIndices(MCrystal& panel, const QString& h, const QString& k, const QString& l)
    {
        typeInto(&panel, "IndexH", h);
        typeInto(&panel, "IndexK", k);
        typeInto(&panel, "IndexL", l);
    }

private Q_SLOTS:
    void hintOnTheIndexFields_data()
    {
        QTest::addColumn<int>("preset");
        QTest::addColumn<QString>("hkl");
        QTest::addColumn<bool>("hint");
        QTest::addColumn<QString>("reasonWord");
        QTest::newRow("Si 100") << 0 << "1 0 0" << true << "mixed";
        QTest::newRow("Si 200") << 0 << "2 0 0" << true << "4n + 2";
        QTest::newRow("Si 222") << 0 << "2 2 2" << true << "4n + 2";
        QTest::newRow("Si 420") << 0 << "4 2 0" << true << "4n + 2";
        QTest::newRow("Si 111") << 0 << "1 1 1" << false << "";
        QTest::newRow("Si 220") << 0 << "2 2 0" << false << "";
        QTest::newRow("Si 400") << 0 << "4 0 0" << false << "";
        QTest::newRow("Si 333") << 0 << "3 3 3" << false << "";
        QTest::newRow("Ge 200") << 1 << "2 0 0" << true << "4n + 2";
        QTest::newRow("diamond 311") << 2 << "3 1 1" << false << "";
        QTest::newRow("GaAs 200 is weak") << 3 << "2 0 0" << true << "Weak";
        QTest::newRow("GaAs 100 forbidden") << 3 << "1 0 0" << true << "mixed";
        QTest::newRow("InSb 111") << 5 << "1 1 1" << false << "";
        QTest::newRow("fractional indices are not judged") << 0 << "0.5 0 0" << false << "";
    }
    void hintOnTheIndexFields()
    {
        QFETCH(int, preset);
        QFETCH(QString, hkl);
        QFETCH(bool, hint);
        QFETCH(QString, reasonWord);
        MCrystal panel;
        panel.SelCrystal->setCurrentIndex(preset);
        const QStringList i = hkl.split(QLatin1Char(' '));
        setIndices(panel, i[0], i[1], i[2]);
        for (QLineEdit* field : {panel.IndexH, panel.IndexK, panel.IndexL}) {
            QCOMPARE(!field->styleSheet().isEmpty(), hint);
            QCOMPARE(!field->toolTip().isEmpty(), hint);
            if (hint)
                QVERIFY2(field->toolTip().contains(reasonWord), qPrintable(field->toolTip()));
        }
        // Nothing is blocked: the spacing is computed as before.
        QVERIFY(panel.Spacing->text() != QLatin1String("3.15"));
    }

    void aTypedLatticeConstantOfNoPresetGivesNoHint()
    {
        MCrystal panel;
        setIndices(panel, QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("0"));
        QVERIFY(!panel.IndexH->toolTip().isEmpty());
        typeInto(&panel, "LatticeC", QStringLiteral("5.5"));
        QVERIFY(panel.IndexH->toolTip().isEmpty());
        QVERIFY(panel.IndexH->styleSheet().isEmpty());
        QCOMPARE(panel.Spacing->text(), QStringLiteral("2.75"));
    }

    void presetsAfterSiliconAndGermanium()
    {
        MCrystal panel;
        const QStringList names{"Si", "Ge", "C", "GaAs", "InP", "InSb"};
        const QList<double> constants{5.431020511, 5.6579, 3.56712, 5.65325, 5.8687, 6.4794};
        for (int i = 0; i < names.size(); ++i) {
            QCOMPARE(panel.SelCrystal->itemText(i), names[i]);
            QCOMPARE(panel.SelCrystal->itemData(i).toDouble(), constants[i]);
        }
        panel.SelCrystal->setCurrentIndex(3);
        QCOMPARE(panel.LatticeC->text(), QStringLiteral("5.65325"));
    }

    void harmonicsOfAReflection_data()
    {
        QTest::addColumn<QString>("hkl");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("Si 111 at 8 keV")
            << "1 1 1" << QStringList{"24000.0 eV (3 3 3)", "32000.0 eV (4 4 4)", "40000.0 eV (5 5 5)"};
        QTest::newRow("Si 220 at 8 keV")
            << "2 2 0"
            << QStringList{"16000.0 eV (4 4 0)", "24000.0 eV (6 6 0)", "32000.0 eV (8 8 0)", "40000.0 eV (10 10 0)"};
    }
    void harmonicsOfAReflection()
    {
        QFETCH(QString, hkl);
        QFETCH(QStringList, expected);
        Body body;
        const QStringList i = hkl.split(QLatin1Char(' '));
        setIndices(*body.MC, i[0], i[1], i[2]);
        ACrystal* first = body.crystals.first();
        typeInto(first, "Energy", QStringLiteral("8000"));
        QCOMPARE(first->Energy->text(), QStringLiteral(" 8000.0000"));
        const QString tip = first->Energy->toolTip();
        const QStringList lines = tip.split(QLatin1Char('\n')).mid(1);
        QCOMPARE(lines, expected);
        QVERIFY(!tip.contains(QStringLiteral("(2 2 2)")));
    }

    void zincBlendeMarksWeakHarmonics()
    {
        Reflections::Indices hkl{1, 1, 1};
        const auto list = Reflections::harmonics(CrystalPresets::Structure::ZincBlende, hkl, 8000);
        QCOMPARE(list.size(), 4);
        QCOMPARE(list[0].order, 2);
        QVERIFY(list[0].weak);  // (2 2 2)
        QVERIFY(!list[1].weak); // (3 3 3)
        QCOMPARE(Reflections::strength(CrystalPresets::Structure::Diamond, {0, 0, 0}), Reflections::Strength::Forbidden);
        QCOMPARE(Reflections::strength(CrystalPresets::Structure::Diamond, {-2, 2, -4}), Reflections::Strength::Allowed);
    }
};

KIRONDEL_TEST_MAIN(TestReflections)
#include "tst_reflections.moc"
