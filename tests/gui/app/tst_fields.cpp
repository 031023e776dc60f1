// The fields as a user meets them: visiting changes nothing, derived
// fields take no typing and no Tab stop, unreadable numbers are marked red
// until a readable one is typed, Tab follows the screen, Alt+F opens the
// menu rather than typing, F1 opens the help.

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTranslator>
#include <QUndoStack>

#include "gui/app/HelpWindow.h"
#include "gui/app/MainMenu.h"
#include "gui/optics/FieldColour.h"
#include "model/geometry/Points.h"
#include "model/history/LayoutHistory.h"
#include "support/GuiSupport.h"

using namespace GuiSupport;

// Acts on a shown window with real key and mouse events and reads back focus, colours, tooltips
// and texts. The key tests start from shownBody(), because key focus and shortcuts need an active
// window. State is compared before and after: the layout, the history count and the cross trail
// for visits, the original colour and tooltip for marked fields. Panel fields are reached as line
// edits, while table cells go through the cell helpers, since a cell has an editor only while it
// is open.
class TestFields : public KirondelTest {
    Q_OBJECT
private:
    // The caller owns the window, and each call makes a fresh one. If it does not become active
    // there is only a warning and the window is still returned, so a failure in a later focus or
    // key check may really have begun here.
    static std::unique_ptr<Body> shownBody()
    {
        auto body = std::make_unique<Body>();
        body->show();
        body->activateWindow();
        if (!QTest::qWaitForWindowActive(body.get()))
            qWarning("main window not active");
        return body;
    }

private Q_SLOTS:
    void tabbingThroughEveryFieldChangesNothing()
    {
        auto body = shownBody();
        const LayoutState start = body->layoutState();
        // The trail is counted on its own, so a visit that merely recalculated and added a point
        // would show even where the layout compares equal.
        const qsizetype trail = body->avgCrossTrail.points.size();
        const int steps = body->history->stack.count();
        body->MC->IndexH->setFocus();
        // The starting point is read back from the application, since setFocus() alone does not
        // prove that the field got the focus.
        QWidget* first = QApplication::focusWidget();
        QVERIFY(first == body->MC->IndexH);
        int visited = 0;
        // The test comes after the Tab, because the focus begins on the very widget that ends the
        // loop. The limit of 200 stops a chain that never returns to it.
        do {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            ++visited;
        } while (QApplication::focusWidget() != first && visited < 200);
        // A chain that closed early would leave most fields unvisited, and the comparisons below
        // would then prove little.
        QVERIFY2(visited > 60, qPrintable(QString::number(visited)));
        QVERIFY(body->layoutState() == start);
        QCOMPARE(body->avgCrossTrail.points.size(), trail);
        QCOMPARE(body->history->stack.count(), steps);
    }

