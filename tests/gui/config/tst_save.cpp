/*
 * Drives a real main window through its fields and buttons, lets it save, and holds the file on
 * disk against literal lines and against the texts the window shows. Each test builds its own
 * temporary folder and its own Body, so no layout carries over from one test to the next. Edits
 * come first, then a save by path or through the dialog, then the reading back; the failure tests
 * also look at the folder and at the message box. Two things reach beyond a single test, the
 * current directory and the process's file size limit with its signal handler, and the tests that
 * change them put them back.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

#include "gui/app/Body.h"
#include "gui/optics/ACrystal.h"
#include "gui/optics/CAlign.h"
#include "gui/optics/MCrystal.h"
#include "support/TestSupport.h"

using TestSupport::fieldText;
using TestSupport::fileBytes;
using TestSupport::fileLines;
using TestSupport::typeInto;
using TestSupport::writeBytes;

namespace {

void saveTo(Body& body, const QString& path)
{
    // The call goes by name, so it needs a save(QString) known to the meta-object system. True
    // means only that the method was called, not that a file was written, which is why the tests
    // of failing saves can use this helper too.
    QVERIFY(QMetaObject::invokeMethod(&body, "save", Q_ARG(QString, path)));
}

void click(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

// The message boxes that the window has opened.
QList<QMessageBox*> messageBoxes(Body& body)
{
    QList<QMessageBox*> boxes = body.findChildren<QMessageBox*>();
    // A box without the window as its parent would escape findChildren, so the application's
    // top-level widgets are searched as well.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // A box parented to the window is a top-level widget too and turns up in both searches;
        // without the contains check it would count twice and break the test for exactly one box.
        if (auto* box = qobject_cast<QMessageBox*>(w); box && !boxes.contains(box))
            boxes.append(box);
    }
    return boxes;
}

// Each key is 23 characters long, its colon and blank included; the crystal's index and " : "
// follow it in the file. The three arrays run in parallel: entry f of each describes the same
// field, in the order the seven lines are written.
const char* const kCrystalKeys[] = {
    "# Crystal Pos X      : ", "# Crystal Pos Y      : ", "# Crystal Deg        : ", "# Crystal Energy     : ",
    "# Crystal Length     : ", "# Crystal In Beam C  : ", "# Crystal Beam Width : ",
};
const char* const kCrystalFields[] = {"X", "Y", "Deg", "Energy", "Length", "InBeamC", "BeamW"};
// Widths of the fixed number formats of the seven crystal fields.
const int kCrystalWidths[] = {11, 11, 11, 10, 10, 11, 11};

}

// Writing a layout: the lines, their keys and values in the order of writing,
// the two file dialogs, and what a failed save leaves behind.
class TestSave : public KirondelTest {
    Q_OBJECT
private Q_SLOTS:
    void aTenCrystalLayoutIsWrittenAs93LinesInWritingOrder()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        Body body;
        body.show();
        QVERIFY(QTest::qWaitForWindowExposed(&body));

        // Ge (2 2 0), type 5 turned by 7.5 degrees, and a few hand edits.
        QTest::keyClick(body.MC->SelCrystal, Qt::Key_Down);
        // One step down from the first entry must have reached Ge, or the lattice constant and
        // spacing expected below would belong to another crystal.
        QCOMPARE(body.MC->SelCrystal->currentIndex(), 1);
        typeInto(body.MC, "IndexH", "2");
        typeInto(body.MC, "IndexK", "2");
        typeInto(body.MC, "IndexL", "0");
        click(body.CA->Type5);
        typeInto(body.CA, "RotateAllDeg", "7.5");
        click(body.CA->RotateAll);
        typeInto(body.CA, "StartE", "9000");
        typeInto(body.CA, "DE", "-20");
        typeInto(body.CA, "DX", "3.5");
        typeInto(body.CA, "DY", "1.25");
        typeInto(body.CA, "Length", "6");
        // Guards the indexes 3 to 5 used next and the ten blocks of seven lines read later.
        QCOMPARE(body.crystals.size(), 10);
        typeInto(body.crystals[3], "X", "123.45678");
        typeInto(body.crystals[4], "Length", "7.25");
        typeInto(body.crystals[5], "BeamW", " n/a"); // a read-out is saved as it shows
        typeInto(&body, "Comment", "Ge 220, type 5");

        const QString path = dir.filePath(QStringLiteral("layout.cfg"));
        saveTo(body, path);

        // The raw bytes are checked before the split into lines, because line ends and the final
        // line feed can no longer be told from a list of lines.
        const QByteArray bytes = fileBytes(path);
        QCOMPARE(bytes.count('\n'), 93);
        QVERIFY(bytes.endsWith('\n'));
        QVERIFY(!bytes.contains('\r'));

        const QStringList lines = fileLines(path);
        QCOMPARE(lines.size(), 93);
        const QString spacing = fieldText(body.MC, "Spacing");
        // The spacing is the lattice constant over the root of h² + k² + l²: for (2 2 0) that is
        // 5.6579 / sqrt(8), shown with six significant digits as 2.00037.
        QCOMPARE(spacing, QString::number(5.6579 / std::sqrt(8.0), 'g', 6));
        const QStringList head{
            "# Selected Crystal   : 1",
            "# Lattice Constant   : 5.6579",
            "# Lattice Index h    : 2",
            "# Lattice Index k    : 2",
            "# Lattice Index l    : 0",
            "# Lattice Spacing    : " + spacing,
            "# Selected Type 1    : 0",
            "# Selected Type 2    : 0",
            "# Selected Type 3    : 0",
            "# Selected Type 4    : 0",
            "# Selected Type 5    : 1",
            "# Selected Type 6    : 0",
            "# Selected Type 7    : 0",
            "# Rotate All         : 1",
            "# Ratate All [deg]   : 7.5",
            "# Start Energy       : 9000",
            "# Delta Energy       : -20",
            "# Number of Crystals : 10",
            "# Delta X            : 3.5",
            "# Delta Y            : 1.25",
            "# Length             : 6",
            "# New Layout         : 0",
        };
        // The head is 6 lattice lines, 15 setup lines and the New Layout line, so the first
        // crystal starts at index 22.
        QCOMPARE(lines.mid(0, 22), head);

        for (int i = 0; i < 10; ++i) {
            for (int f = 0; f < 7; ++f) {
                // Seven lines for each crystal: field f of crystal i is at 22 + 7 * i + f. Crystal
                // 3's X is at index 43, and the last read-out of crystal 9 is at 91, just before
                // the comment at 92.
                const QString& line = lines[22 + 7 * i + f];
                const QString prefix = QLatin1String(kCrystalKeys[f]) + QString::number(i) + " : ";
                const QString text = fieldText(body.crystals[i], kCrystalFields[f]);
                QCOMPARE(line, prefix + text);
                // The one exception is the read-out overwritten by hand: " n/a" has 4 characters,
                // not the 11 of its number format.
                if (!(i == 5 && f == 6))
                    QCOMPARE(text.size(), kCrystalWidths[f]);
            }
        }
        // Leading blanks of the number formats reach the file.
        QCOMPARE(lines[22 + 7 * 3], QStringLiteral("# Crystal Pos X      : 3 :   123.45678"));
        // 7.25000 has 7 characters in a field of 10, so three blanks of padding follow the one
        // that ends the separator.
        QCOMPARE(lines[22 + 7 * 4 + 4], QStringLiteral("# Crystal Length     : 4 :    7.25000"));
        QCOMPARE(lines[22 + 7 * 5 + 6], QStringLiteral("# Crystal Beam Width : 5 :  n/a"));
        QCOMPARE(lines[92], QStringLiteral("# Comment            : Ge 220, type 5"));
        // Every key, the comment's included, is padded to 21 characters, so the first colon stands
        // in the same column on all lines.
        for (const QString& line : lines)
            QCOMPARE(line.mid(21, 2), QStringLiteral(": "));
    }

    void crystalTwelveCarriesItsIndexWithoutPadding()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        Body body;
        // Thirteen is enough to give crystals 10 to 12 a two-digit index.
        typeInto(body.CA, "Num", "13");
        QCOMPARE(body.crystals.size(), 13);
        typeInto(body.crystals[12], "X", "123.45678");

        const QString path = dir.filePath(QStringLiteral("thirteen.cfg"));
        saveTo(body, path);
        const QStringList lines = fileLines(path);
        // 6 lattice lines, 15 setup lines, New Layout, 91 crystal lines and the comment make 114.
        QCOMPARE(lines.size(), 6 + 15 + 1 + 7 * 13 + 1);
        QCOMPARE(lines[17], QStringLiteral("# Number of Crystals : 13"));
        QCOMPARE(lines[22 + 7 * 1], "# Crystal Pos X      : 1 : " + fieldText(body.crystals[1], "X"));
        // The value begins one column further right than for crystal 1, so a reader has to look
        // for the second " : " and cannot count columns.
        QCOMPARE(lines[22 + 7 * 12], QStringLiteral("# Crystal Pos X      : 12 :   123.45678"));
        QCOMPARE(lines[22 + 7 * 12 + 6], "# Crystal Beam Width : 12 : " + fieldText(body.crystals[12], "BeamW"));
        // An empty comment still has its line: the key alone, its blank included.
        QCOMPARE(lines.last(), QStringLiteral("# Comment            : "));
    }

    void aSaveReplacesALongerOldFileWhole()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("old.cfg"));
        // 500 lines of 27 bytes make 13500 bytes. If the save wrote over the start without cutting
        // the file, old lines would remain after the new ones and the count of 93 would fail.
        writeBytes(path, QByteArray("# Comment            : old\n").repeated(500));

        Body body;
        saveTo(body, path);
        const QStringList lines = fileLines(path);
        QCOMPARE(lines.size(), 93);
        QCOMPARE(lines.first(), QStringLiteral("# Selected Crystal   : 0"));
        QCOMPARE(lines.last(), QStringLiteral("# Comment            : "));
        QVERIFY(messageBoxes(body).isEmpty());
        // No temporary or backup file may stay beside the saved one.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"old.cfg"});
    }

    // The Save and Load buttons open the two dialogs; the file chosen in them
    // goes to the window's save and load.
    void theDialogsSaveAndLoadTheChosenFile()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        // The path is read back after the change, since the system may spell it differently from
        // the temporary folder's own path, for instance with a symbolic link resolved.
        const QString workDir = QDir::currentPath();
        {
            Body body;
            body.show();
            QVERIFY(QTest::qWaitForWindowExposed(&body));
            const QStringList filters{"Configuration File (*.cfg)", "Any File (* *.*)"};

            typeInto(&body, "Comment", "from the dialog");
            QVERIFY(!body.saveDialog.isVisible());
            click(body.Save);
            QVERIFY(body.saveDialog.isVisible());
            QCOMPARE(body.saveDialog.acceptMode(), QFileDialog::AcceptSave);
            QCOMPARE(body.saveDialog.nameFilters(), filters);
            QCOMPARE(body.saveDialog.directory().absolutePath(), workDir);
            // Modeless: the main window stays usable while the dialog is open.
            QVERIFY(!body.saveDialog.isModal());
            // A bare name is resolved against the dialog's directory, so the file must appear in
            // workDir.
            chooseInDialog(body.saveDialog, QStringLiteral("chosen.cfg"));
            QVERIFY(!body.saveDialog.isVisible());
            const QString path = QDir(workDir).filePath(QStringLiteral("chosen.cfg"));
            QVERIFY(QFile::exists(path));
            QCOMPARE(fileLines(path).last(), QStringLiteral("# Comment            : from the dialog"));

            // Both fields are moved away from what was saved. Only a load that really ran can
            // bring back the comment and the 8000 that StartE held at the time of the save.
            typeInto(&body, "Comment", "changed");
            typeInto(body.CA, "StartE", "7000");
            click(body.Load);
            QVERIFY(body.loadDialog.isVisible());
            QCOMPARE(body.loadDialog.acceptMode(), QFileDialog::AcceptOpen);
            QCOMPARE(body.loadDialog.nameFilters(), filters);
            QCOMPARE(body.loadDialog.directory().absolutePath(), workDir);
            QVERIFY(!body.loadDialog.isModal());
            chooseInDialog(body.loadDialog, path);
            QVERIFY(!body.loadDialog.isVisible());
            QCOMPARE(body.Comment->text(), QStringLiteral("from the dialog"));
            QCOMPARE(fieldText(body.CA, "StartE"), QStringLiteral("8000"));
            QVERIFY(messageBoxes(body).isEmpty());
        }
        // The window is already gone here, and the process leaves the temporary folder before that
        // folder is removed.
        QVERIFY(QDir::setCurrent(previous));
    }

    // A save that cannot open its file writes the debug line, tells the user
    // in a window-modal box that does not block, and writes nothing.
    void aSaveThatCannotOpenItsFileTellsTheUser_data()
    {
        QTest::addColumn<QString>("folder"); // relative to the temporary folder
        QTest::newRow("folder does not exist") << QStringLiteral("missing/deeper");
        QTest::newRow("parent is a regular file") << QStringLiteral("old.cfg");
    }
    void aSaveThatCannotOpenItsFileTellsTheUser()
    {
        QFETCH(QString, folder);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString oldPath = dir.filePath(QStringLiteral("old.cfg"));
        const QByteArray oldBytes("# Comment            : the old layout\n");
        writeBytes(oldPath, oldBytes);
        const QString path = dir.filePath(folder + QStringLiteral("/new.cfg"));

        Body body;
        body.show();
        QVERIFY(QTest::qWaitForWindowExposed(&body));
        // The expectation has to be set before the save; the test also fails if the message never
        // comes.
        QTest::ignoreMessage(QtDebugMsg, qPrintable(QStringLiteral("Can't open \"%1\" to save.").arg(path)));
        saveTo(body, path);

        QCOMPARE(fileBytes(oldPath), oldBytes);
        QVERIFY(!QFile::exists(path));
        // Directories are listed too, so a save that created the missing folder would be noticed.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"old.cfg"});
        checkOneErrorBox(body, path);
    }

#ifdef Q_OS_UNIX
    // A save whose writing fails after the file was opened keeps the old file
    // whole and leaves no temporary file. The size limit makes every write
    // past its first bytes fail, for root as for anyone.
    void aSaveThatFailsWhileWritingKeepsTheOldFile()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("layout.cfg"));
        const QByteArray oldBytes("# Comment            : the old layout\n");
        writeBytes(path, oldBytes);

        Body body;
        body.show();
        QVERIFY(QTest::qWaitForWindowExposed(&body));
        // The verb is left open, as the failure may be reported for any step of the writing; the
        // path is escaped because it can hold characters special to a regular expression.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(
            QStringLiteral("^Can't \\w+ %1 to save\\.$").arg(QRegularExpression::escape("\"" + path + "\""))));

        struct rlimit saved {};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        // By default SIGXFSZ ends the process. Ignored, it lets the write past the limit return an
        // error that the save can handle.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = saved;
        // Only the soft limit is lowered, so it can be raised again without privileges. The old
        // file's 38 bytes fit under 64, a whole layout does not.
        small.rlim_cur = 64;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        // No check stands between the two setrlimit calls: a failing one would return from the
        // test with the limit still on the whole process.
        QMetaObject::invokeMethod(&body, "save", Q_ARG(QString, path));
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);

        QCOMPARE(fileBytes(path), oldBytes);
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"layout.cfg"});
        checkOneErrorBox(body, path);
    }
#endif

private:
    // Types the name into the dialog's own file name field and presses Return.
    static void chooseInDialog(QFileDialog& dialog, const QString& name)
    {
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // This is the object name in Qt's own file dialog; a native dialog offers no such field to
        // type into.
        auto* nameEdit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(nameEdit);
        nameEdit->setFocus();
        nameEdit->clear();
        QTest::keyClicks(nameEdit, name);
        QTest::keyClick(nameEdit, Qt::Key_Return);
    }

    static void checkOneErrorBox(Body& body, const QString& path)
    {
        // Reaching this point with the box still open shows that the save did not wait for an
        // answer.
        const QList<QMessageBox*> boxes = messageBoxes(body);
        QCOMPARE(boxes.size(), 1);
        QMessageBox* box = boxes.first();
        QVERIFY(box->isVisible());
        QCOMPARE(box->windowModality(), Qt::WindowModal);
        QVERIFY2(box->text().contains(path), qPrintable(box->text()));
        box->close();
    }
};

// The moc output is included after the class because a Q_OBJECT class defined in a source file
// needs its meta-object code in the same translation unit.
KIRONDEL_TEST_MAIN(TestSave)
#include "tst_save.moc"
