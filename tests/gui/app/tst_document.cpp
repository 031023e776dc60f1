// The layout as a document: the current file in the title, Save and Save As
// (with the suffix), the question before unsaved changes are closed, a file
// named on the command line or dropped on the window, the recent files, and
// the folder the dialogs start in.

#include <QAction>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QSettings>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QUrl>

#include "gui/app/LanguageChoice.h"
#include "gui/app/LayoutDocument.h"
#include "gui/app/MainMenu.h"
#include "gui/app/RecentFiles.h"
#include "model/history/LayoutHistory.h"
#include "support/GuiSupport.h"

using namespace GuiSupport;

// Drives whole Body windows through key events, menu actions, drops and dialogs, then checks the
// title, the modified mark, the bytes on disk and the recent list. Input files come from saved(),
// which writes them through a Body of its own that is never shown. Closing with changes blocks
// until its questions are answered, so those tests arrange the answers first, with
// answerNextMessageBox and a single-shot timer, and call close or quit afterwards. The recent
// files and the dialog folder outlive a Body, so a window built later, even in another test, can
// start with what an earlier one left.
class TestDocument : public KirondelTest {
    Q_OBJECT
private:
    // Returns the path of the written layout, or a null string if the save failed. The comment
    // text is what callers later look for in the Comment field to prove that this very file was
    // loaded.
    static QString saved(const QTemporaryDir& dir, const QString& name, const QString& comment)
    {
        Body source;
        typeInto(&source, "Comment", comment);
        const QString path = dir.filePath(name);
        // QVERIFY cannot be used here: it leaves with a plain return, which does not compile in a
        // function that returns a value. The caller has to test the path instead.
        if (!source.save(path))
            return QString();
        return path;
    }

private Q_SLOTS:
    void saveAsGivesTheSuffixAndSaveWritesTheCurrentFile()
    {
        QTemporaryDir dir;
        Body body;
        body.show();
        // Shortcuts fire only in the active window, so the key sequences below depend on this
        // wait.
        QVERIFY(QTest::qWaitForWindowActive(&body));
        // Qt's windowTitle() returns the "[*]" placeholder as it stands, whether or not the window
        // is modified. The title therefore names the file only, and the mark has to be checked
        // through isWindowModified().
        QCOMPARE(body.windowTitle(), QStringLiteral("Untitled[*] - Kirondel"));
        typeIntoCell(body, 2, "Energy", QStringLiteral("7975"));
        QVERIFY(body.isWindowModified());

        // Save with no file yet asks for a name, as Save As does.
        QTest::keySequence(&body, QKeySequence::Save);
        // This line is reached while the dialog is still open, so Save must not block here. A
        // dialog run with exec() would hold the test inside keySequence.
        QVERIFY(body.document->saveDialog.isVisible());
        chooseInDialog(body.document->saveDialog, dir.filePath(QStringLiteral("first")));
        const QString first = dir.filePath(QStringLiteral("first.cfg"));
        QVERIFY(QFile::exists(first));
        // The suffix has to be added before anything is written; a file under the bare name would
        // mean that the chosen name was used as well.
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("first"))));
        QCOMPARE(body.document->currentFile(), first);
        QCOMPARE(body.windowTitle(), QStringLiteral("first.cfg[*] - Kirondel"));
        QVERIFY(!body.isWindowModified());

        // Save again writes the current file without a question.
        typeIntoCell(body, 3, "Energy", QStringLiteral("7960"));
        QVERIFY(body.isWindowModified());
        // The dialog may have taken the activation with it, so the window is made active again
        // before the next shortcut.
        body.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&body));
        QTest::keySequence(&body, QKeySequence::Save);
        QVERIFY(!body.document->saveDialog.isVisible());
        QVERIFY(!body.isWindowModified());
        // The row given to typeIntoCell is the number in the file line, and the value is written
        // with four decimals: row 3 and "7960" give "3 :  7960.0000".
        QVERIFY(TestSupport::fileLines(first).contains(QStringLiteral("# Crystal Energy     : 3 :  7960.0000")));

        // Save As asks, and a name with a suffix of its own keeps it.
        body.menu->saveAsAction->trigger();
        QVERIFY(body.document->saveDialog.isVisible());
        chooseInDialog(body.document->saveDialog, dir.filePath(QStringLiteral("second.layout")));
        QCOMPARE(body.document->currentFile(), dir.filePath(QStringLiteral("second.layout")));
        QCOMPARE(body.windowTitle(), QStringLiteral("second.layout[*] - Kirondel"));
        QCOMPARE(LayoutDocument::withSuffix(QStringLiteral("/x/a")), QStringLiteral("/x/a.cfg"));
        // Only a dot in the file name counts as a suffix. The dot in the folder "x.d" must not, or
        // "a" would be left without one.
        QCOMPARE(LayoutDocument::withSuffix(QStringLiteral("/x.d/a")), QStringLiteral("/x.d/a.cfg"));
        QCOMPARE(LayoutDocument::withSuffix(QStringLiteral("/x/a.txt")), QStringLiteral("/x/a.txt"));
    }

    void closingAsksAboutUnsavedChanges_data()
    {
        // The button travels as an int and is cast back at its use. Save is the one answer that
        // both closes and writes; Discard closes with the file untouched, and Cancel does neither.
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("written");
        QTest::newRow("Save") << int(QMessageBox::Save) << true << true;
        QTest::newRow("Discard") << int(QMessageBox::Discard) << true << false;
        QTest::newRow("Cancel") << int(QMessageBox::Cancel) << false << false;
    }
    void closingAsksAboutUnsavedChanges()
    {
        QFETCH(int, answer);
        QFETCH(bool, closed);
        QFETCH(bool, written);
        QTemporaryDir dir;
        const QString path = saved(dir, QStringLiteral("layout.cfg"), QStringLiteral("as saved"));
        QVERIFY(!path.isEmpty());
        // The reference for "written" below. The edit must therefore change the file's contents:
        // if 20 were already the angle of row 1, saving could give the same bytes and the Save row
        // would fail.
        const QByteArray before = TestSupport::fileBytes(path);
        Body body;
        body.show();
        // Loading makes this the current file, so the answer Save can write straight to it with no
        // file dialog to serve.
        QVERIFY(body.load(path));
        QVERIFY(!body.isWindowModified());
        typeIntoCell(body, 1, "Deg", QStringLiteral("20"));
        const LayoutState edited = body.layoutState();

        QString question;
        // Has to come before the quit, which does not return until the question is answered. The
        // text of the question is handed back through the pointer, so the string must live until
        // then.
        answerNextMessageBox(QMessageBox::StandardButton(answer), &question);
        body.menu->quitAction->trigger();
        QVERIFY2(question.contains(QStringLiteral("not saved")), qPrintable(question));
        // Body is a local object, so it can still be asked about its state after it has closed.
        QCOMPARE(!body.isVisible(), closed);
        // One comparison serves all three rows: the bytes must differ after Save and must be the
        // same after Discard and Cancel.
        QCOMPARE(TestSupport::fileBytes(path) != before, written);
        if (written)
            QVERIFY(TestSupport::fileLines(path).contains(QStringLiteral("# Crystal Deg        : 1 :   20.000000")));
        if (!closed) {
            // Cancel keeps everything: the edit, the mark, the history.
            QVERIFY(body.layoutState() == edited);
            QVERIFY(body.isWindowModified());
            QVERIFY(body.menu->undoAction->isEnabled());
        }
    }

    void closingWithNothingUnsavedAsksNothing()
    {
        Body body;
        body.show();
        QVERIFY(QTest::qWaitForWindowExposed(&body));
        typeIntoCell(body, 1, "Deg", QStringLiteral("20"));
        // Undoing the only edit brings the history back to where the window started. That has to
        // count as unmodified, even though something was typed.
        body.menu->undoAction->trigger();
        QVERIFY(body.close());
        // No answer is arranged in this test, so the close has to succeed without one.
        QVERIFY(messageBoxes().isEmpty());
    }

    void savingWhileClosingAsksForANameWhenThereIsNone()
    {
        QTemporaryDir dir;
        Body body;
        body.show();
        typeIntoCell(body, 1, "Deg", QStringLiteral("20"));
        // Save, then the dialog: cancelled, the window stays.
        answerNextMessageBox(QMessageBox::Save);
        // close() waits for the dialog, so the rejection is scheduled beforehand and runs from the
        // event loop inside that call. The 200 ms must outlast the question and the opening of the
        // dialog, since rejecting a dialog that is not open yet would end nothing. With the dialog
        // as context, the timer dies with it.
        QTimer::singleShot(200, &body.document->saveDialog, [&body] { body.document->saveDialog.reject(); });
        // The cancelled dialog must cancel the close as well. The edit is still unsaved
        // afterwards, which is why the second close asks again and needs an answer of its own.
        QVERIFY(!body.close());
        QVERIFY(body.isVisible());
        // Save, then a name: written and closed.
        answerNextMessageBox(QMessageBox::Save);
        const QString name = dir.filePath(QStringLiteral("closing"));
        // The name is captured by value and the window by reference; both outlive the close() call
        // in which the timer fires.
        QTimer::singleShot(200, &body.document->saveDialog, [&body, name] { chooseInDialog(body.document->saveDialog, name); });
        QVERIFY(body.close());
        // The suffix is added on the way through closing too: "closing" is chosen and
        // "closing.cfg" is read.
        QVERIFY(TestSupport::fileLines(name + QStringLiteral(".cfg")).contains(
            QStringLiteral("# Crystal Deg        : 1 :   20.000000")));
    }

    // The name chosen while closing cannot be written: the error shows,
    // and the window stays open with its changes, still unsaved.
    void aSaveThatFailsWhileClosingKeepsTheWindow()
    {
        Body body;
        body.show();
        QVERIFY(QTest::qWaitForWindowActive(&body));
        typeIntoCell(body, 1, "Deg", QStringLiteral("20"));
        // Taken after the edit, so the comparison below shows that the failed save and the refused
        // close changed nothing in the layout.
        const LayoutState edited = body.layoutState();
        // No file can be made in /proc, not even by the superuser.
        const QString name = QStringLiteral("/proc/kirondel-closing");
        answerNextMessageBox(QMessageBox::Save);
        QTimer::singleShot(200, &body.document->saveDialog, [&body, name] { chooseInDialog(body.document->saveDialog, name); });
        QVERIFY(!body.close());
        // The error stays on screen over the window until it is read.
        QString error;
        for (QMessageBox* box : messageBoxes()) {
            // The list can hold boxes that are no longer on screen, such as the question just
            // answered. Only visible ones count, so the text must come from the error itself.
            if (box->isVisible())
                error += box->text();
        }
        QVERIFY2(error.contains(QStringLiteral("kirondel-closing.cfg")), qPrintable(error));
        QVERIFY(body.isVisible());
        QVERIFY(body.layoutState() == edited);
        QVERIFY(body.isWindowModified());
        QVERIFY(body.menu->undoAction->isEnabled());
        // A name becomes the current file only once it has been written. Were it taken over before
        // the write, the title would show "kirondel-closing.cfg" here.
        QCOMPARE(body.windowTitle(), QStringLiteral("Untitled[*] - Kirondel"));
        QVERIFY(!QFile::exists(name + QStringLiteral(".cfg")));
        // The error box outlives close(), so it is cleared away here and cannot turn up in a later
        // test that looks at messageBoxes().
        closeMessageBoxes();
    }

    void aFileDroppedOnTheWindowIsLoaded()
    {
        QTemporaryDir dir;
        const QString path = saved(dir, QStringLiteral("dropped.cfg"), QStringLiteral("dropped here"));
        Body body;
        body.show();
        QVERIFY(QTest::qWaitForWindowExposed(&body));
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        const QPoint at = body.rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Enter and drop are sent by hand in the order Qt uses, since a drop follows only where
        // the enter was accepted. sendEvent delivers at once, so the events and their mime data
        // can live on the stack.
        QApplication::sendEvent(&body, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&body, &drop);
        QCOMPARE(body.Comment->text(), QStringLiteral("dropped here"));
        QCOMPARE(body.document->currentFile(), path);

        // Text, or two files at once, is no layout to drop.
        QMimeData text;
        text.setText(QStringLiteral("hello"));
        QDragEnterEvent refused(at, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
        // Cleared first, so an accepted event afterwards could only be the window's own doing.
        refused.setAccepted(false);
        QApplication::sendEvent(&body, &refused);
        QVERIFY(!refused.isAccepted());
        QMimeData two;
        // The same good file twice: it was accepted alone above, so here the number of files must
        // be what gets it refused.
        two.setUrls({QUrl::fromLocalFile(path), QUrl::fromLocalFile(path)});
        QDragEnterEvent refusedToo(at, Qt::CopyAction, &two, Qt::LeftButton, Qt::NoModifier);
        refusedToo.setAccepted(false);
        QApplication::sendEvent(&body, &refusedToo);
        QVERIFY(!refusedToo.isAccepted());
    }

    void theCommandLineNamesAFile_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("file");
        // The first argument is the program's name and is no candidate for the file, so this row
        // expects an empty string.
        QTest::newRow("none") << QStringList{"kirondel"} << QString();
        QTest::newRow("a file") << QStringList{"kirondel", "a.cfg"} << "a.cfg";
        QTest::newRow("after the language") << QStringList{"kirondel", "-e", "a.cfg"} << "a.cfg";
        QTest::newRow("before the language") << QStringList{"kirondel", "a.cfg", "-j"} << "a.cfg";
        QTest::newRow("the first of two") << QStringList{"kirondel", "a.cfg", "b.cfg"} << "a.cfg";
        QTest::newRow("an option is no file") << QStringList{"kirondel", "-jx"} << QString();
        // After "--" a leading dash no longer marks an option, so "-e.cfg" is a file here, while
        // "-jx" in the row above is not.
        QTest::newRow("after --") << QStringList{"kirondel", "--", "-e.cfg"} << "-e.cfg";
    }
    void theCommandLineNamesAFile()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, file);
        QCOMPARE(LanguageChoice::layoutFile(args), file);
    }

    void recentFilesListTheLastEight()
    {
        QTemporaryDir dir;
        QStringList paths;
        // Ten files, r0 to r9, are two more than the list keeps, so the oldest have to fall off
        // the end.
        for (int i = 0; i < 10; ++i)
            paths << saved(dir, QStringLiteral("r%1.cfg").arg(i), QStringLiteral("recent %1").arg(i));
        {
            // The inner scope destroys this window before the next is built, so the second one has
            // only the stored list to go by.
            Body body;
            for (const QString& p : paths)
                QVERIFY(body.load(p));
            // Loading one again moves it to the top.
            QVERIFY(body.load(paths[4]));
            // After ten loads the list is r9 down to r2. Loading r4 again moves it instead of
            // adding it twice, so the length stays at eight and r2 keeps its place; a duplicate
            // would have pushed r2 out.
            QStringList expected{paths[4], paths[9], paths[8], paths[7], paths[6], paths[5], paths[3], paths[2]};
            QCOMPARE(body.menu->recent->files(), expected);
        }
        // Kept between runs, and listed in the menu; choosing one loads it.
        Body body;
        // The menu is not popped up here, so the signal that popup() would send is emitted by
        // hand.
        Q_EMIT body.menu->recentMenu->aboutToShow();
        QList<QAction*> actions;
        for (QAction* a : body.menu->recentMenu->actions()) {
            // File entries are told from the menu's other actions by the data they carry.
            if (!a->isSeparator() && a->data().isValid())
                actions << a;
        }
        QCOMPARE(actions.size(), 8);
        // The number is the entry's key and counts from 1, so actions[0] has "&1".
        QCOMPARE(actions[0]->text(), QStringLiteral("&1 r4.cfg"));
        QCOMPARE(actions[1]->text(), QStringLiteral("&2 r9.cfg"));
        actions[1]->trigger();
        QCOMPARE(body.Comment->text(), QStringLiteral("recent 9"));
        QCOMPARE(body.menu->recent->files().first(), paths[9]);
        // The dialogs start in the folder of the last file.
        QCOMPARE(body.document->loadDialog.directory().absolutePath(), QDir(dir.path()).absolutePath());
        QCOMPARE(body.document->saveDialog.directory().absolutePath(), QDir(dir.path()).absolutePath());
        // Built while the other window still exists and without loading anything: the folder must
        // already be stored by then, not first when a window is destroyed.
        Body next;
        QCOMPARE(next.document->loadDialog.directory().absolutePath(), QDir(dir.path()).absolutePath());
    }

    // An "&" in a file name is shown as itself in Open Recent: the number
    // stays the entry's only key, and the letter after the "&" is none.
    void anAmpersandInARecentNameIsShownAndIsNoKey()
    {
        QTemporaryDir dir;
        const QString ampersand = saved(dir, QStringLiteral("R&D.cfg"), QStringLiteral("research"));
        const QString plain = saved(dir, QStringLiteral("plain.cfg"), QStringLiteral("plain"));
        {
            Body earlier;
            // Loaded first, so it comes second in the list, after plain.cfg. That is why its entry
            // has the key 2 below.
            QVERIFY(earlier.load(ampersand));
            QVERIFY(earlier.load(plain));
        }
        Body body;
        body.show();
        QVERIFY(QTest::qWaitForWindowActive(&body));
        QMenu* menu = body.menu->recentMenu;
        // popup() returns at once, unlike exec(), so the test can go on and send keys to the open
        // menu.
        menu->popup(body.mapToGlobal(QPoint(20, 20)));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        QAction* entry = nullptr;
        for (QAction* a : menu->actions()) {
            // Found by the path in its data, because the text of the entry is what is being
            // tested.
            if (a->data().toString() == ampersand)
                entry = a;
        }
        QVERIFY(entry);
        // A single "&" marks the key and "&&" stands for one shown "&". So "R&D.cfg" becomes
        // "R&&D.cfg", and the only key mark is the one before the 2.
        QCOMPARE(entry->text(), QStringLiteral("&2 R&&D.cfg"));
        QCOMPARE(QKeySequence::mnemonic(entry->text()), QKeySequence(Qt::ALT | Qt::Key_2));
        // What the menu shows: the text without its key marks.
        QCOMPARE(entry->iconText(), QStringLiteral("2 R&D.cfg"));

        // D chooses nothing; 2 loads the file.
        QTest::keyClick(menu, Qt::Key_D);
        // D is tried before 2 because choosing an entry would close the menu. The new window's
        // empty Comment shows that neither file was loaded.
        QCOMPARE(body.Comment->text(), QString());
        QVERIFY(menu->isVisible());
        QTest::keyClick(menu, Qt::Key_2);
        QCOMPARE(body.Comment->text(), QStringLiteral("research"));
        QCOMPARE(body.document->currentFile(), ampersand);
    }
};

// The Q_OBJECT class is defined in this .cpp file, so its moc output is included after it; without
// that the test slots would not link.
KIRONDEL_GUI_TEST_MAIN(TestDocument)
#include "tst_document.moc"
