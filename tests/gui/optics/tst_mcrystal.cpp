#include <QComboBox>
#include <QSignalSpy>

#include "gui/optics/MCrystal.h"
#include "support/GuiSupport.h"

using GuiSupport::fieldText;
using GuiSupport::typeInto;

// The lattice panel: preset crystals, Miller indices and the spacing they give.
class TestMCrystal : public KirondelTest {
    Q_OBJECT
private Q_SLOTS:
    void startsWithSiliconOneOneOne()
    {
        MCrystal panel;
        QCOMPARE(panel.SelCrystal->currentText(), QStringLiteral("Si"));
        QCOMPARE(fieldText(&panel, "LatticeC"), QStringLiteral("5.43102"));
        QCOMPARE(fieldText(&panel, "IndexH"), QStringLiteral("1"));
        QCOMPARE(fieldText(&panel, "IndexK"), QStringLiteral("1"));
        QCOMPARE(fieldText(&panel, "IndexL"), QStringLiteral("1"));
        QCOMPARE(fieldText(&panel, "Spacing"), QStringLiteral("3.1356"));
    }

    void spacingOfPresetAndIndices_data()
    {
        QTest::addColumn<int>("preset");
        QTest::addColumn<QString>("h");
        QTest::addColumn<QString>("k");
        QTest::addColumn<QString>("l");
        QTest::addColumn<QString>("lattice");
        QTest::addColumn<QString>("spacing");
        QTest::newRow("Si 111") << 0 << "1" << "1" << "1" << "5.43102" << "3.1356";
        QTest::newRow("Si 333") << 0 << "3" << "3" << "3" << "5.43102" << "1.0452";
        QTest::newRow("Si 220") << 0 << "2" << "2" << "0" << "5.43102" << "1.92016";
        QTest::newRow("Si 400") << 0 << "4" << "0" << "0" << "5.43102" << "1.35776";
        QTest::newRow("Ge 111") << 1 << "1" << "1" << "1" << "5.6579" << "3.26659";
        QTest::newRow("Ge 333") << 1 << "3" << "3" << "3" << "5.6579" << "1.08886";
        QTest::newRow("Ge 220") << 1 << "2" << "2" << "0" << "5.6579" << "2.00037";
        QTest::newRow("fractional index") << 0 << "0.5" << "0" << "0" << "5.43102" << "10.862";
        QTest::newRow("unreadable indices") << 0 << "abc" << "0" << "0" << "5.43102" << "–";
    }
    void spacingOfPresetAndIndices()
    {
        QFETCH(int, preset);
        QFETCH(QString, h);
        QFETCH(QString, k);
        QFETCH(QString, l);
        QFETCH(QString, lattice);
        QFETCH(QString, spacing);
        MCrystal panel;
        panel.SelCrystal->setCurrentIndex(preset);
        typeInto(&panel, "IndexH", h);
        typeInto(&panel, "IndexK", k);
        typeInto(&panel, "IndexL", l);
        QCOMPARE(fieldText(&panel, "LatticeC"), lattice);
        QCOMPARE(fieldText(&panel, "Spacing"), spacing);
        // The field shows "–" where the spacing is infinite, which stays in force.
        QCOMPARE(panel.spacing(), spacing == QStringLiteral("–") ? qInf() : spacing.toDouble());
    }

    void aTypedLatticeConstantGivesItsOwnSpacing()
    {
        MCrystal panel;
        typeInto(&panel, "LatticeC", QStringLiteral("4"));
        QCOMPARE(fieldText(&panel, "Spacing"), QString::number(4 / std::sqrt(3.0), 'g', 6));
        // A preset selected afterwards writes its own constant first.
        panel.SelCrystal->setCurrentIndex(1);
        QCOMPARE(fieldText(&panel, "LatticeC"), QStringLiteral("5.6579"));
        QCOMPARE(fieldText(&panel, "Spacing"), QStringLiteral("3.26659"));
    }

    void everyRecomputationAnnouncesItself()
    {
        MCrystal panel;
        QSignalSpy spy(&panel, SIGNAL(newValue()));
        typeInto(&panel, "IndexH", QStringLiteral("2"));
        QCOMPARE(spy.count(), 1);
        panel.SelCrystal->setCurrentIndex(1);
        QCOMPARE(spy.count(), 2);
        panel.SelCrystal->setCurrentIndex(1); // already selected: nothing
        QCOMPARE(spy.count(), 2);
        QCOMPARE(fieldText(&panel, "Spacing"), QStringLiteral("2.30983"));
        // The spacing is derived: it takes no typing.
        QVERIFY(panel.Spacing->isReadOnly());
        QCOMPARE(panel.Spacing->focusPolicy(), Qt::ClickFocus);
        typeInto(&panel, "Spacing", QStringLiteral("9"));
        QCOMPARE(spy.count(), 2);
        QCOMPARE(fieldText(&panel, "Spacing"), QStringLiteral("2.30983"));
        // A field typed as it stands computes nothing anew.
        typeInto(&panel, "IndexL", QStringLiteral("1"));
        typeInto(&panel, "IndexH", QStringLiteral("2"));
        QCOMPARE(spy.count(), 2);
        typeInto(&panel, "IndexH", QStringLiteral("1"));
        QCOMPARE(spy.count(), 3);
        QCOMPARE(fieldText(&panel, "Spacing"), QStringLiteral("3.26659"));
    }

    void presetsCarryTheirLatticeConstants()
    {
        MCrystal panel;
        QCOMPARE(panel.SelCrystal->count(), CrystalPresets::all().size());
        QVERIFY(panel.SelCrystal->count() >= 20);
        QCOMPARE(panel.SelCrystal->itemText(0), QStringLiteral("Si"));
        QCOMPARE(panel.SelCrystal->itemText(1), QStringLiteral("Ge"));
        QCOMPARE(panel.SelCrystal->itemData(0).toDouble(), 5.431020511);
        QCOMPARE(panel.SelCrystal->itemData(1).toDouble(), 5.6579);
    }
};

KIRONDEL_GUI_TEST_MAIN(TestMCrystal)
#include "tst_mcrystal.moc"
