// Undo and redo on the real main window: every kind of step comes back
// exactly (fields, every crystal's model bit for bit, the read-outs and the
// trails), through the Edit menu's shortcuts, from the main window and from
// a plot window; the modified mark follows the history; undo writes nothing.

#include <QAction>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUndoStack>
#include <malloc.h>

#include "gui/app/MainMenu.h"
#include "model/config/LayoutFileIO.h"
#include "model/config/LayoutWriter.h"
#include "model/geometry/Points.h"
#include "model/history/LayoutHistory.h"
#include "support/GuiSupport.h"

using namespace GuiSupport;

namespace {

// Everything a step can change, exactly.
struct Seen {
    LayoutState layout;
    QStringList texts; // every field and read-out as shown
    QList<double> trails; // x, y of every trail point, then the sums
    QStringList labels;
    int crossings = 0;

    bool operator==(const Seen& o) const
    {
        if (layout != o.layout || texts != o.texts || labels != o.labels || crossings != o.crossings
            || trails.size() != o.trails.size())
            return false;
        for (qsizetype i = 0; i < trails.size(); ++i) {
            if (std::memcmp(&trails[i], &o.trails[i], sizeof(double)) != 0)
                return false;
        }
        return true;
    }
};

Seen seen(Body& body)
{
    // The read-outs follow the trails when a window paints.
    paintWindow(body.graphWindow, QSize(300, 200));
    Seen s;
    s.layout = body.layoutState();
    s.texts = snapshot(body);
    for (const Points* t : {&body.avgCrossTrail, &body.imagePointTrail}) {
        for (const Point& p : t->points) {
            s.trails << p.x << p.y;
            s.labels << p.label;
        }
        s.trails << t->sum.x << t->sum.y;
        s.labels << QStringLiteral("|");
    }
    s.crossings = static_cast<int>(body.crossPoints.size());
    return s;
}

// Where the two states first differ, for a failure message.
QString firstDifference(const Seen& a, const Seen& b)
{
    for (qsizetype i = 0; i < std::min(a.texts.size(), b.texts.size()); ++i) {
        if (a.texts[i] != b.texts[i])
            return a.texts[i] + QStringLiteral(" / ") + b.texts[i];
    }
    if (a.layout != b.layout)
        return QStringLiteral("the crystals' models");
    return QStringLiteral("the trails");
}

enum class Step { CrystalEnergy, CrystalPosition, StartEnergy, Count, Indices, Preset, RotateAll, SetupType,
                  ResetTrails, Load, Comment };

void takeStep(Body& body, Step step, const QString& file)
{
    switch (step) {
    case Step::CrystalEnergy: typeIntoCell(body, 3, "Energy", QStringLiteral("7950.5")); break;
    case Step::CrystalPosition: typeIntoCell(body, 1, "X", QStringLiteral("6.25")); break;
    case Step::StartEnergy: typeInto(body.CA, "StartE", QStringLiteral("9000")); break;
    case Step::Count: typeInto(body.CA, "Num", QStringLiteral("9")); break;
    case Step::Indices: typeInto(body.MC, "IndexH", QStringLiteral("3")); break;
    case Step::Preset: body.MC->SelCrystal->setCurrentIndex(1); break;
    case Step::RotateAll: body.CA->RotateAll->click(); break;
    case Step::SetupType: typeButton(body.CA, 1)->click(); break;
    case Step::ResetTrails: body.ResetCPs->click(); break;
    case Step::Load: QVERIFY(body.load(file)); break;
    case Step::Comment: typeInto(&body, "Comment", QStringLiteral("a note")); break;
    }
}

} // namespace

