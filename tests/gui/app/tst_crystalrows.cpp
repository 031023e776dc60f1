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
#include <QClipboard>
#include <QHeaderView>

#include "gui/app/MainMenu.h"
#include "support/GuiSupport.h"

using namespace GuiSupport;

namespace {
std::unique_ptr<Body> shownBody(const QString& count)
{
    auto body = makeBody(layout(3, count));
    body->show();
    if (!QTest::qWaitForWindowExposed(body.get()))
        qWarning("main window not shown");
    return body;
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
            const QString energy = cellText(*body, k, "Energy");
            const bool flagged = k >= reachable;
            QVERIFY2(!energy.contains(QLatin1Char('-')), qPrintable(energy));
            QCOMPARE(energy == QStringLiteral("–"), flagged);
            QCOMPARE(cellBackground(*body, k, "Energy"), flagged ? FieldColour::noBraggAngle() : normal);
            if (flagged)
                QVERIFY2(cellToolTip(*body, k, "Energy").contains(QStringLiteral("1977.0418 eV")),
                         qPrintable(cellToolTip(*body, k, "Energy")));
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
    // sections stand over the rows' columns, row 100 and later included.
    void theHeaderStaysAboveTheRowsInTheirColumns()
    {
        auto body = shownBody(QStringLiteral("300"));
        CrystalTable* table = crystalTable(*body);
        QHeaderView* header = table->horizontalHeader();
        QVERIFY(header->isVisible());
        const QPoint at = header->mapTo(body.get(), QPoint(0, 0));
        for (const int row : {0, 99, 100, 299}) {
            table->scrollTo(table->model()->index(row, 0));
            QCOMPARE(header->mapTo(body.get(), QPoint(0, 0)), at);
            for (int c = 0; c < table->model()->columnCount(); ++c) {
                const QRect cell = table->visualRect(table->model()->index(row, c));
                QCOMPARE(cell.left(), header->sectionViewportPosition(c));
                // The cell is the section less its grid line.
                QVERIFY(std::abs(cell.width() - header->sectionSize(c)) <= 1);
            }
        }
        QVERIFY(table->verticalScrollBar()->value() > 0);
        // The last row scrolled into view sits below the header, not under it.
        const QRect last = table->visualRect(table->model()->index(299, 0));
        QVERIFY(table->viewport()->rect().contains(last));
        QVERIFY(table->viewport()->mapTo(body.get(), last.topLeft()).y() >= at.y() + header->height());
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
        CrystalTable* table = crystalTable(*body);
        const int rowHeight = table->rowHeight(0);
        QVERIFY(table->viewport()->height() > 4 * rowHeight);
        QCOMPARE(table->rowViewportPosition(0), 0);
        if (body->crystalList.size() == 2)
            QCOMPARE(table->rowViewportPosition(1), rowHeight);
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
        CrystalTable* table = crystalTable(*body);
        const int height = table->height();
        QList<int> widths;
        const int columns = table->model()->columnCount();
        for (int c = 0; c < columns; ++c)
            widths << table->columnWidth(c);
        body->resize(1500, 1000);
        QTRY_COMPARE(body->size(), QSize(1500, 1000));
        QVERIFY2(table->height() >= height + 450,
                 qPrintable(QStringLiteral("%1 -> %2").arg(height).arg(table->height())));
        int least = 10000, most = 0;
        for (int c = 0; c < columns; ++c) {
            const int grown = table->columnWidth(c) - widths[c];
            least = std::min(least, grown);
            most = std::max(most, grown);
        }
        // 350 pixels more or more among nine columns.
        QVERIFY2(least >= 30 && most <= 2 * least, qPrintable(QStringLiteral("%1 to %2").arg(least).arg(most)));
    }

    // Up and Down in a cell's editor go to the same column of the next row,
    // scrolling the list; the typing of the cell left is applied.
    void upAndDownMoveBetweenRows()
    {
        auto body = shownBody(QStringLiteral("300"));
        body->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(body.get()));
        CrystalTable* table = crystalTable(*body);
        QScrollBar* bar = table->verticalScrollBar();
        // The editor in focus, and the cell it edits.
        const auto editing = [&](int row, const char* field) {
            const QModelIndex cell = cellIndex(*body, row, field);
            QWidget* editor = table->indexWidget(cell);
            return table->currentIndex() == cell && editor && QApplication::focusWidget() == editor;
        };
        QVERIFY(openCell(*body, 0, "Deg"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QVERIFY(editing(0, "Deg"));
        for (int i = 1; i <= 150; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            QVERIFY2(editing(i, "Deg"), qPrintable(QString::number(i)));
        }
        QVERIFY(bar->value() > 0);
        // The cell in focus is in view.
        QVERIFY(table->viewport()->rect().contains(table->visualRect(cellIndex(*body, 150, "Deg"))));

        // Typing replaces the number, and going on applies it.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("20"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QVERIFY(editing(149, "Deg"));
        QCOMPARE(cellText(*body, 150, "Deg"), QStringLiteral("  20.000000"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QVERIFY(editing(148, "Deg"));

        QVERIFY(openCell(*body, 299, "Energy"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QVERIFY(editing(299, "Energy"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QVERIFY(editing(298, "Energy"));
    }

    // Edit > Copy puts the selected rows on the clipboard, tab-separated
    // under a header line; with none selected, every row. Ctrl+C in a
    // cell's editor copies its text, as in any field.
    void copyingRows()
    {
        auto body = shownBody(QStringLiteral("5"));
        CrystalTable* table = crystalTable(*body);
        const auto copied = [] { return QGuiApplication::clipboard()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts); };
        const auto rowLine = [&](int row) {
            QStringList cells{QString::number(row + 1)};
            for (const char* f : {"X", "Y", "Deg", "Energy", "Length", "InBeamC", "BeamW", "Bandwidth", "Reflectivity"})
                cells << cellText(*body, row, f).trimmed();
            return cells.join(QLatin1Char('\t'));
        };
        const QString header = QStringLiteral("No\tPos. X\tPos. Y\tAngle [deg]\tEnergy[eV]\tLength\tIn Beam C.\tBeam W.\t"
                                              "Bandwidth [eV]\tReflectivity [%]");
        QGuiApplication::clipboard()->clear();
        table->clearSelection();
        body->menu->copyAction->trigger();
        QStringList lines = copied();
        QCOMPARE(lines.size(), 6);
        QCOMPARE(lines[0], header);
        QCOMPARE(lines[5], rowLine(4));

        table->selectRow(3);
        table->selectionModel()->select(table->model()->index(1, 2), QItemSelectionModel::Select);
        table->setFocus();
        QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
        lines = copied();
        QCOMPARE(lines, (QStringList{header, rowLine(1), rowLine(3)}));

        QLineEdit* editor = openCell(*body, 2, "Energy");
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), cellText(*body, 2, "Energy"));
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
                           static_cast<QWidget*>(body.MC->Spacing)})
            QVERIFY2(w->toolTip().size() > 20, qPrintable(w->objectName()));
        QVERIFY(cellToolTip(body, 0, "InBeamC").size() > 20);
        QVERIFY(crystalTable(body)->model()->headerData(5, Qt::Horizontal, Qt::ToolTipRole).toString().size() > 20);
        QVERIFY(body.MC->Spacing->toolTip().contains(QStringLiteral("spacing d")));
    }
};

KIRONDEL_GUI_TEST_MAIN(TestCrystalRows)
#include "tst_crystalrows.moc"
