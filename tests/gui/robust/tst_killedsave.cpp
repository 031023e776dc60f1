// A save that cannot finish: the process is killed in the middle of writing,
// the device refuses the bytes at the first, a middle or the very last one,
// or the name to replace is a folder, so that putting the new file in its
// place must fail. The layout saved there before stays whole, byte for byte,
// a load of it still gives its layout, and the next save that can succeed does.

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <csignal>
#include <cstdlib>
#include <memory>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#include <unistd.h>
#endif

#include "gui/app/Body.h"
#include "gui/optics/CAlign.h"
#include "gui/optics/MCrystal.h"
#include "support/GuiSupport.h"

using GuiSupport::fieldText;
using TestSupport::fileBytes;
using GuiSupport::typeInto;

namespace {

// Set in the environment of the child process that is killed while saving.
const char kChildPathVariable[] = "KIRONDEL_KILLED_SAVE_PATH";
const char kChildLimitVariable[] = "KIRONDEL_KILLED_SAVE_LIMIT";

QStringList entries(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

bool save(Body& body, const QString& path)
{
    return QMetaObject::invokeMethod(&body, "save", Q_ARG(QString, path));
}

bool load(Body& body, const QString& path)
{
    return QMetaObject::invokeMethod(&body, "load", Q_ARG(QString, path));
}

// What a user reads off the panels and the crystal list.
QStringList snapshot(const Body& body)
{
    QStringList s;
    s << "SelCrystal=" + QString::number(body.MC->SelCrystal->currentIndex());
    for (const char* f : {"LatticeC", "IndexH", "IndexK", "IndexL", "Spacing"})
        s << QString::fromLatin1(f) + "=" + fieldText(body.MC, f);
    for (const char* f : {"RotateAllDeg", "StartE", "DE", "Num", "DX", "DY", "Length"})
        s << QString::fromLatin1(f) + "=" + fieldText(body.CA, f);
    s << QStringLiteral("type=%1 rotate=%2").arg(body.CA->setupType()).arg(body.CA->RotateAll->isChecked());
    s << "Comment=" + body.Comment->text();
    for (qsizetype i = 0; i < body.crystalList.size(); ++i) {
        for (const char* f : {"X", "Y", "Deg", "Energy", "Length", "InBeamC", "BeamW"})
            s << QStringLiteral("%1 %2=").arg(i).arg(QLatin1String(f)) + GuiSupport::cellText(body, i, f);
    }
    return s;
}

// The layout that is on disk before the failing save: type 4, Ge, seven crystals.
void makeOldLayout(Body& body)
{
    QTest::keyClick(body.MC->SelCrystal, Qt::Key_Down);
    body.CA->Type4->click();
    typeInto(body.CA, "StartE", "9500");
    typeInto(body.CA, "Num", "7");
    GuiSupport::typeIntoCell(body, 2, "Length", "5.5");
    typeInto(&body, "Comment", QStringLiteral("the old layout, kept whole"));
}

// The layout that the failing save tries to write: three hundred crystals, so
// that the file is large (about 90 kB) and written in many pieces.
void makeNewLayout(Body& body)
{
    body.CA->Type6->click();
    typeInto(body.CA, "DE", "-2");
    typeInto(body.CA, "Num", "300");
    typeInto(&body, "Comment", QStringLiteral("the new layout, never complete"));
}

QtMessageHandler platformHandler = nullptr;

// The offscreen platform cannot size a window to its hints and says so on
// every resize of the main window, that is on every rebuild.
void dropSizeHintNotes(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.contains(QLatin1String("propagateSizeHints")))
        return;
    platformHandler(type, context, message);
}

QList<QMessageBox*> messageBoxes(Body& body)
{
    QList<QMessageBox*> boxes = body.findChildren<QMessageBox*>();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(w); box && !boxes.contains(box))
            boxes.append(box);
    }
    return boxes;
}

#ifdef Q_OS_UNIX
const char kKilledMark[] = "\n[killed by the file size limit]\n";

// Says in the output that the size limit struck, then lets its default
// action kill the process.
extern "C" void sayKilled(int)
{
    [[maybe_unused]] const auto written = write(STDOUT_FILENO, kKilledMark, sizeof kKilledMark - 1);
    std::signal(SIGXFSZ, SIG_DFL);
    std::raise(SIGXFSZ);
}