class TestUndo : public KirondelTest {
    Q_OBJECT
private:
    // A layout of another type and count, saved, for the load step.
    static QString savedLayout(const QTemporaryDir& dir)
    {
        auto other = makeBody(layout(5, "4", "9500", "-40"));
        typeIntoCell(*other, 2, "Deg", QStringLiteral("33.5"));
        const QString path = dir.filePath(QStringLiteral("other.cfg"));
        QString error;
        if (!LayoutFileIO::write(path, LayoutWriter::write(other->layoutState()), error))
            qWarning("%s", qPrintable(error));
        return path;
    }

private Q_SLOTS:
    void everyStepUndoesAndRedoesExactly_data()
    {
        QTest::addColumn<int>("step");
        QTest::newRow("crystal energy") << int(Step::CrystalEnergy);
        QTest::newRow("crystal position") << int(Step::CrystalPosition);
        QTest::newRow("start energy (rebuild)") << int(Step::StartEnergy);
        QTest::newRow("count (fewer panels)") << int(Step::Count);
        QTest::newRow("lattice indices") << int(Step::Indices);
        QTest::newRow("preset") << int(Step::Preset);
        QTest::newRow("rotate all") << int(Step::RotateAll);
        QTest::newRow("setup type") << int(Step::SetupType);
        QTest::newRow("reset trails") << int(Step::ResetTrails);
        QTest::newRow("load") << int(Step::Load);
        QTest::newRow("comment") << int(Step::Comment);
    }
    void everyStepUndoesAndRedoesExactly()
    {
        QFETCH(int, step);
        QTemporaryDir dir;
        const QString file = savedLayout(dir);
        auto body = makeBody(layout(3, "12"));
        body->show();
        QVERIFY(QTest::qWaitForWindowActive(body.get()));
        // A rotation ready for Rotate All; a crystal edited by hand, which a
        // rebuild discards and its undo must bring back; and a few trail
        // points.
        typeInto(body->CA, "RotateAllDeg", QStringLiteral("5"));
        typeIntoCell(*body, 5, "Deg", QStringLiteral("15.125"));
        typeIntoCell(*body, 6, "Y", QStringLiteral("-2.5"));
        const Seen before = seen(*body);
        const int steps = body->history->stack.count();

        CHECKED(takeStep(*body, Step(step), file));
        const Seen after = seen(*body);
        QVERIFY(!(after == before));
        // One step, whatever the change took (a type change rebuilds twice).
        QCOMPARE(body->history->stack.count(), steps + 1);
        QVERIFY(body->menu->undoAction->isEnabled());

        // Ctrl+Z with the focus still where the edit was made.
        QTest::keySequence(body.get(), QKeySequence::Undo);
        QVERIFY2(seen(*body) == before, qPrintable(firstDifference(seen(*body), before)));
        QTest::keySequence(body.get(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
        QVERIFY2(seen(*body) == after, qPrintable(firstDifference(seen(*body), after)));
        QTest::keySequence(body.get(), QKeySequence::Undo);
        QTest::keySequence(body.get(), QKeySequence(Qt::CTRL | Qt::Key_Y));
        QVERIFY2(seen(*body) == after, qPrintable(firstDifference(seen(*body), after)));

        // All the way back to the window as it opened, then forward again to
        // where the step had left it.
        for (int i = 0; i <= steps; ++i)
            body->menu->undoAction->trigger();
        QVERIFY(!body->menu->undoAction->isEnabled());
        // Clean where the window opened; a loaded file is clean where it was loaded.
        QCOMPARE(body->isWindowModified(), Step(step) == Step::Load);
        Body fresh;
        QVERIFY2(seen(*body) == seen(fresh), qPrintable(firstDifference(seen(*body), seen(fresh))));
        for (int i = 0; i <= steps; ++i)
            body->menu->redoAction->trigger();
        QVERIFY(!body->menu->redoAction->isEnabled());
        QVERIFY2(seen(*body) == after, qPrintable(firstDifference(seen(*body), after)));
        QVERIFY(messageBoxes().isEmpty());
    }

    // Choosing a crystal brings the reflection it is used for, so that the
    // indices typed for another one do not leave it without a Bragg angle;
    // the choice is one step, and undo brings back the indices and the
    // crystal chosen before.
    void aPresetBringsItsReflection_data()
    {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QString>("hkl");
        QTest::addColumn<double>("d");
        const double qa = 4.9160;
        const double qc = 5.4054;
        QTest::newRow("Ge") << "Ge" << "1 1 1" << 5.6579 / std::sqrt(3.0);
        QTest::newRow("LiF") << "LiF" << "2 0 0" << 4.0270 / 2;
        QTest::newRow("graphite") << "Graphite (HOPG)" << "0 0 2" << 6.711 / 2;
        QTest::newRow("PET") << "PET" << "0 0 2" << 8.73 / 2;
        QTest::newRow("KAP") << "KAP" << "0 0 1" << 13.316;
        QTest::newRow("RbAP") << "RbAP" << "0 0 1" << 13.06;
        // Monoclinic: the (0 0 l) planes stand c sin(beta) / l apart.
        QTest::newRow("mica") << "Muscovite" << "0 0 2" << 20.097 * std::sin(95.18 * M_PI / 180) / 2;
        // Hexagonal: 1 / d^2 = 4 (h^2 + hk + k^2) / (3 a^2) + l^2 / c^2.
        QTest::newRow("quartz") << "α-Quartz" << "1 0 1" << 1 / std::sqrt(4 / (3 * qa * qa) + 1 / (qc * qc));
    }
    void aPresetBringsItsReflection()
    {
        QFETCH(QString, preset);
        QFETCH(QString, hkl);
        QFETCH(double, d);
        auto body = makeBody(layout(3, "10"));
        typeInto(body->MC, "IndexH", QStringLiteral("2"));
        typeInto(body->MC, "IndexK", QStringLiteral("2"));
        typeInto(body->MC, "IndexL", QStringLiteral("0"));
        const auto indices = [&body] {
            return QStringList{fieldText(body->MC, "IndexH"), fieldText(body->MC, "IndexK"),
                               fieldText(body->MC, "IndexL")}
                .join(QLatin1Char(' '));
        };
        QCOMPARE(indices(), QStringLiteral("2 2 0"));
        const QString spacingBefore = fieldText(body->MC, "Spacing");
        const int steps = body->history->stack.count();

        const int index = body->MC->SelCrystal->findText(preset);
        QVERIFY(index > 0);
        body->MC->SelCrystal->setCurrentIndex(index);
        QCOMPARE(indices(), hkl);
        QCOMPARE(fieldText(body->MC, "Spacing"), QString::number(d, 'g', 6));
        QCOMPARE(body->spacing(), fieldText(body->MC, "Spacing").toDouble());
        // Every crystal of the row reflects at its energy.
        QCOMPARE(body->NoBraggAngle->text(), QString());
        QCOMPARE(body->history->stack.count(), steps + 1);

        body->menu->undoAction->trigger();
        QCOMPARE(indices(), QStringLiteral("2 2 0"));
        QCOMPARE(body->MC->SelCrystal->currentIndex(), 0);
        QCOMPARE(fieldText(body->MC, "Spacing"), spacingBefore);
        body->menu->redoAction->trigger();
        QCOMPARE(indices(), hkl);
        QCOMPARE(body->MC->SelCrystal->currentIndex(), index);
        // Indices typed afterwards are taken as typed.
        typeInto(body->MC, "IndexL", QStringLiteral("4"));
        QCOMPARE(fieldText(body->MC, "IndexL"), QStringLiteral("4"));
        QCOMPARE(body->history->stack.count(), steps + 2);
    }

    // Keys pressed in the focused field, as a user presses them: after
    // Return the field holds no typing of its own, and Ctrl+Z, Ctrl+Shift+Z
    // and Ctrl+Y step the design; typing not yet applied is reverted first.
    void keysInTheFocusedFieldStepTheDesign_data()
    {
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::newRow("crystal energy") << "K" << "Energy" << "7950.5";
        QTest::newRow("crystal position") << "K" << "X" << "6.25";
        QTest::newRow("start energy") << "CA" << "StartE" << "9000";
        QTest::newRow("index") << "MC" << "IndexH" << "3";
        QTest::newRow("comment") << "Body" << "Comment" << "a note";
    }
    void keysInTheFocusedFieldStepTheDesign()
    {
        QFETCH(QString, panel);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        auto body = makeBody(layout(3, "6"));
        body->show();
        body->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(body.get()));
        const bool cell = panel == QLatin1String("K");
        QObject* parent = panel == QLatin1String("CA")   ? static_cast<QObject*>(body->CA)
                          : panel == QLatin1String("MC") ? static_cast<QObject*>(body->MC)
                                                         : body.get();
        // A cell of the crystal table is edited in an editor of its own.
        QLineEdit* edit = cell ? openCell(*body, 2, qPrintable(field)) : parent->findChild<QLineEdit*>(field);
        QVERIFY(edit);
        const Seen before = seen(*body);
        const QString shown = edit->text();
        const auto shownNow = [&] { return cell ? cellText(*body, 2, qPrintable(field)) : edit->text(); };
        const auto press = [](QKeyCombination key) {
            QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
        };
        const QKeyCombination ctrlZ(Qt::ControlModifier, Qt::Key_Z);
        const QKeyCombination ctrlShiftZ(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z);
        const QKeyCombination ctrlY(Qt::ControlModifier, Qt::Key_Y);

        // Typed and applied with Return: the focus stays in the field (in
        // the table, on the cell, whose editor closes).
        edit->setFocus();
        QCOMPARE(QApplication::focusWidget(), edit);
        edit->selectAll();
        QTest::keyClicks(QApplication::focusWidget(), typed);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        if (cell) {
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(crystalTable(*body)));
            QCOMPARE(crystalTable(*body)->currentIndex(), cellIndex(*body, 2, qPrintable(field)));
        } else {
            QCOMPARE(QApplication::focusWidget(), edit);
        }
        const Seen after = seen(*body);
        QVERIFY(!(after == before));

        press(ctrlZ);
        QVERIFY2(seen(*body) == before, qPrintable(firstDifference(seen(*body), before)));
        QCOMPARE(shownNow(), shown);
        press(ctrlShiftZ);
        QVERIFY2(seen(*body) == after, qPrintable(firstDifference(seen(*body), after)));
        press(ctrlZ);
        press(ctrlY);
        QVERIFY2(seen(*body) == after, qPrintable(firstDifference(seen(*body), after)));

        // Typing not applied yet: the first Ctrl+Z takes the typing back and
        // leaves the design; redo keys stay with the field while it types.
        const QString applied = shownNow();
        const int steps = body->history->stack.index();
        if (cell)
            edit = openCell(*body, 2, qPrintable(field));
        QVERIFY(edit);
        edit->end(false);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7"));
        QCOMPARE(edit->text(), applied + QLatin1Char('7'));
        press(ctrlShiftZ);
        QCOMPARE(body->history->stack.index(), steps);
        press(ctrlZ);
        QCOMPARE(edit->text(), applied);
        QCOMPARE(body->history->stack.index(), steps);
        // Ctrl+Shift+Z brings the typing back before it steps the design's
        // history, and Ctrl+Z takes it back again.
        press(ctrlShiftZ);
        QCOMPARE(edit->text(), applied + QLatin1Char('7'));
        QCOMPARE(body->history->stack.index(), steps);
        press(ctrlZ);
        QCOMPARE(edit->text(), applied);
        QCOMPARE(body->history->stack.index(), steps);
        QVERIFY2(seen(*body) == after, qPrintable(firstDifference(seen(*body), after)));
        // The typing is gone: the next Ctrl+Z is the design's.
        press(ctrlZ);
        QVERIFY2(seen(*body) == before, qPrintable(firstDifference(seen(*body), before)));

        // A visit that typed the shown text again leaves nothing to revert.
        press(ctrlY);
        edit->selectAll();
        QTest::keyClicks(QApplication::focusWidget(), edit->text());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(body->history->stack.index(), steps);
        press(ctrlZ);
        QVERIFY2(seen(*body) == before, qPrintable(firstDifference(seen(*body), before)));
    }

