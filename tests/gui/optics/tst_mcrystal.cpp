/*
 * Drives the lattice panel as a user would, typing into named fields and picking presets, then
 * reads back the displayed texts, the panel's values and its signals. A preset fills in the
 * lattice constant and the indices, from which the spacing follows and is announced through
 * newValue(). The curve settings go out separately through curvesChanged(), together with the
 * settings and a text naming the edit. The tests build a panel of their own, so nothing typed in
 * one carries over to another.
 */
#include <QComboBox>
#include <QSignalSpy>

#include "gui/optics/FieldColour.h"
#include "gui/optics/MCrystal.h"
#include "support/GuiSupport.h"

using GuiSupport::fieldText;
using GuiSupport::typeInto;

// The lattice panel: preset crystals, Miller indices and the spacing they give.
class TestMCrystal : public KirondelTest {
    Q_OBJECT
private Q_SLOTS:
    // The spacing is the lattice constant over sqrt(h² + k² + l²): 5.43102 / sqrt(3) = 3.13560.
    // Six significant digits without trailing zeros leave "3.1356".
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

    // The expected texts follow a / sqrt(h² + k² + l²) in six significant digits. For Si 220 that
    // is 5.43102 / sqrt(8) = 1.92016.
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
        // Indices need not be whole numbers: 5.43102 / 0.5 = 10.86204, shown as 10.862.
        QTest::newRow("fractional index") << 0 << "0.5" << "0" << "0" << "5.43102" << "10.862";
        // "abc" counts as 0, so all three indices are 0 and the division by zero makes the spacing
        // infinite.
        QTest::newRow("unreadable indices") << 0 << "abc" << "0" << "0" << "5.43102" << "–";
    }
    // The value from spacing() is compared with the number read back from the expected text, so
    // the spacing in force is the rounded one on display. The unrounded quotient for Si 111, about
    // 3.135601, would differ from 3.1356 by far more than QCOMPARE tolerates for doubles.
    void spacingOfPresetAndIndices()
    {
        QFETCH(int, preset);
        QFETCH(QString, h);
        QFETCH(QString, k);
        QFETCH(QString, l);
        QFETCH(QString, lattice);
        QFETCH(QString, spacing);
        MCrystal panel;
        // The preset has to come before the indices, because changing to another preset writes
        // that preset's own reflection over whatever was typed.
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
        // With the indices still at 111 the expected text is 4 / 1.73205 = "2.3094", built with
        // the same six-digit format as the field.
        QCOMPARE(fieldText(&panel, "Spacing"), QString::number(4 / std::sqrt(3.0), 'g', 6));
        // A preset selected afterwards writes its own constant first.
        panel.SelCrystal->setCurrentIndex(1);
        QCOMPARE(fieldText(&panel, "LatticeC"), QStringLiteral("5.6579"));
        QCOMPARE(fieldText(&panel, "Spacing"), QStringLiteral("3.26659"));
    }

    void everyRecomputationAnnouncesItself()
    {
        MCrystal panel;
        QSignalSpy spy(&panel, &MCrystal::newValue);
        typeInto(&panel, "IndexH", QStringLiteral("2"));
        QCOMPARE(spy.count(), 1);
        // Ge comes with its own reflection, 111.
        panel.SelCrystal->setCurrentIndex(1);
        // The preset replaces the constant and the indices together, yet the count rises by just
        // one: the panel announces the finished result, not each field it writes.
        QCOMPARE(spy.count(), 2);
        panel.SelCrystal->setCurrentIndex(1); // already selected: nothing
        QCOMPARE(spy.count(), 2);
        QCOMPARE(fieldText(&panel, "IndexH"), QStringLiteral("1"));
        QCOMPARE(fieldText(&panel, "Spacing"), QStringLiteral("3.26659"));
        // The signal carries the lattice it announces.
        QCOMPARE(spy.last().at(0).value<LatticeFields>().spacing, QStringLiteral("3.26659"));
        // The spacing is derived: it takes no typing.
        QVERIFY(panel.Spacing->isReadOnly());
        // ClickFocus lets the mouse reach the field while Tab passes it by.
        QCOMPARE(panel.Spacing->focusPolicy(), Qt::ClickFocus);
        typeInto(&panel, "Spacing", QStringLiteral("9"));
        QCOMPARE(spy.count(), 2);
        QCOMPARE(fieldText(&panel, "Spacing"), QStringLiteral("3.26659"));
        // A field typed as it stands computes nothing anew.
        typeInto(&panel, "IndexL", QStringLiteral("1"));
        typeInto(&panel, "IndexH", QStringLiteral("1"));
        QCOMPARE(spy.count(), 2);
        typeInto(&panel, "IndexH", QStringLiteral("2"));
        QCOMPARE(spy.count(), 3);
        // Ge with indices 2, 1, 1 gives 5.6579 / sqrt(6) = 2.30983.
        QCOMPARE(fieldText(&panel, "Spacing"), QStringLiteral("2.30983"));
    }

    void presetsCarryTheirLatticeConstants()
    {
        MCrystal panel;
        QCOMPARE(panel.SelCrystal->count(), CrystalPresets::all().size());
        QVERIFY(panel.SelCrystal->count() >= 20);
        // Other tests select presets by position, 0 for Si and 1 for Ge, so reordering the list
        // breaks them.
        QCOMPARE(panel.SelCrystal->itemText(0), QStringLiteral("Si"));
        QCOMPARE(panel.SelCrystal->itemText(1), QStringLiteral("Ge"));
        // The item data keeps the constant in full, while the field shows it as 5.43102.
        QCOMPARE(panel.SelCrystal->itemData(0).toDouble(), 5.431020511);
        QCOMPARE(panel.SelCrystal->itemData(1).toDouble(), 5.6579);
    }

    // The curve settings announce themselves apart from the lattice: the
    // crystals stay, so no newValue(); typed as they stand, nothing.
    void theCurveSettingsAnnounceThemselves()
    {
        // Both signals are watched from the start, so an edit announced through the wrong one
        // shows up in the counts.
        MCrystal panel;
        QSignalSpy lattice(&panel, &MCrystal::newValue);
        QSignalSpy curves(&panel, &MCrystal::curvesChanged);
        typeInto(&panel, "Mosaic", QStringLiteral("0.25"));
        QCOMPARE(curves.count(), 1);
        QCOMPARE(curves.last().at(1).toString(), QStringLiteral("Edit Mosaic"));
        // The signal carries the settings: nobody reads them back out of the panel.
        QCOMPARE(curves.last().at(0).value<Physics::CurveSettings>().mosaicDeg, 0.25);
        typeInto(&panel, "Mosaic", QStringLiteral("0.25"));
        QCOMPARE(curves.count(), 1);
        typeInto(&panel, "Thickness", QStringLiteral("500"));
        QCOMPARE(curves.last().at(1).toString(), QStringLiteral("Edit Thickness"));
        QCOMPARE(curves.last().at(0).value<Physics::CurveSettings>().thicknessUm, 500.0);
        typeInto(&panel, "Block", QStringLiteral("0.5"));
        QCOMPARE(curves.last().at(1).toString(), QStringLiteral("Edit Block"));
        QCOMPARE(curves.last().at(0).value<Physics::CurveSettings>().blockUm, 0.5);
        panel.Polarisation->setCurrentIndex(2);
        // Mosaic, Thickness, Block and now the polarisation make four; the repeated 0.25 added
        // none.
        QCOMPARE(curves.count(), 4);
        QCOMPARE(curves.last().at(1).toString(), QStringLiteral("Edit Polarisation"));
        QCOMPARE(curves.last().at(0).value<Physics::CurveSettings>().polarisation, Physics::Polarisation::Unpolarised);
        QCOMPARE(lattice.count(), 0);
        // A text that is no number turns red and counts as 0.
        typeInto(&panel, "Thickness", QStringLiteral("thick"));
        QCOMPARE(FieldColour::background(panel.Thickness), FieldColour::unreadable());
        QCOMPARE(panel.fields().curveSettings().thicknessUm, 0.0);
        // Graphite comes as HOPG, and typed values give way to a preset's.
        panel.SelCrystal->setCurrentIndex(13);
        // This is the first lattice signal of the test: a preset changes the crystal, which the
        // curve settings alone did not.
        QCOMPARE(lattice.count(), 1);
        QCOMPARE(fieldText(&panel, "Mosaic"), QStringLiteral("0.4"));
        QCOMPARE(fieldText(&panel, "Thickness"), QStringLiteral("1000"));
        QCOMPARE(fieldText(&panel, "Block"), QStringLiteral("0.2"));
        // The polarisation is no part of a preset, so the choice made above survives the change of
        // crystal.
        QCOMPARE(panel.Polarisation->currentIndex(), 2);
    }

    // A spread beyond the model turns the field red with the reason; back
    // within it, the field shows its own tooltip again.
    void aSpreadBeyondTwentyDegreesIsRefused()
    {
        MCrystal panel;
        // The tooltip and colour are taken before any typing, as the state the field has to return
        // to.
        const QString own = panel.Mosaic->toolTip();
        const QColor plain = FieldColour::background(panel.Mosaic);
        // The limit itself is still accepted: 20 leaves the field plain, 20.5 turns it red.
        typeInto(&panel, "Mosaic", QStringLiteral("20"));
        QCOMPARE(FieldColour::background(panel.Mosaic), plain);
        typeInto(&panel, "Mosaic", QStringLiteral("20.5"));
        QCOMPARE(FieldColour::background(panel.Mosaic), FieldColour::unreadable());
        QVERIFY2(panel.Mosaic->toolTip().contains(QStringLiteral("above 20° lies outside the model")),
                 qPrintable(panel.Mosaic->toolTip()));
        typeInto(&panel, "Mosaic", QStringLiteral("1e6"));
        QCOMPARE(FieldColour::background(panel.Mosaic), FieldColour::unreadable());
        typeInto(&panel, "Mosaic", QStringLiteral("0.4"));
        QCOMPARE(FieldColour::background(panel.Mosaic), plain);
        QCOMPARE(panel.Mosaic->toolTip(), own);
    }

    // Each control has its mnemonic, its tooltip and its place after the
    // lattice's controls in the Tab order.
    void theCurveControlsAreReachable_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<char>("key");
        QTest::newRow("Polarisation") << "Polarisation" << 'P';
        QTest::newRow("Mosaic") << "Mosaic" << 'M';
        QTest::newRow("Thickness") << "Thickness" << 'T';
        QTest::newRow("Block") << "Block" << 'B';
    }
    void theCurveControlsAreReachable()
    {
        QFETCH(QString, name);
        QFETCH(char, key);
        MCrystal panel;
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        // The controls are found by object name; a missing one gives null, so it is checked before
        // its first use.
        QWidget* control = panel.findChild<QWidget*>(name);
        QVERIFY(control);
        QVERIFY(!control->toolTip().isEmpty());
        // Focus starts on a field that is none of the four, so the shortcut has to move it.
        panel.IndexH->setFocus();
        // Qt numbers its letter keys consecutively from Key_A, so 'P', 15 places after 'A',
        // becomes Key_P.
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(Qt::Key_A + (key - 'A')), Qt::AltModifier);
        // The focus may move only once events are processed, hence the retrying comparison.
        QTRY_COMPARE(QApplication::focusWidget(), control);
        const QList<QWidget*> order = panel.tabOrder();
        // A control missing from the Tab order has index -1, which can never be the greater one,
        // so that fails here too.
        QVERIFY(order.indexOf(control) > order.indexOf(panel.SelCrystal));
    }
};

// The class declares Q_OBJECT inside a .cpp file, so its moc output has to be included after the
// class definition.
KIRONDEL_GUI_TEST_MAIN(TestMCrystal)
#include "tst_mcrystal.moc"