// Run in the child process: save the new layout over path with the file
// size limited to limit bytes, so that the kernel kills the process at the
// write that crosses the limit.
[[noreturn]] void saveUntilKilled(const QString& path, rlim_t limit)
{
    Body body;
    makeNewLayout(body);
    struct rlimit noCore {};
    setrlimit(RLIMIT_CORE, &noCore);
    std::signal(SIGXFSZ, sayKilled);
    struct rlimit size {};
    getrlimit(RLIMIT_FSIZE, &size);
    size.rlim_cur = limit;
    setrlimit(RLIMIT_FSIZE, &size);
    save(body, path);
    // Not killed: the parent sees this exit code.
    std::_Exit(3);
}

// Runs fn with the file size limited to limit bytes and SIGXFSZ ignored, so
// that every write beyond the limit fails with an error instead.
template <typename Fn>
void withSizeLimit(rlim_t limit, Fn fn)
{
    struct rlimit saved {};
    getrlimit(RLIMIT_FSIZE, &saved);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = limit;
    setrlimit(RLIMIT_FSIZE, &small);
    fn();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
}
#endif

}

class KilledSaveTest : public KirondelTest {
    Q_OBJECT
private:
    QTemporaryDir dir;
    QString oldPath;
    QByteArray oldBytes;
    QStringList oldLoaded; // a fresh window after loading the old file
    qint64 newSize = 0;    // bytes of a complete save of the new layout