    // A copy of the current layout edited by hand in its crystal lines
    // alone: the lattice and setup fields load as they stand, and the load
    // is still one step that undo takes back whole.
    void loadingAHandEditedCopyIsOneStep_data()
    {
        QTest::addColumn<QStringList>("edits"); // "field line name|crystal|new value"
        QTest::addColumn<QStringList>("shown"); // "crystal|field|text shown"
        QTest::newRow("one crystal moved") << QStringList{"Crystal Pos X|2|6.5"} << QStringList{"2|X|    6.50000"};
        QTest::newRow("two crystals: one lowered, one retuned")
            << QStringList{"Crystal Pos Y|0|-1.25", "Crystal Energy|4|7930"}
            << QStringList{"0|Y|   -1.25000", "4|Energy| 7930.0000"};
    }
    void loadingAHandEditedCopyIsOneStep()
    {
        QFETCH(QStringList, edits);
        QFETCH(QStringList, shown);
        QTemporaryDir dir;
        auto body = makeBody(layout(3, "6"));
        const QString path = dir.filePath(QStringLiteral("copy.cfg"));
        QString text = QString::fromUtf8(LayoutWriter::write(body->layoutState()));
        for (const QString& e : edits) {
            const QStringList part = e.split(QLatin1Char('|'));
            const QRegularExpression line(QStringLiteral("^(# %1 *: %2 :).*$").arg(part[0], part[1]),
                                          QRegularExpression::MultilineOption);
            QVERIFY2(line.match(text).hasMatch(), qPrintable(e));
            text.replace(line, QStringLiteral("\\1 ") + part[2]);
        }
        CHECKED(TestSupport::writeBytes(path, text.toUtf8()));
        const Seen before = seen(*body);
        const int steps = body->history->stack.count();

        QVERIFY(body->load(path));
        for (const QString& sh : shown) {
            const QStringList part = sh.split(QLatin1Char('|'));
            QCOMPARE(cellText(*body, part[0].toInt(), qPrintable(part[1])), part[2]);
        }
        const Seen after = seen(*body);
        QCOMPARE(body->history->stack.count(), steps + 1);
        body->menu->undoAction->trigger();
        QVERIFY2(seen(*body) == before, qPrintable(firstDifference(seen(*body), before)));
        body->menu->redoAction->trigger();
        QVERIFY2(seen(*body) == after, qPrintable(firstDifference(seen(*body), after)));
    }

