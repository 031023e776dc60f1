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
#include "gui/app/CrystalListArea.h"
#include "support/GuiSupport.h"

using namespace GuiSupport;

namespace {
// A field's left edge and width in the main window's coordinates.
QPair<int, int> column(const QWidget* field)
{
    return {field->mapTo(field->window(), QPoint(0, 0)).x(), field->width()};
}

const QList<QLineEdit * ACrystal::*> kColumnFields{&ACrystal::X,      &ACrystal::Y,        &ACrystal::Deg,
                                                   &ACrystal::Energy, &ACrystal::Length,   &ACrystal::InBeamC,
                                                   &ACrystal::BeamW,  &ACrystal::Bandwidth, &ACrystal::Reflectivity};

std::unique_ptr<Body> shownBody(const QString& count)
{
    auto body = makeBody(layout(3, count));
    body->show();
    if (!QTest::qWaitForWindowExposed(body.get()))
        qWarning("main window not shown");
    return body;
}

CrystalListArea* listArea(const Body& body)
{
    return body.findChild<CrystalListArea*>();
}

// Builds a shown window of 1000 crystals with a long history, saves it, and
// times its close and destruction, in milliseconds.
qint64 timedEnding()
{
    QTemporaryDir dir;
    auto body = shownBody(QStringLiteral("1000"));
    for (int i = 0; i < 100; ++i)
        typeIntoCell(*body, i % 1000, "Energy", QString::number(7000 + i));
    for (int i = 0; i < 20; ++i)
        (i % 2 ? body->CA->Type3 : body->CA->Type4)->click();
    if (!body->save(dir.filePath(QStringLiteral("saved.cfg"))))
        QTest::qFail("the layout was not saved", __FILE__, __LINE__);
    // As in the program, the event loop has run before the window closes.
    QCoreApplication::processEvents();
    QElapsedTimer t;
    t.start();
    body->close();
    body.reset();
    return t.elapsed();
}
}

class TestCrystalRows : public KirondelTest {
    Q_OBJECT
private Q_SLOTS:
    // 1000 crystals from 8000 eV down by 15 eV: from crystal 403 on the
    // energies lie below hc / 2d (1977.0418 eV for d = 3.1356), from crystal
    // 668 on below zero.
    void crystalsWithNoBraggAngleAreFlagged()
    {
        auto body = makeBody(layout(3, "1000", "8000", "-15"));
        QCOMPARE(body->crystalList.size(), qsizetype(1000));
        const double cutOff = 12398.424360387684 / (2 * body->spacing());
        int reachable = 0;
        for (int k = 0; k < 1000; ++k)
            reachable += 8000 - 15.0 * k >= cutOff ? 1 : 0;
        QCOMPARE(reachable, 402);

        const QColor normal = cellBackground(*body, 0, "Energy");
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
        typeIntoCell(*body, 999, "Energy", QStringLiteral("3000"));
        QCOMPARE(body->NoBraggAngle->text(), QStringLiteral("Crystals with no Bragg angle: 597"));
        QCOMPARE(body->avgCrossTrail.points.last().label, QStringLiteral("8000-3000[eV]"));
        QCOMPARE(cellBackground(*body, 999, "Energy"), normal);
    }

    void everyCrystalReflectingLeavesTheReadOutEmpty()
    {
        auto body = makeBody(layout(3, "10"));
        QCOMPARE(body->NoBraggAngle->text(), QString());
        QCOMPARE(body->avgCrossTrail.points.last().label, QStringLiteral("8000-7865[eV]"));
        typeIntoCell(*body, 4, "Energy", QStringLiteral("15.5"));
        QCOMPARE(body->NoBraggAngle->text(), QStringLiteral("Crystals with no Bragg angle: 1"));
        QCOMPARE(cellText(*body, 4, "Deg"), QStringLiteral("  -1.000000"));
        body->history->stack.undo();
        QCOMPARE(body->NoBraggAngle->text(), QString());
        QVERIFY(cellText(*body, 4, "Energy") != QStringLiteral("–"));
    }