    void tabFollowsTheScreen()
    {
        auto body = shownBody();
        QList<QWidget*> expected{body->MC->IndexH,       body->MC->IndexK, body->MC->IndexL,   body->MC->LatticeC,
                                 body->MC->SelCrystal,   body->MC->Polarisation, body->MC->Mosaic,
                                 body->MC->Thickness,    body->MC->Block};
        // The type buttons come next: Tab stops at one of them, as the style
        // of the group has it; they are left out of the comparison below.
        for (QWidget* w : {static_cast<QWidget*>(body->CA->Help), static_cast<QWidget*>(body->CA->RotateAll),
                           static_cast<QWidget*>(body->CA->RotateAllDeg)})
            expected << w;
        for (QWidget* w : {body->CA->StartE, body->CA->DE, body->CA->Num, body->CA->DX, body->CA->DY, body->CA->Length})
            expected << w;
        // The crystal table, whose input cells Tab visits row by row.
        CrystalTable* table = crystalTable(*body);
        // The table is a single widget, so it appears in the expected list once for each input
        // cell, and this second list tells which cell each of those stops must be. Two rows would
        // give ten entries for the table and ten indexes.
        QList<QModelIndex> cells;
        for (int row = 0; row < body->crystalList.size(); ++row) {
            for (const char* f : {"X", "Y", "Deg", "Energy", "Length"}) {
                expected << table;
                cells << cellIndex(*body, row, f);
            }
        }
        for (QWidget* w : {static_cast<QWidget*>(body->ShowGraph), static_cast<QWidget*>(body->ResetCPs),
                           static_cast<QWidget*>(body->SquareG), static_cast<QWidget*>(body->ScaleReset),
                           static_cast<QWidget*>(body->Save), static_cast<QWidget*>(body->Load),
                           static_cast<QWidget*>(body->Comment)})
            expected << w;
        body->MC->IndexH->setFocus();
        // IndexH has the focus before the first Tab, so it is entered as already seen.
        QList<QWidget*> seen{QApplication::focusWidget()};
        QList<QModelIndex> visitedCells;
        int typeStops = 0;
        // The second limit ends the loop if Tab keeps landing on type buttons; the size check
        // below then reports the short list.
        while (seen.size() < expected.size() && typeStops < 10) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (qobject_cast<QRadioButton*>(QApplication::focusWidget())) {
                // Type buttons are not added to the list, so the last entry stays Block however
                // many of them Tab stops at. A button met anywhere else in the chain fails here.
                QCOMPARE(seen.last(), static_cast<QWidget*>(body->MC->Block));
                ++typeStops;
                continue;
            }
            seen << QApplication::focusWidget();
            // The table itself must hold the focus: Tab moves its current cell without opening an
            // editor. With an editor open, the focus widget would be the editor and the comparison
            // would fail.
            if (QApplication::focusWidget() == table)
                visitedCells << table->currentIndex();
        }
        QVERIFY(typeStops >= 1);
        // Must come before the loop, which indexes both lists by the same number.
        QCOMPARE(seen.size(), expected.size());
        // Compared one by one so that a failure names the position and both widgets, which a
        // comparison of pointers would not.
        for (qsizetype i = 0; i < expected.size(); ++i)
            QVERIFY2(seen[i] == expected[i], qPrintable(QStringLiteral("%1: %2 for %3").arg(i).arg(
                                                 seen[i] ? seen[i]->objectName() : QStringLiteral("none"),
                                                 expected[i]->objectName())));
        QCOMPARE(visitedCells, cells);
        // Rows added by a rebuild join the chain in their place; Tab in a
        // cell's editor applies it and opens the next input cell.
        typeInto(body->CA, "Num", QStringLiteral("12"));
        QTest::keyClick(openCell(*body, 9, "Length"), Qt::Key_Tab);
        QCOMPARE(table->currentIndex(), cellIndex(*body, 10, "X"));
        // The current index alone would not show that typing can go on; a widget at that index
        // means its editor is open.
        QVERIFY(table->indexWidget(table->currentIndex()));
        // Row 11 is the last, so there is no next input cell. The first Tab finishes the editor,
        // and the second, sent to whatever then has the focus, leaves the table for the button
        // after it.
        QTest::keyClick(openCell(*body, 11, "Length"), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(body->ShowGraph));
    }

    void derivedFieldsTakeNoTyping()
    {
        auto body = shownBody();
        const QString spacing = body->MC->Spacing->text();
        QVERIFY(body->MC->Spacing->isReadOnly());
        // ClickFocus leaves the field out of the Tab chain but still lets the mouse select its
        // text, for copying.
        QCOMPARE(body->MC->Spacing->focusPolicy(), Qt::ClickFocus);
        for (const char* f : {"InBeamC", "BeamW", "Bandwidth", "Reflectivity"}) {
            // Two separate checks: the cell must say that it is not editable, and an attempt to
            // open it must give no editor.
            QVERIFY2(!cellEditable(*body, 0, f), f);
            QVERIFY2(!openCell(*body, 0, f), f);
        }
        // The stray "f" of an Alt+F once ended in d: it takes no key.
        QTest::mouseClick(body->MC->Spacing, Qt::LeftButton);
        QTest::keyClicks(body->MC->Spacing, QStringLiteral("f"));
        QCOMPARE(body->MC->Spacing->text(), spacing);
    }

    void unreadableNumbersTurnRed_data()
    {
        // The last column is a value that the field can read. It is typed at the end to bring the
        // normal look back.
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("readable");
        QTest::newRow("start energy") << "CA" << "StartE" << "8100";
        QTest::newRow("count") << "CA" << "Num" << "8";
        QTest::newRow("rotation") << "CA" << "RotateAllDeg" << "3";
        QTest::newRow("lattice constant") << "MC" << "LatticeC" << "5.43";
        QTest::newRow("index") << "MC" << "IndexK" << "3";
    }
    void unreadableNumbersTurnRed()
    {
        QFETCH(QString, panel);
        QFETCH(QString, field);
        QFETCH(QString, readable);
        auto body = shownBody();
        // A panel name other than "CA" means MC, so a new row with a misspelt panel would search
        // there and fail at the check for a null edit.
        QObject* parent = panel == QLatin1String("CA") ? static_cast<QObject*>(body->CA) : body->MC;
        auto* edit = parent->findChild<QLineEdit*>(field);
        QVERIFY(edit);
        // Colour and tooltip are remembered from the field itself, since the test asks for its own
        // look to return and not for a fixed one.
        const QColor normal = FieldColour::background(edit);
        const QString tip = edit->toolTip();
        // If the field were red from the start, the checks below would pass without showing
        // anything.
        QVERIFY(normal != FieldColour::unreadable());

        // A decimal comma makes the text unreadable as a number. The tooltip has to say both what
        // was typed and that it counts as 0, so the user sees why the result changed.
        typeInto(parent, qPrintable(field), QStringLiteral("1,5"));
        QCOMPARE(FieldColour::background(edit), FieldColour::unreadable());
        QVERIFY2(edit->toolTip().contains(QStringLiteral("read as 0")), qPrintable(edit->toolTip()));
        QVERIFY(edit->toolTip().contains(QStringLiteral("1,5")));

        // Still red after a visit; its own colour and tooltip come back with a number.
        edit->setFocus();
        body->Comment->setFocus();
        QCOMPARE(FieldColour::background(edit), FieldColour::unreadable());
        typeInto(parent, qPrintable(field), readable);
        QCOMPARE(FieldColour::background(edit), normal);
        QCOMPARE(edit->toolTip(), tip);
    }

    // The same in a cell of the crystal table, whose mark stays with the
    // cell while its editor comes and goes.
    void unreadableNumbersTurnACellRed_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("readable");
        QTest::newRow("crystal energy") << "Energy" << "7990";
        QTest::newRow("crystal angle") << "Deg" << "15";
        QTest::newRow("crystal length") << "Length" << "4";
    }
    void unreadableNumbersTurnACellRed()
    {
        QFETCH(QString, field);
        QFETCH(QString, readable);
        auto body = shownBody();
        // Row 2 is the one that gets the bad text. Row 3 must stay normal, so the table needs at
        // least four crystals.
        const QColor normal = cellBackground(*body, 2, qPrintable(field));
        const QString tip = cellToolTip(*body, 2, qPrintable(field));
        QVERIFY(normal != FieldColour::unreadable());

        typeIntoCell(*body, 2, qPrintable(field), QStringLiteral("1,5"));
        QCOMPARE(cellBackground(*body, 2, qPrintable(field)), FieldColour::unreadable());
        const QString why = cellToolTip(*body, 2, qPrintable(field));
        QVERIFY2(why.contains(QStringLiteral("read as 0")) && why.contains(QStringLiteral("1,5")), qPrintable(why));
        // Only that cell: its neighbours keep their colours.
        QCOMPARE(cellBackground(*body, 3, qPrintable(field)), normal);

        // Still red after a visit; its own colour and tooltip come back with a number.
        QTest::keyClick(openCell(*body, 2, qPrintable(field)), Qt::Key_Return);
        body->Comment->setFocus();
        QCOMPARE(cellBackground(*body, 2, qPrintable(field)), FieldColour::unreadable());
        typeIntoCell(*body, 2, qPrintable(field), readable);
        QCOMPARE(cellBackground(*body, 2, qPrintable(field)), normal);
        if (field != QLatin1String("Energy"))
            QCOMPARE(cellToolTip(*body, 2, qPrintable(field)), tip);
    }

    void aLoadedUnreadableFieldIsRedToo()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("odd.cfg"));
        // Two lines make a file that loads, so a layout need not name every field. The comment
        // line is readable and stands beside the bad number.
        TestSupport::writeBytes(path, "# Start Energy       : 8k\n# Comment            : odd\n");
        auto body = shownBody();
        QVERIFY(body->load(path));
        // The text is kept as it was in the file and not replaced by the 0 it is read as, so the
        // user can see what to correct.
        QCOMPARE(body->CA->StartE->text(), QStringLiteral("8k"));
        QCOMPARE(FieldColour::background(body->CA->StartE), FieldColour::unreadable());
    }

    void altFOpensTheFileMenu()
    {
        auto body = shownBody();
        body->CA->StartE->setFocus();
        const QString before = body->CA->StartE->text();
        // The key goes to the focused field and not to the window, because the field is where the
        // stray letter would be typed.
        QTest::keyClick(body->CA->StartE, Qt::Key_F, Qt::AltModifier);
        // Retried while events are processed, as the menu need not be open by the time keyClick
        // returns.
        QTRY_VERIFY(body->menu->fileMenu->isVisible());
        QCOMPARE(body->CA->StartE->text(), before);
        body->menu->fileMenu->close();
        // Each title in the menu bar must begin with its key mark, so that its first letter opens
        // it, as F does here.
        for (QAction* a : body->menuBar()->actions())
            QVERIFY2(a->text().startsWith(QLatin1Char('&')), qPrintable(a->text()));
    }

    void f1OpensTheSetupTypeHelp()
    {
        auto body = shownBody();
        QTest::keyClick(body.get(), Qt::Key_F1);
        QDialog* help = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            // The help is recognised as a visible dialog with a text edit inside. Hidden dialogs
            // that belong to the window are passed over.
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible() && d->findChild<QTextEdit*>())
                help = d;
        }
        QVERIFY(help);
        QCOMPARE(help->windowTitle(), QStringLiteral("Setup Types"));
        help->close();
    }

    // F1 in a plot window explains that window's mouse and keys, in the
    // Energy Coverage window its curves and read-outs; Help > Keys and Mouse
    // has them all with the main window's keys. In both languages.
    void f1InAPlotWindowExplainsIt_data()
    {
        QTest::addColumn<bool>("japanese");
        QTest::newRow("English") << false;
        QTest::newRow("Japanese") << true;
    }
    void f1InAPlotWindowExplainsIt()
    {
        QFETCH(bool, japanese);
        // Declared before the window, so it is destroyed after it. If a check leaves the test
        // early, the removal at the end is not reached, but the translator's destructor takes it
        // out of the application.
        QTranslator translator;
        if (japanese) {
            QVERIFY(translator.load(QStringLiteral(":kirondel_ja_JP")));
            // Installed before the window is built, so the texts that it sets while being built
            // are translated too.
            QCoreApplication::installTranslator(&translator);
        }
        auto body = shownBody();
        // One help window serves all the pages below, so each round has to replace what the round
        // before left in it.
        HelpWindow* help = body->menu->help;
        const QString plotHeading = japanese ? QStringLiteral("[プロットウィンドウ: マウスとキー]")
                                             : QStringLiteral("[Plot Windows: Mouse and Keys]");
        const QString coverageHeading =
            japanese ? QStringLiteral("[エネルギー範囲]") : QStringLiteral("[Energy Coverage]");
        const QString keysHeading = japanese ? QStringLiteral("[キーとマウス]") : QStringLiteral("[Keys and Mouse]");
        for (DispABase* w : body->plotWindows()) {
            w->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(w));
            QTest::keyClick(w, Qt::Key_F1);
            QVERIFY(help->isVisible());
            const QString text = help->textEdit->toPlainText();
            const bool coverage = w == &body->coverageWindow;
            QVERIFY2(text.startsWith(coverage ? coverageHeading : plotHeading), qPrintable(text.left(60)));
            QCOMPARE(help->page(), coverage ? HelpWindow::Page::Coverage : HelpWindow::Page::PlotWindow);
            // Shown from its beginning, in front of the window.
            QCOMPARE(help->textEdit->textCursor().position(), 0);
            // Leaves the cursor at the end on purpose: the next F1 must bring it back to 0, even
            // when the next window shows the same page.
            help->textEdit->moveCursor(QTextCursor::End);
            // Closed in each round, so its being visible in the next can only come from that
            // round's F1.
            help->close();
        }
        body->menu->keysAction->trigger();
        const QString all = help->textEdit->toPlainText();
        QVERIFY(all.startsWith(keysHeading));
        QVERIFY(all.contains(plotHeading) && all.contains(coverageHeading));
        // Checked for Japanese only, since in English the second half is already true. An English
        // "Drag" in the Japanese page would be text left untranslated.
        QVERIFY(!all.contains(QStringLiteral("Drag")) || !japanese);
        help->close();
        // F1 in the main window still explains the setup types.
        body->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(body.get()));
        QTest::keyClick(body.get(), Qt::Key_F1);
        // The setup types have a window of their own. The help window was closed above, so it
        // would be visible here only if F1 in the main window had opened it.
        QVERIFY(!help->isVisible());
        QCoreApplication::removeTranslator(&translator);
    }
};

KIRONDEL_GUI_TEST_MAIN(TestFields)
#include "tst_fields.moc"