    // An edit made after undoing a step that replaced the rows belongs to
    // the rows shown now: undoing it brings back this layout's crystal, not
    // the one of the layout that was undone.
    void anEditAfterUndoingAWholeLayoutUndoesToTheCurrentRow_data()
    {
        QTest::addColumn<int>("step");
        QTest::newRow("rebuild") << int(Step::StartEnergy);
        QTest::newRow("setup change") << int(Step::SetupType);
        QTest::newRow("load") << int(Step::Load);
    }
    void anEditAfterUndoingAWholeLayoutUndoesToTheCurrentRow()
    {
        QFETCH(int, step);
        QTemporaryDir dir;
        const QString file = savedLayout(dir);
        auto body = makeBody(layout(3, "6"));
        CHECKED(takeStep(*body, Step(step), file));
        // The crystal of the replaced layout differs from the current one.
        const QString replaced = cellText(*body, 2, "X");
        body->menu->undoAction->trigger();
        const Seen current = seen(*body);
        QVERIFY(cellText(*body, 2, "X") != replaced);

        typeIntoCell(*body, 2, "X", QStringLiteral("4.75"));
        QVERIFY(!(seen(*body) == current));
        body->menu->undoAction->trigger();
        QVERIFY2(seen(*body) == current, qPrintable(firstDifference(seen(*body), current)));
        // And redo makes the edit again on this layout.
        body->menu->redoAction->trigger();
        QCOMPARE(cellText(*body, 2, "X"), QStringLiteral("    4.75000"));
        QCOMPARE(body->crystalList.size(), 6);
    }