    // The file keeps the figures it always wrote: a save, a load and a save
    // again give the same bytes, and the loaded rows show the flags.
    void aLayoutWithNoBraggAnglesSavesAndLoadsBackByteForByte()
    {
        QTemporaryDir dir;
        const QString first = dir.filePath(QStringLiteral("first.cfg"));
        const QString second = dir.filePath(QStringLiteral("second.cfg"));
        auto body = makeBody(layout(3, "8", "2050", "-20"));
        typeIntoCell(*body, 1, "Energy", QStringLiteral("-8000"));
        QVERIFY(body->save(first));
        const QByteArray bytes = TestSupport::fileBytes(first);
        QVERIFY(bytes.contains("-113281.9006"));
        QVERIFY(bytes.contains("-8000.0000"));

        Body other;
        QVERIFY(other.load(first));
        QCOMPARE(other.NoBraggAngle->text(), QStringLiteral("Crystals with no Bragg angle: 5"));
        QCOMPARE(cellText(other, 1, "Energy"), QStringLiteral("–"));
        QVERIFY(other.save(second));
        QCOMPARE(TestSupport::fileBytes(second), bytes);
    }

    void aCountOutOfRangeIsCorrectedInTheField_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("0") << 3 << "0"
                           << "1";
        QTest::newRow("-5") << 3 << "-5"
                            << "1";
        QTest::newRow("5000") << 3 << "5000"
                              << "1000";
        QTest::newRow("1001") << 3 << "1001"
                              << "1000";
        QTest::newRow("in range stays") << 3 << "7"
                                        << "7";
        QTest::newRow("type 5 builds two") << 5 << "-5"
                                           << "2";
        QTest::newRow("no number stays") << 3 << "many"
                                         << "many";
    }
    void aCountOutOfRangeIsCorrectedInTheField()
    {
        QFETCH(int, type);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        auto body = shownBody(QStringLiteral("10"));
        typeButton(body->CA, type)->click();
        QLineEdit* num = body->CA->Num;
        QVERIFY(num->toolTip().contains(QStringLiteral("from 1 to 1000")));
        num->setFocus();
        num->selectAll();
        QTest::keyClicks(QApplication::focusWidget(), typed);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(num->text(), shown);
        const int built = shown.toInt();
        QCOMPARE(body->crystalList.size(), qsizetype(built > 0 ? built : 1));
        // The field reads as the list stands: undo and redo bring both back.
        body->history->stack.undo();
        QCOMPARE(num->text(), QStringLiteral("10"));
        body->history->stack.redo();
        QCOMPARE(num->text(), shown);
    }

    // The header stays where it is while the rows scroll under it, and its
    // columns stand over the rows' columns, row 100 and later included.
    void theHeaderStaysAboveTheRowsInTheirColumns()
    {
        auto body = shownBody(QStringLiteral("300"));
        CrystalListArea* area = listArea(*body);
        auto* header = qobject_cast<ACrystal*>(area->header());
        QVERIFY(header);
        QVERIFY(header->isVisible());
        QVERIFY(!body->CLBase->isAncestorOf(header));
        const QPoint at = header->mapTo(body.get(), QPoint(0, 0));
        for (const qsizetype row : {0, 99, 100, 299}) {
            area->ensureWidgetVisible(body->crystals[row]);
            QCOMPARE(header->mapTo(body.get(), QPoint(0, 0)), at);
            for (QLineEdit* ACrystal::*f : kColumnFields)
                QCOMPARE(column(body->crystals[row]->*f), column(header->*f));
        }
        QVERIFY(area->verticalScrollBar()->value() > 0);
        // The last row scrolled into view sits below the header, not under it.
        const int rowTop = body->crystals[299]->mapTo(body.get(), QPoint(0, 0)).y();
        QVERIFY(rowTop >= at.y() + header->height());
    }

    void fewRowsSitAtTheTop_data()
    {
        QTest::addColumn<QString>("count");
        QTest::newRow("one") << "1";
        QTest::newRow("two") << "2";
    }
    void fewRowsSitAtTheTop()
    {
        QFETCH(QString, count);
        auto body = shownBody(QStringLiteral("10"));
        typeInto(body->CA, "Num", count);
        QCOMPARE(body->crystalList.size(), qsizetype(count.toInt()));
        // A window taller than the rows need, as the user leaves it.
        body->resize(body->width(), 700);
        QTRY_COMPARE(body->height(), 700);
        QVERIFY(listArea(*body)->viewport()->height() > 4 * body->crystals.first()->height());
        const ACrystal* first = body->crystals.first();
        QVERIFY2(first->y() < first->height(), qPrintable(QString::number(first->y())));
        if (body->crystalList.size() == 2) {
            const int gap = body->crystals[1]->y() - first->y() - first->height();
            QVERIFY2(gap >= 0 && gap < first->height() / 2, qPrintable(QString::number(gap)));
        }
    }

    // A larger window gives the list its height, and its width to every
    // column alike.
    void aLargerWindowGoesToTheList()
    {
        auto body = shownBody(QStringLiteral("100"));
        const QSize start(std::max(900, body->minimumSizeHint().width()), 500);
        QVERIFY(start.width() <= 1150);
        body->resize(start);
        QTRY_COMPARE(body->size(), start);
        CrystalListArea* area = listArea(*body);
        const int height = area->height();
        QList<int> widths;
        for (QLineEdit* ACrystal::*f : kColumnFields)
            widths << (body->crystals[0]->*f)->width();
        body->resize(1500, 1000);
        QTRY_COMPARE(body->size(), QSize(1500, 1000));
        QVERIFY2(area->height() >= height + 450,
                 qPrintable(QStringLiteral("%1 -> %2").arg(height).arg(area->height())));
        int least = 10000, most = 0;
        for (qsizetype i = 0; i < kColumnFields.size(); ++i) {
            const int grown = (body->crystals[0]->*kColumnFields[i])->width() - widths[i];
            least = std::min(least, grown);
            most = std::max(most, grown);
        }
        // 350 pixels more or more among nine columns.
        QVERIFY2(least >= 30 && most <= 2 * least, qPrintable(QStringLiteral("%1 to %2").arg(least).arg(most)));
    }

    // Up and Down in a crystal field go to the same field of the next row,
    // scrolling the list; the typing of the field left is applied.
    void upAndDownMoveBetweenRows()
    {
        auto body = shownBody(QStringLiteral("300"));
        body->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(body.get()));
        QScrollBar* bar = listArea(*body)->verticalScrollBar();
        body->crystals[0]->Deg->setFocus();
        QCOMPARE(QApplication::focusWidget(), body->crystals[0]->Deg);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), body->crystals[0]->Deg);
        for (int i = 1; i <= 150; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            QCOMPARE(QApplication::focusWidget(), body->crystals[i]->Deg);
        }
        QVERIFY(bar->value() > 0);
        // The field in focus is in view.
        const QRect view = listArea(*body)->viewport()->rect();
        const QWidget* f = body->crystals[150]->Deg;
        QVERIFY(view.contains(QRect(f->mapTo(listArea(*body)->viewport(), QPoint(0, 0)), f->size())));

        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("20"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), body->crystals[149]->Deg);
        QCOMPARE(cellText(*body, 150, "Deg"), QStringLiteral("  20.000000"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), body->crystals[148]->Deg);

        body->crystals[299]->Energy->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), body->crystals[299]->Energy);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), body->crystals[298]->Energy);
    }

    // The window goes quickly at 1000 crystals and a long history. A slow
    // ending is slow every time, while a shared machine can stall any one
    // run: the best of up to three windows counts.
    void endingIsQuick()
    {
        if (TestSupport::sanitized())
            QSKIP("the sanitizers slow every step down");
        QStringList times;
        for (int attempt = 0; attempt < 3; ++attempt) {
            const qint64 ms = timedEnding();
            if (QTest::currentTestFailed())
                return;
            times << QString::number(ms);
            if (ms < 300)
                return;
        }
        QFAIL(qPrintable(QStringLiteral("ending took %1 ms").arg(times.join(QStringLiteral(", ")))));
    }

    void buttonsAndReadOutsExplainThemselves()
    {
        Body body;
        for (QWidget* w : {static_cast<QWidget*>(body.ShowGraph), static_cast<QWidget*>(body.ResetCPs),
                           static_cast<QWidget*>(body.SquareG), static_cast<QWidget*>(body.ScaleReset),
                           static_cast<QWidget*>(body.Save), static_cast<QWidget*>(body.Load),
                           static_cast<QWidget*>(body.MC->Spacing), static_cast<QWidget*>(body.crystals[0]->InBeamC),
                           static_cast<QWidget*>(qobject_cast<ACrystal*>(listArea(body)->header())->InBeamC)})
            QVERIFY2(w->toolTip().size() > 20, qPrintable(w->objectName()));
        QVERIFY(body.MC->Spacing->toolTip().contains(QStringLiteral("spacing d")));
    }
};

KIRONDEL_GUI_TEST_MAIN(TestCrystalRows)
#include "tst_crystalrows.moc"
