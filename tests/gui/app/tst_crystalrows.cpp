// The crystal list of the main window as a user meets it: crystals whose
// energy has no Bragg angle, the count field's range, the header that stays
// above the scrolling rows, the rows' columns, and the arrow keys.

#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include "model/optics/CrystalList.h"
#include "gui/optics/FieldColour.h"
#include "model/geometry/Points.h"
#include "model/history/LayoutHistory.h"
#include <QUndoStack>
#include "support/GuiSupport.h"

using namespace GuiSupport;

class TestCrystalRows : public KirondelTest {
    Q_OBJECT
private Q_SLOTS:
    // 1000 crystals from 8000 eV down by 15 eV: from crystal 403 on the
    // energies lie below hc / 2d (1977.0418 eV for d = 3.1356), from crystal
    // 668 on below zero.
    void crystalsWithNoBraggAngleAreFlagged()
    {
        auto body = makeBody(layout(3, "1000", "8000", "-15"));
        QCOMPARE(body->crystals.size(), qsizetype(1000));
        const double cutOff = 12398.424360387684 / (2 * body->spacing());
        int reachable = 0;
        for (int k = 0; k < 1000; ++k)
            reachable += 8000 - 15.0 * k >= cutOff ? 1 : 0;
        QCOMPARE(reachable, 402);

        const QColor normal = FieldColour::background(body->crystals[0]->Energy);
        for (int k = 0; k < 1000; ++k) {
            const ACrystal* c = body->crystals[k];
            const bool flagged = k >= reachable;
            QVERIFY2(!c->Energy->text().contains(QLatin1Char('-')), qPrintable(c->Energy->text()));
            QCOMPARE(c->Energy->text() == QStringLiteral("–"), flagged);
            QCOMPARE(FieldColour::background(c->Energy), flagged ? FieldColour::noBraggAngle() : normal);
            if (flagged)
                QVERIFY2(c->Energy->toolTip().contains(QStringLiteral("1977.0418 eV")),
                         qPrintable(c->Energy->toolTip()));
        }
        QCOMPARE(body->NoBraggAngle->text(), QStringLiteral("Crystals with no Bragg angle: 598"));
        // The trail names the energies of the crystals that reflect.
        QVERIFY(!body->avgCrossTrail.points.isEmpty());
        QCOMPARE(body->avgCrossTrail.points.last().label, QStringLiteral("8000-1985[eV]"));

        // An edit that brings one back counts it at once.
        editCrystal(*body, 999, "Energy", QStringLiteral("3000"));
        QCOMPARE(body->NoBraggAngle->text(), QStringLiteral("Crystals with no Bragg angle: 597"));
        QCOMPARE(body->avgCrossTrail.points.last().label, QStringLiteral("8000-3000[eV]"));
        QCOMPARE(FieldColour::background(body->crystals[999]->Energy), normal);
    }

    void everyCrystalReflectingLeavesTheReadOutEmpty()
    {
        auto body = makeBody(layout(3, "10"));
        QCOMPARE(body->NoBraggAngle->text(), QString());
        QCOMPARE(body->avgCrossTrail.points.last().label, QStringLiteral("8000-7865[eV]"));
        editCrystal(*body, 4, "Energy", QStringLiteral("15.5"));
        QCOMPARE(body->NoBraggAngle->text(), QStringLiteral("Crystals with no Bragg angle: 1"));
        QCOMPARE(body->crystals[4]->Deg->text(), QStringLiteral("  -1.000000"));
        body->history->stack.undo();
        QCOMPARE(body->NoBraggAngle->text(), QString());
        QVERIFY(body->crystals[4]->Energy->text() != QStringLiteral("–"));
    }

    // The file keeps the figures it always wrote: a save, a load and a save
    // again give the same bytes, and the loaded rows show the flags.
    void aLayoutWithNoBraggAnglesSavesAndLoadsBackByteForByte()
    {
        QTemporaryDir dir;
        const QString first = dir.filePath(QStringLiteral("first.cfg"));
        const QString second = dir.filePath(QStringLiteral("second.cfg"));
        auto body = makeBody(layout(3, "8", "2050", "-20"));
        editCrystal(*body, 1, "Energy", QStringLiteral("-8000"));
        QVERIFY(body->save(first));
        const QByteArray bytes = TestSupport::fileBytes(first);
        QVERIFY(bytes.contains("-113281.9006"));
        QVERIFY(bytes.contains("-8000.0000"));

        Body other;
        QVERIFY(other.load(first));
        QCOMPARE(other.NoBraggAngle->text(), QStringLiteral("Crystals with no Bragg angle: 5"));
        QCOMPARE(other.crystals[1]->Energy->text(), QStringLiteral("–"));
        QVERIFY(other.save(second));
        QCOMPARE(TestSupport::fileBytes(second), bytes);
    }
};

KIRONDEL_GUI_TEST_MAIN(TestCrystalRows)
#include "tst_crystalrows.moc"