    void anEditAfterAnUndoDropsTheRedo()
    {
        auto body = makeBody(layout(3, "6"));
        typeIntoCell(*body, 1, "Energy", QStringLiteral("7990"));
        body->menu->undoAction->trigger();
        QVERIFY(body->menu->redoAction->isEnabled());
        const Seen undone = seen(*body);
        typeIntoCell(*body, 2, "Energy", QStringLiteral("7960"));
        QVERIFY(!body->menu->redoAction->isEnabled());
        body->menu->undoAction->trigger();
        QVERIFY2(seen(*body) == undone, qPrintable(firstDifference(seen(*body), undone)));
    }

    void shortcutsWorkFromAPlotWindow()
    {
        auto body = std::make_unique<Body>();
        const Seen start = seen(*body);
        typeIntoCell(*body, 2, "Length", QStringLiteral("5"));
        const Seen edited = seen(*body);
        body->focusWindow.show();
        body->focusWindow.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&body->focusWindow));
        QTest::keySequence(&body->focusWindow, QKeySequence::Undo);
        QVERIFY(seen(*body) == start);
        QTest::keySequence(&body->focusWindow, QKeySequence(Qt::CTRL | Qt::Key_Y));
        QVERIFY(seen(*body) == edited);
    }

    void theStepsNameWhatTheyUndo()
    {
        auto body = makeBody(layout(3, "6"));
        typeIntoCell(*body, 3, "Energy", QStringLiteral("7950"));
        QCOMPARE(body->menu->undoAction->text(), QStringLiteral("&Undo Edit Crystal 4"));
        typeButton(body->CA, 6)->click();
        QCOMPARE(body->menu->undoAction->text(), QStringLiteral("&Undo Setup Type 6"));
        body->ResetCPs->click();
        QCOMPARE(body->menu->undoAction->text(), QStringLiteral("&Undo Reset Trails"));
        body->menu->undoAction->trigger();
        QCOMPARE(body->menu->redoAction->text(), QStringLiteral("&Redo Reset Trails"));
    }

    void aThousandStepsAreKept()
    {
        auto body = makeBody(layout(3, "3"));
        QVERIFY(body->history->stack.undoLimit() >= 1000);
        const Seen start = seen(*body);
        const int n = TestSupport::sanitized() ? 1000 : 1100;
        for (int i = 0; i < n; ++i)
            typeIntoCell(*body, i % 3, "Energy", QString::number(7900 + i));
        QCOMPARE(body->history->stack.count(), std::min(n, body->history->stack.undoLimit()));
        while (body->history->stack.canUndo())
            body->history->stack.undo();
        if (n <= body->history->stack.undoLimit())
            QVERIFY(seen(*body) == start);
    }

    // A step keeps what it changed, not a copy of every row: rebuilds at
    // 300 crystals hold a few hundred bytes each in the history.
    void stepsKeepNoCopiesOfTheRows()
    {
        if (mallinfo2().uordblks == 0)
            QSKIP("the allocator in use does not report the heap in use");
        auto body = makeBody(layout(3, "300"));
        QCOMPARE(body->crystalList.size(), 300);
        for (int i = 0; i < 20; ++i)
            (i % 2 ? body->CA->Type3 : body->CA->Type4)->click();
        QVERIFY(body->history->stack.count() >= 20);
        const double before = static_cast<double>(mallinfo2().uordblks);
        body->history->stack.clear();
        const double held = before - static_cast<double>(mallinfo2().uordblks);
        // One row is some two hundred bytes: a copy of the rows per step,
        // even an empty list with room for them, would hold a megabyte.
        QVERIFY2(held < 20 * 4096.0, qPrintable(QString::number(held)));
    }

    void theModifiedMarkFollowsTheHistory()
    {
        QTemporaryDir dir;
        auto body = std::make_unique<Body>();
        QVERIFY(!body->isWindowModified());
        QVERIFY(body->windowTitle().contains(QStringLiteral("[*]")));
        typeIntoCell(*body, 1, "Energy", QStringLiteral("7990"));
        QVERIFY(body->isWindowModified());
        body->menu->undoAction->trigger();
        QVERIFY(!body->isWindowModified());
        body->menu->redoAction->trigger();
        QVERIFY(body->isWindowModified());

        const QString path = dir.filePath(QStringLiteral("saved.cfg"));
        QVERIFY(body->save(path));
        QVERIFY(!body->isWindowModified());
        QCOMPARE(body->windowTitle(), QStringLiteral("saved.cfg[*] - Kirondel"));
        const QByteArray bytes = TestSupport::fileBytes(path);
        const QDateTime written = QFileInfo(path).lastModified();

        // Undo and redo never touch the file.
        body->menu->undoAction->trigger();
        QVERIFY(body->isWindowModified());
        body->menu->redoAction->trigger();
        QVERIFY(!body->isWindowModified());
        typeIntoCell(*body, 2, "Energy", QStringLiteral("7970"));
        body->menu->undoAction->trigger();
        body->menu->undoAction->trigger();
        QCOMPARE(TestSupport::fileBytes(path), bytes);
        QCOMPARE(QFileInfo(path).lastModified(), written);
    }

    void visitingAFieldMakesNoStep()
    {
        auto body = makeBody(layout(3, "6"));
        const int steps = body->history->stack.count();
        const Seen start = seen(*body);
        for (const char* cell : {"Deg", "Energy"}) {
            QTest::keyClick(openCell(*body, 3, cell), Qt::Key_Return);
            body->CA->DE->setFocus();
        }
        for (QLineEdit* field : {body->CA->StartE, body->MC->IndexH, body->Comment}) {
            field->setFocus();
            QTest::keyClick(field, Qt::Key_Return);
            body->CA->DE->setFocus();
        }
        QCOMPARE(body->history->stack.count(), steps);
        QVERIFY(seen(*body) == start);
    }
};

KIRONDEL_GUI_TEST_MAIN(TestUndo)
#include "tst_undo.moc"