    // After a failed save: the old file is whole and still loads as before,
    // and the folder holds nothing new (except leftovers allowed by the caller).
    void checkOldLayoutSurvives(const QString& path, const QStringList& allowedLeftovers = {})
    {
        QCOMPARE(fileBytes(path), oldBytes);
        QStringList left = entries(QFileInfo(path).path());
        left.removeAll(QFileInfo(path).fileName());
        for (const QString& name : left)
            QVERIFY2(allowedLeftovers.contains(name), qPrintable(name));
        Body fresh;
        QVERIFY(load(fresh, path));
        QCOMPARE(snapshot(fresh), oldLoaded);
    }

private Q_SLOTS:
    void initTestCase()
    {
        platformHandler = qInstallMessageHandler(dropSizeHintNotes);
#ifdef Q_OS_UNIX
        // The child started by aProcessKilledWhileSaving: it saves and dies.
        const QString childPath = qEnvironmentVariable(kChildPathVariable);
        if (!childPath.isEmpty())
            saveUntilKilled(childPath, qEnvironmentVariable(kChildLimitVariable).toULongLong());
#endif
        QVERIFY(dir.isValid());
        oldPath = dir.filePath(QStringLiteral("old.cfg"));
        {
            Body body;
            CHECKED(makeOldLayout(body));
            QVERIFY(save(body, oldPath));
            QVERIFY(messageBoxes(body).isEmpty());
        }
        oldBytes = fileBytes(oldPath);
        QCOMPARE(oldBytes.count('\n'), 10 + 15 + 1 + 7 * 7 + 1);
        Body fresh;
        QVERIFY(load(fresh, oldPath));
        oldLoaded = snapshot(fresh);
        QVERIFY(oldLoaded.contains(QStringLiteral("Comment=the old layout, kept whole")));

        Body body;
        CHECKED(makeNewLayout(body));
        QCOMPARE(body.crystalList.size(), 300);
        const QString complete = dir.filePath(QStringLiteral("complete.cfg"));
        QVERIFY(save(body, complete));
        newSize = QFileInfo(complete).size();
        QVERIFY2(newSize > 64 * 1024, qPrintable(QString::number(newSize)));
        QVERIFY(QFile::remove(complete));
    }

#ifdef Q_OS_UNIX
    // The kernel kills the saving process when its file crosses the size
    // limit, after the first bytes, in the middle, or just before the end.
    // Whatever the temporary file holds then, the layout under the file's
    // name is the old one.
    void aProcessKilledWhileSaving_data()
    {
        QTest::addColumn<qint64>("limit");
        QTest::newRow("after 1 byte") << qint64(1);
        QTest::newRow("after 4 kB") << qint64(4096);
        QTest::newRow("in the middle") << qint64(-2);
        QTest::newRow("one byte before the end") << qint64(-1);
    }
    void aProcessKilledWhileSaving()
    {
        QFETCH(qint64, limit);
        if (limit == -2)
            limit = newSize / 2;
        else if (limit == -1)
            limit = newSize - 1;

        QTemporaryDir here;
        QVERIFY(here.isValid());
        const QString path = here.filePath(QStringLiteral("layout.cfg"));
        QVERIFY(QFile::copy(oldPath, path));

        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kChildPathVariable), path);
        env.insert(QString::fromLatin1(kChildLimitVariable), QString::number(limit));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        // Any test function will do: initTestCase runs first and never returns.
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("aSaveOverAFolder")});
        QVERIFY(child.waitForStarted());
        QVERIFY(child.waitForFinished(120000));
        const QByteArray output = child.readAll();
        QVERIFY2(output.contains(kKilledMark), output.constData());
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        // The temporary file of the save may remain, cut short; nothing else.
        QStringList left = entries(here.path());
        left.removeAll(QStringLiteral("layout.cfg"));
        QVERIFY2(left.size() <= 1, qPrintable(left.join(QLatin1Char(' '))));
        for (const QString& name : left) {
            QVERIFY2(name.startsWith(QLatin1String(".kirondel-")), qPrintable(name));
            QVERIFY(QFileInfo(here.filePath(name)).size() <= limit);
        }
        CHECKED(checkOldLayoutSurvives(path, left));

        // The program that comes next saves over it as usual.
        Body body;
        CHECKED(makeNewLayout(body));
        QVERIFY(save(body, path));
        QCOMPARE(QFileInfo(path).size(), newSize);
    }

    // Writes that fail with an error (the size limit with SIGXFSZ ignored):
    // the first byte already, in the middle, or only the very last one. The
    // save says so in a message box, leaves no temporary file, and the old
    // file stays as it was.
    void aSaveWhoseWritesFail_data()
    {
        QTest::addColumn<qint64>("limit");
        QTest::newRow("no byte fits") << qint64(0);
        QTest::newRow("half fits") << qint64(-2);
        QTest::newRow("all but the last byte fit") << qint64(-1);
    }
    void aSaveWhoseWritesFail()
    {
        QFETCH(qint64, limit);
        if (limit == -2)
            limit = newSize / 2;
        else if (limit == -1)
            limit = newSize - 1;
        QTemporaryDir here;
        QVERIFY(here.isValid());
        const QString path = here.filePath(QStringLiteral("layout.cfg"));
        QVERIFY(QFile::copy(oldPath, path));

        Body body;
        CHECKED(makeNewLayout(body));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^Can't \\w+ %1 to save\\.$")
                                                                .arg(QRegularExpression::escape("\"" + path + "\""))));
        withSizeLimit(static_cast<rlim_t>(limit), [&] { QVERIFY(save(body, path)); });
        QCOMPARE(messageBoxes(body).size(), 1);
        messageBoxes(body).first()->close();
        CHECKED(checkOldLayoutSurvives(path));

        // Once the device takes the bytes again, the same window saves.
        QVERIFY(save(body, path));
        QCOMPARE(QFileInfo(path).size(), newSize);
        QVERIFY(fileBytes(path).endsWith("# Comment            : the new layout, never complete\n"));
    }
#endif

    // The name to save under is a folder, which no file can replace. The
    // folder and what it holds stay, and no temporary file is left beside it.
    void aSaveOverAFolder()
    {
        QTemporaryDir here;
        QVERIFY(here.isValid());
        const QString path = here.filePath(QStringLiteral("layout.cfg"));
        QVERIFY(QDir(here.path()).mkdir(QStringLiteral("layout.cfg")));
        const QString inside = QDir(path).filePath(QStringLiteral("old.cfg"));
        QVERIFY(QFile::copy(oldPath, inside));

        Body body;
        CHECKED(makeNewLayout(body));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^Can't \\w+ %1 to save\\.$")
                                                                .arg(QRegularExpression::escape("\"" + path + "\""))));
        QVERIFY(save(body, path));
        QCOMPARE(messageBoxes(body).size(), 1);
        messageBoxes(body).first()->close();
        QVERIFY(QFileInfo(path).isDir());
        QCOMPARE(entries(here.path()), QStringList{QStringLiteral("layout.cfg")});
        QCOMPARE(entries(path), QStringList{QStringLiteral("old.cfg")});
        CHECKED(checkOldLayoutSurvives(inside));
    }
};

KIRONDEL_GUI_TEST_MAIN(KilledSaveTest)
#include "tst_killedsave.moc"
