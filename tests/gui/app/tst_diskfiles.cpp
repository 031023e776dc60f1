// The files behind a layout: a file that is no layout never becomes the
// current file, a file cut short only when the user says so, a file that
// someone else changed is not replaced without a question, a long comment
// comes back whole, and numbers typed with the locale's decimal comma are
// read.

#include <QAbstractButton>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTimer>
#include <QUndoStack>
#include <fcntl.h>
#include <sys/stat.h>

#include "gui/app/MainMenu.h"
#include "gui/app/RecentFiles.h"
#include "gui/optics/FieldColour.h"
#include "model/history/LayoutHistory.h"
#include "support/GuiSupport.h"
#include "support/LayoutSupport.h"

using namespace GuiSupport;
using TestSupport::fileBytes;
using TestSupport::writeBytes;

namespace {

// Clicks the button of the next message box whose text is `button`, once
// the box shows (also from inside its own event loop); the box's text goes
// to *text.
void clickInNextBox(const QString& button, QString* text = nullptr)
{
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, button, text] {
        for (QMessageBox* box : messageBoxes()) {
            if (!box->isVisible())
                continue;
            for (QAbstractButton* b : box->buttons()) {
                if (b->text() != button)
                    continue;
                if (text)
                    *text = box->text();
                poll->stop();
                poll->deleteLater();
                b->click();
                return;
            }
        }
    });
    poll->start();
}

QByteArray savedText(int num, const QString& comment = QStringLiteral("saved"))
{
    LayoutState s = LayoutSupport::built(LayoutSupport::startLayout(), LayoutSupport::params(3, QString::number(num)));
    s.comment = comment;
    return LayoutSupport::text(s).toUtf8();
}

// A saved layout of `num` crystals at path, loaded into the window on screen.
void showLoaded(Body& body, const QString& path, int num = 5)
{
    writeBytes(path, savedText(num));
    body.show();
    QVERIFY(QTest::qWaitForWindowActive(&body));
    QVERIFY(body.load(path));
}

// A file changed by another program: other bytes and another time.
void changeBehindTheProgram(const QString& path)
{
    writeBytes(path, savedText(4, QStringLiteral("someone else's")));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
}

// Another program rewrites the file in place with as many bytes (its
// inode and size stay), and puts its modification time back to the
// nanosecond when `timePutBack`; only its status change time then tells.
void rewriteInPlace(const QString& path, bool timePutBack)
{
    struct stat before;
    QVERIFY(::stat(QFile::encodeName(path).constData(), &before) == 0);
    QByteArray bytes = fileBytes(path);
    const int at = bytes.lastIndexOf("saved");
    QVERIFY(at > 0);
    bytes.replace(at, 5, "Saved");
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QCOMPARE(f.write(bytes), qint64(bytes.size()));
    f.close();
    const struct timespec times[2] = {before.st_atim,
                                      timePutBack ? before.st_mtim : timespec{before.st_mtim.tv_sec + 1, 0}};
    QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0);
    struct stat after;
    QVERIFY(::stat(QFile::encodeName(path).constData(), &after) == 0);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_size, before.st_size);
    QCOMPARE(after.st_mtim.tv_nsec == before.st_mtim.tv_nsec && after.st_mtim.tv_sec == before.st_mtim.tv_sec,
             timePutBack);
}

}

class TestDiskFiles : public KirondelTest {
    Q_OBJECT
private Q_SLOTS:
    void cleanup()
    {
        closeMessageBoxes();
        QLocale::setDefault(QLocale::c());
    }

    void aFileThatIsNoLayoutChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("notes") << QByteArray("my notes\n");
        QTest::newRow("empty") << QByteArray();
        QByteArray binary;
        for (int i = 0; i < 2048; ++i)
            binary += static_cast<char>(i * 37 % 256);
        QTest::newRow("binary") << binary;
        QTest::newRow("keys cut to nothing") << QByteArray("# Comment\n# Start Energy:\n");
    }
    void aFileThatIsNoLayoutChangesNothing()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("notes.cfg"));
        writeBytes(path, bytes);
        Body body;
        const QStringList before = snapshot(body);
        const int steps = body.history->stack.count();
        QVERIFY(!body.load(path));
        const QList<QMessageBox*> boxes = messageBoxes();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first()->text(), QStringLiteral("notes.cfg is not a Kirondel layout."));
        QCOMPARE(snapshot(body), before);
        QCOMPARE(body.history->stack.count(), steps);
        QVERIFY(body.document->currentFile().isEmpty());
        QVERIFY(!body.menu->recent->files().contains(QFileInfo(path).absoluteFilePath()));
        // Save asks for a name: the file is not written.
        typeIntoCell(body, 1, "Energy", QStringLiteral("7990"));
        body.Save->click();
        QVERIFY(body.document->saveDialog.isVisible());
        body.document->saveDialog.reject();
        QCOMPARE(fileBytes(path), bytes);
    }

    void aFileCutShortBecomesCurrentOnlyWhenTheUserSaysSo()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("cut.cfg"));
        const QByteArray whole = savedText(3);
        // Cut in the middle of the last crystal, with a bell and a tab in
        // the last line.
        const QByteArray cut = whole.left(whole.indexOf("# Crystal Length     : 2")) + "# Crystal\a\tLength 2 : "
                               + QByteArray(200, 'x');
        writeBytes(path, cut);
        {
            Body body;
            QVERIFY(body.load(path));
            QList<QMessageBox*> boxes = messageBoxes();
            QCOMPARE(boxes.size(), 1);
            // No more than 80 characters of the file, its controls escaped.
            const QString text = boxes.first()->text();
            const QString quoted = text.mid(text.indexOf(QStringLiteral("Last line read: ")) + 16);
            QCOMPARE(quoted.size(), 80);
            QVERIFY2(quoted.startsWith(QStringLiteral("# Crystal\\x07\\tLength 2 : xxx")), qPrintable(quoted));
            QVERIFY(quoted.endsWith(QChar(0x2026)));
            QVERIFY(body.document->currentFile().isEmpty());
            QVERIFY(!body.menu->recent->files().contains(QFileInfo(path).absoluteFilePath()));
            boxes.first()->button(QMessageBox::No)->click();
            QVERIFY(body.document->currentFile().isEmpty());
        }
        closeMessageBoxes();
        Body body;
        QVERIFY(body.load(path));
        messageBoxes().first()->button(QMessageBox::Yes)->click();
        QCOMPARE(body.document->currentFile(), QFileInfo(path).absoluteFilePath());
        QVERIFY(body.menu->recent->files().contains(QFileInfo(path).absoluteFilePath()));
        // A save onto it asks first: Cancel keeps the file as it was.
        typeIntoCell(body, 1, "Energy", QStringLiteral("7990"));
        QString asked;
        clickInNextBox(QStringLiteral("Cancel"), &asked);
        body.Save->click();
        QVERIFY2(asked.contains(QStringLiteral("cut short")), qPrintable(asked));
        QCOMPARE(fileBytes(path), cut);
        clickInNextBox(QStringLiteral("Overwrite"));
        body.Save->click();
        QCOMPARE(fileBytes(path), LayoutSupport::text(body.layoutState()).toUtf8());
        // Written whole, it is an ordinary file again.
        closeMessageBoxes();
        typeIntoCell(body, 1, "Energy", QStringLiteral("7980"));
        body.Save->click();
        QVERIFY(messageBoxes().isEmpty());
        QCOMPARE(fileBytes(path), LayoutSupport::text(body.layoutState()).toUtf8());
    }

    void aFileChangedOnDiskIsNotReplacedWithoutAQuestion_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("asked");
        QTest::newRow("rewritten") << "rewritten" << "changed on disk since it was opened or last saved";
        QTest::newRow("replaced by another file") << "replaced" << "changed on disk since it was opened or last saved";
        QTest::newRow("same size, another time") << "same size" << "changed on disk since it was opened or last saved";
        QTest::newRow("same size, time put back") << "time put back" << "changed on disk since it was opened or last saved";
        QTest::newRow("deleted") << "deleted" << "has been deleted or moved since it was opened or last saved";
    }
    void aFileChangedOnDiskIsNotReplacedWithoutAQuestion()
    {
        QFETCH(QString, change);
        QFETCH(QString, asked);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("layout.cfg"));
        writeBytes(path, savedText(5));
        Body body;
        QVERIFY(body.load(path));
        // An unchanged file is saved without a question.
        typeIntoCell(body, 1, "Energy", QStringLiteral("7990"));
        body.Save->click();
        QVERIFY(messageBoxes().isEmpty());
        QCOMPARE(fileBytes(path), LayoutSupport::text(body.layoutState()).toUtf8());

        if (change == QLatin1String("rewritten")) {
            CHECKED(changeBehindTheProgram(path));
        } else if (change == QLatin1String("same size") || change == QLatin1String("time put back")) {
            CHECKED(rewriteInPlace(path, change == QLatin1String("time put back")));
        } else if (change == QLatin1String("replaced")) {
            const QString other = dir.filePath(QStringLiteral("other.cfg"));
            writeBytes(other, savedText(4, QStringLiteral("someone else's")));
            QVERIFY(QFile::remove(path));
            QVERIFY(QFile::rename(other, path));
        } else {
            QVERIFY(QFile::remove(path));
        }
        const QByteArray theirs = QFile::exists(path) ? fileBytes(path) : QByteArray();
        typeIntoCell(body, 2, "Energy", QStringLiteral("7970"));
        QString text;
        clickInNextBox(QStringLiteral("Cancel"), &text);
        body.Save->click();
        QVERIFY2(text.contains(asked), qPrintable(text));
        QCOMPARE(QFile::exists(path), change != QLatin1String("deleted"));
        if (QFile::exists(path))
            QCOMPARE(fileBytes(path), theirs);
        QVERIFY(body.isWindowModified());

        // Save As… asks for another name.
        clickInNextBox(QStringLiteral("Save As…"));
        body.Save->click();
        QVERIFY(body.document->saveDialog.isVisible());
        body.document->saveDialog.reject();

        // Overwrite replaces it, and then the file is the program's again.
        clickInNextBox(QStringLiteral("Overwrite"));
        body.Save->click();
        QCOMPARE(fileBytes(path), LayoutSupport::text(body.layoutState()).toUtf8());
        QVERIFY(!body.isWindowModified());
        typeIntoCell(body, 3, "Energy", QStringLiteral("7950"));
        body.Save->click();
        QVERIFY(messageBoxes().isEmpty());
    }

    void closingAsksBeforeReplacingAChangedFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("layout.cfg"));
        Body body;
        CHECKED(showLoaded(body, path));
        typeIntoCell(body, 1, "Energy", QStringLiteral("7990"));
        CHECKED(changeBehindTheProgram(path));
        const QByteArray theirs = fileBytes(path);
        // Save them? Save. The file changed: Cancel. The window stays.
        answerNextMessageBox(QMessageBox::Save);
        QString text;
        QTimer::singleShot(0, [&text] { clickInNextBox(QStringLiteral("Cancel"), &text); });
        QVERIFY(!body.close());
        QVERIFY2(text.contains(QStringLiteral("changed on disk")), qPrintable(text));
        QCOMPARE(fileBytes(path), theirs);
        QVERIFY(body.isVisible());
    }

    void aLongCommentComesBackWhole()
    {
        QTemporaryDir dir;
        const QString comment = QStringLiteral("0123456789").repeated(4000) + QStringLiteral("end");
        const QString path = dir.filePath(QStringLiteral("long.cfg"));
        const QByteArray bytes = savedText(3, comment);
        writeBytes(path, bytes);
        Body body;
        QVERIFY(body.load(path));
        QCOMPARE(body.Comment->text(), comment);
        const QString again = dir.filePath(QStringLiteral("again.cfg"));
        QVERIFY(body.save(again));
        QCOMPARE(fileBytes(again), bytes);
    }

    void numbersTakeTheLocalesDecimalComma()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        Body body;
        typeInto(body.CA, "StartE", QStringLiteral("8000,5"));
        QCOMPARE(fieldText(body.CA, "StartE"), QStringLiteral("8000.5"));
        QVERIFY(!FieldColour::isUnreadable(body.CA->StartE));
        QCOMPARE(cellText(body, 0, "Energy"), QStringLiteral(" 8000.5000"));
        typeIntoCell(body, 1, "Energy", QStringLiteral("7990,25"));
        QCOMPARE(cellText(body, 1, "Energy"), QStringLiteral(" 7990.2500"));
        typeInto(body.MC, "LatticeC", QStringLiteral("5,431"));
        QCOMPARE(fieldText(body.MC, "LatticeC"), QStringLiteral("5.431"));
        QCOMPARE(fieldText(body.MC, "Spacing"), QStringLiteral("3.13559"));
        // The point is read as well, and the file keeps the point.
        typeInto(body.CA, "DE", QStringLiteral("-12.5"));
        QCOMPARE(cellText(body, 2, "Energy"), QStringLiteral(" 7975.5000"));
        QVERIFY(LayoutSupport::text(body.layoutState()).contains(QStringLiteral("# Start Energy       : 8000.5\n")));
        // A group separator is never one.
        typeInto(body.CA, "StartE", QStringLiteral("8.000,5"));
        QVERIFY(FieldColour::isUnreadable(body.CA->StartE));
    }

    // Every file dialog is the main window's own: modal to it, so that
    // typing meant for the Comment goes nowhere while it is open, and in
    // front of it. So is the Save As that the changed-on-disk question opens.
    void everyFileDialogIsTheWindowsOwn_data()
    {
        QTest::addColumn<QString>("way");
        for (const char* way : {"load", "save as", "save as from the question", "export table", "export plots"})
            QTest::newRow(way) << QString::fromLatin1(way);
    }
    void everyFileDialogIsTheWindowsOwn()
    {
        QFETCH(QString, way);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("layout.cfg"));
        Body body;
        CHECKED(showLoaded(body, path));
        typeInto(&body, "Comment", QStringLiteral("mine"));
        QCOMPARE(QApplication::focusWidget(), body.Comment);

        QFileDialog* dialog = &body.document->saveDialog;
        if (way == QLatin1String("load")) {
            dialog = &body.document->loadDialog;
            body.menu->loadAction->trigger();
        } else if (way == QLatin1String("save as")) {
            body.menu->saveAsAction->trigger();
        } else if (way == QLatin1String("export table")) {
            dialog = &body.menu->tableDialog;
            body.menu->exportTableAction->trigger();
        } else if (way == QLatin1String("export plots")) {
            dialog = &body.menu->plotsDialog;
            body.menu->exportPlotsAction->trigger();
        } else {
            CHECKED(changeBehindTheProgram(path));
            QString text;
            clickInNextBox(QStringLiteral("Save As…"), &text);
            body.Save->click();
            QVERIFY2(text.contains(QStringLiteral("since it was opened or last saved")), qPrintable(text));
        }
        QTRY_VERIFY(dialog->isVisible());
        QCOMPARE(dialog->windowModality(), Qt::WindowModal);
        QCOMPARE(dialog->parentWidget(), &body);
        QCOMPARE(QApplication::activeModalWidget(), dialog);
        QVERIFY(QTest::qWaitForWindowExposed(dialog));

        // Keys sent to the main window, as the window system sends them.
        QCOMPARE(body.focusWidget(), body.Comment);
        QTest::keyClick(body.windowHandle(), Qt::Key_X);
        QTest::keyClick(body.windowHandle(), Qt::Key_Return);
        QCOMPARE(body.Comment->text(), QStringLiteral("mine"));
        dialog->reject();
        QTest::keyClick(body.windowHandle(), Qt::Key_X);
        QCOMPARE(body.Comment->text(), QStringLiteral("minex"));
    }

    // The exports start in the layout's folder and suggest its name: the
    // table as ge220.csv, the pictures in a new folder ge220-plots, which
    // Return takes as it stands.
    void theExportsSuggestTheLayoutsName()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ge220.cfg"));
        Body body;
        CHECKED(showLoaded(body, path, 3));
        const QString folder = QFileInfo(path).absolutePath();

        const auto takeSuggestion = [](QFileDialog& dialog) {
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            auto* nameEdit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(nameEdit);
            nameEdit->setFocus();
            QTest::keyClick(nameEdit, Qt::Key_Return);
        };
        body.menu->exportTableAction->trigger();
        QFileDialog& table = body.menu->tableDialog;
        QCOMPARE(table.windowTitle(), QStringLiteral("Export Crystal Table"));
        QCOMPARE(table.directory().absolutePath(), folder);
        QCOMPARE(table.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text(), QStringLiteral("ge220.csv"));
        CHECKED(takeSuggestion(table));
        QTRY_VERIFY(QFile::exists(dir.filePath(QStringLiteral("ge220.csv"))));

        body.menu->exportPlotsAction->trigger();
        QFileDialog& plots = body.menu->plotsDialog;
        QCOMPARE(plots.windowTitle(), QStringLiteral("Export Plots"));
        QCOMPARE(plots.directory().absolutePath(), folder);
        QCOMPARE(plots.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text(), QStringLiteral("ge220-plots"));
        CHECKED(takeSuggestion(plots));
        QTRY_VERIFY(QFile::exists(dir.filePath(QStringLiteral("ge220-plots/Graph.png"))));
        QVERIFY(messageBoxes().isEmpty());
    }

    // A count typed with group separators is refused, in whatever locale it
    // was typed: no rebuild, the crystals as they were (one edited by hand
    // too), the field red and saying why; an edit elsewhere builds the count
    // in force, and a plain count is taken again.
    void aCountWithGroupSeparatorsIsRefused_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        QTest::newRow("1,000 en_US") << "en_US" << "1,000";
        QTest::newRow("1.000 de_DE") << "de_DE" << "1.000";
        QTest::newRow("1,000 de_DE") << "de_DE" << "1,000";
        QTest::newRow("1 000 fr_FR") << "fr_FR" << "1 000";
        QTest::newRow("1,00,000 en_IN") << "en_IN" << "1,00,000";
    }
    void aCountWithGroupSeparatorsIsRefused()
    {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QLocale::setDefault(QLocale(locale));
        Body body;
        typeIntoCell(body, 3, "Deg", QStringLiteral("15.5"));
        const LayoutState before = body.layoutState();
        const int generation = body.layoutGeneration();
        const int steps = body.history->stack.count();
        const QString tip = body.CA->Num->toolTip();

        typeInto(body.CA, "Num", typed);
        QCOMPARE(fieldText(body.CA, "Num"), typed);
        QCOMPARE(body.crystalList.size(), 10);
        QCOMPARE(body.layoutGeneration(), generation);
        QVERIFY(body.layoutState() == before);
        QCOMPARE(body.history->stack.count(), steps);
        QCOMPARE(FieldColour::background(body.CA->Num), FieldColour::unreadable());
        const QString why = body.CA->Num->toolTip();
        QVERIFY2(why.contains(typed) && why.contains(QStringLiteral("group separators"))
                     && why.contains(ParamFields::withoutGroupSeparators(typed)) && why.contains(QStringLiteral(" 10 ")),
                 qPrintable(why));

        // Another parameter rebuilds the ten crystals, and the count stays refused.
        typeInto(body.CA, "StartE", QStringLiteral("9000"));
        QCOMPARE(body.crystalList.size(), 10);
        QCOMPARE(cellText(body, 9, "Energy"), QStringLiteral(" 8865.0000"));
        QCOMPARE(FieldColour::background(body.CA->Num), FieldColour::unreadable());
        QVERIFY(LayoutSupport::text(body.layoutState()).contains(QStringLiteral("# Number of Crystals : 10\n")));

        typeInto(body.CA, "Num", QStringLiteral("12"));
        QCOMPARE(body.crystalList.size(), 12);
        QVERIFY(FieldColour::background(body.CA->Num) != FieldColour::unreadable());
        QCOMPARE(body.CA->Num->toolTip(), tip);
        QLocale::setDefault(QLocale::c());
    }

    void aGroupSeparatorIsNoDecimalPoint()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        Body body;
        typeInto(body.CA, "StartE", QStringLiteral("8,000"));
        QCOMPARE(fieldText(body.CA, "StartE"), QStringLiteral("8,000"));
        QVERIFY(FieldColour::isUnreadable(body.CA->StartE));
    }
};

KIRONDEL_GUI_TEST_MAIN(TestDiskFiles)
#include "tst_diskfiles.moc"
