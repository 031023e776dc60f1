// The exports write as carefully as a layout save: Export Crystal Table and
// Export Plots over pipes, devices, read-only files, a read-only mount and a
// full disk. Nothing blocks, nothing that is no regular file is replaced, a
// file keeps its mode and links, every failure names the file and the
// system's reason, and no file is left cut short. A long export shows the
// progress window that long loads show.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "gui/app/MainMenu.h"
#include "gui/scene/PlotExport.h"
#include "model/config/SafeFile.h"
#include "support/FileSupport.h"
#include "support/GuiSupport.h"

using TestSupport::fileBytes;
using TestSupport::writeBytes;

using FileSupport::entries;
using FileSupport::lstatOf;
using FileSupport::nameOf;
using FileSupport::reason;
using FileSupport::statOf;

namespace {

// A tmpfs of its own, for root: read-only, or so small that it fills.
class Mount {
public:
    explicit Mount(const QString& options)
    {
        if (::geteuid() != 0 || !dir.isValid())
            return;
        mounted = ::mount("tmpfs", nameOf(dir.path()).constData(), "tmpfs", 0, nameOf(options).constData()) == 0;
    }
    ~Mount()
    {
        if (mounted)
            ::umount2(nameOf(dir.path()).constData(), MNT_DETACH);
    }
    Mount(const Mount&) = delete;
    Mount& operator=(const Mount&) = delete;
    bool ok() const { return mounted; }
    QString path() const { return dir.path(); }
    bool makeReadOnly()
    {
        return ::mount("tmpfs", nameOf(dir.path()).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    QTemporaryDir dir;
    bool mounted = false;
};

// The texts of the message boxes open now; closes them.
QStringList takeMessages()
{
    QStringList texts;
    for (QMessageBox* box : GuiSupport::messageBoxes())
        texts.append(box->text());
    GuiSupport::closeMessageBoxes();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return texts;
}

// An export that blocks ends the whole test by the alarm, rather than hanging it.
template <typename Fn>
bool withinSeconds(int seconds, Fn fn)
{
    ::alarm(static_cast<unsigned>(seconds));
    const bool result = fn();
    ::alarm(0);
    return result;
}

// Runs fn with writes to files limited to limit bytes, SIGXFSZ ignored: every
// write past it fails with EFBIG, as a full disk fails with ENOSPC.
template <typename Fn>
void withSizeLimit(rlim_t limit, Fn fn)
{
    struct rlimit saved {};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = limit;
    ::setrlimit(RLIMIT_FSIZE, &small);
    fn();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
}

// Fails the n-th time a step of the safe writer comes, with a full disk.
SafeFile::Step failingStep = SafeFile::Step::CopyWrite;
int failAt = 0;
int stepsSeen = 0;
int failNth(SafeFile::Step step)
{
    if (step != failingStep)
        return 0;
    return ++stepsSeen == failAt ? ENOSPC : 0;
}

// Every file an export left is complete: a picture reads back as one, a
// drawing ends with its closing tag, and no temporary copy is left.
void checkOnlyCompleteFiles(const QString& folder)
{
    for (const QString& name : entries(folder)) {
        const QString path = QDir(folder).filePath(name);
        QVERIFY2(!name.startsWith(QLatin1String(".kirondel-")), qPrintable(name));
        if (name.endsWith(QLatin1String(".png")))
            QVERIFY2(!QImage(path).isNull(), qPrintable(name));
        else if (name.endsWith(QLatin1String(".svg")))
            QVERIFY2(fileBytes(path).trimmed().endsWith("</svg>"), qPrintable(name));
    }
}

}

class TestSafeExports : public KirondelTest {
    Q_OBJECT
private:
    QTemporaryDir dir;
    int names = 0;
    std::unique_ptr<Body> body;

    QString newFolder()
    {
        const QString folder = dir.filePath(QStringLiteral("d%1").arg(++names));
        return QDir().mkpath(folder) ? folder : QString();
    }
    bool exportTable(const QString& path)
    {
        return withinSeconds(20, [&] { return body->menu->exportTable(path); });
    }
    bool exportPlots(const QString& folder)
    {
        return withinSeconds(20, [&] { return body->menu->exportPlots(folder); });
    }
    // The export of either kind, to the file the test looks at: the table
    // itself, or the first picture of the plots (Graph.png) in its folder.
    bool exportTo(bool table, const QString& path)
    {
        return table ? exportTable(path) : exportPlots(QFileInfo(path).path());
    }
    static QString target(bool table, const QString& folder)
    {
        return QDir(folder).filePath(table ? QStringLiteral("table.csv") : QStringLiteral("Graph.png"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        std::signal(SIGALRM, SIG_DFL);
        body = GuiSupport::makeBody(GuiSupport::layout(3, QStringLiteral("10")));
        QCOMPARE(PlotExport::fileNames(QStringLiteral("Graph")).first(), QStringLiteral("Graph.png"));
    }
    void cleanup() { takeMessages(); }

    // A pipe, a device node, a link to a pipe or a folder at the name: the
    // export neither blocks (a pipe blocks an open for writing until someone
    // reads) nor replaces it, and says why.
    void whatIsNoRegularFileIsLeftAlone_data()
    {
        QTest::addColumn<bool>("table");
        QTest::addColumn<QString>("kind");
        for (bool table : {true, false}) {
            const char* what = table ? "table" : "plots";
            for (const char* kind : {"pipe", "device", "link to a pipe", "folder"})
                QTest::addRow("%s over a %s", what, kind) << table << QString::fromLatin1(kind);
        }
    }
    void whatIsNoRegularFileIsLeftAlone()
    {
        QFETCH(bool, table);
        QFETCH(QString, kind);
        const QString folder = newFolder();
        const QString path = target(table, folder);
        if (kind == QLatin1String("device")) {
            // A copy of /dev/null: were it replaced, root would replace the real one too.
            if (::mknod(nameOf(path).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
                QSKIP("no device nodes can be made here (not root)");
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(path));
        } else if (kind == QLatin1String("pipe")) {
            QCOMPARE(::mkfifo(nameOf(path).constData(), 0644), 0);
        } else {
            const QString fifo = QDir(folder).filePath(QStringLiteral("pipe"));
            QCOMPARE(::mkfifo(nameOf(fifo).constData(), 0644), 0);
            QVERIFY(QFile::link(fifo, path));
        }
        const struct stat before = lstatOf(path);
        const QStringList inFolder = entries(folder);

        QVERIFY(!exportTo(table, path));
        const QStringList messages = takeMessages();
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages[0].contains(path) && messages[0].contains(QLatin1String("not a regular file")),
                 qPrintable(messages[0]));
        const struct stat after = lstatOf(path);
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_rdev, before.st_rdev);
        // The plots are all made before any is written: nothing else came.
        QCOMPARE(entries(folder), inFolder);
    }

    // What the user does: mkfifo D/Graph.png, Export Plots to D, answer Yes
    // to replacing. The export ends at once with a message.
    void plotsOverAPipeThroughTheDialog()
    {
        const QString folder = newFolder();
        const QString fifo = QDir(folder).filePath(QStringLiteral("Graph.png"));
        QCOMPARE(::mkfifo(nameOf(fifo).constData(), 0644), 0);
        QString question;
        GuiSupport::answerNextMessageBox(QMessageBox::Yes, &question);
        ::alarm(20);
        body->menu->exportPlotsAction->trigger();
        GuiSupport::chooseInDialog(body->menu->plotsDialog, folder);
        QTRY_VERIFY(!question.isEmpty());
        ::alarm(0);
        QVERIFY2(question.contains(QLatin1String("already exist")), qPrintable(question));
        QTRY_COMPARE(GuiSupport::messageBoxes().size(), 1);
        const QString message = GuiSupport::messageBoxes().first()->text();
        QVERIFY2(message.contains(fifo) && message.contains(QLatin1String("not a regular file")), qPrintable(message));
        QVERIFY(S_ISFIFO(lstatOf(fifo).st_mode));
        QCOMPARE(entries(folder), QStringList{QStringLiteral("Graph.png")});
    }

    // A file without write permission is refused (also for root) and keeps
    // its bytes and mode; a writable one is replaced and keeps its mode; a
    // hard-linked one keeps one content under both names.
    void modesAndLinksAreKept_data()
    {
        QTest::addColumn<bool>("table");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("linked");
        for (bool table : {true, false}) {
            const char* what = table ? "table" : "plots";
            QTest::addRow("%s over a 0444 file", what) << table << 0444 << false;
            QTest::addRow("%s over a 0640 file", what) << table << 0640 << false;
            QTest::addRow("%s over a hard-linked 0604 file", what) << table << 0604 << true;
        }
    }
    void modesAndLinksAreKept()
    {
        QFETCH(bool, table);
        QFETCH(int, mode);
        QFETCH(bool, linked);
        const QString folder = newFolder();
        const QString path = target(table, folder);
        const QString other = QDir(folder).filePath(QStringLiteral("other"));
        writeBytes(path, "mine");
        QCOMPARE(::chmod(nameOf(path).constData(), mode_t(mode)), 0);
        if (linked)
            QCOMPARE(::link(nameOf(path).constData(), nameOf(other).constData()), 0);
        const bool readOnly = (mode & 0200) == 0;

        QCOMPARE(exportTo(table, path), !readOnly);
        const QStringList messages = takeMessages();
        if (readOnly) {
            QCOMPARE(messages.size(), 1);
            QVERIFY2(messages[0].contains(path) && messages[0].contains(QLatin1String("read-only")),
                     qPrintable(messages[0]));
            QCOMPARE(fileBytes(path), QByteArray("mine"));
        } else {
            QCOMPARE(messages, QStringList());
            QVERIFY(fileBytes(path) != QByteArray("mine"));
            QVERIFY(table ? fileBytes(path).startsWith("kind,number,") : !QImage(path).isNull());
        }
        QCOMPARE(QString::number(lstatOf(path).st_mode & 07777, 8), QString::number(mode, 8));
        if (linked) {
            QCOMPARE(lstatOf(other).st_ino, lstatOf(path).st_ino);
            QCOMPARE(fileBytes(other), fileBytes(path));
        }
    }

    // A read-only mount: the message gives the system's reason, over an old
    // file and for a new one, and the old file is whole.
    void aReadOnlyMountGivesTheReason_data()
    {
        QTest::addColumn<bool>("table");
        QTest::addColumn<bool>("old");
        QTest::newRow("table over an old file") << true << true;
        QTest::newRow("table as a new file") << true << false;
        QTest::newRow("plots over old files") << false << true;
        QTest::newRow("plots as new files") << false << false;
    }
    void aReadOnlyMountGivesTheReason()
    {
        QFETCH(bool, table);
        QFETCH(bool, old);
        Mount mount(QStringLiteral("size=1m"));
        if (!mount.ok())
            QSKIP("mounting a tmpfs takes root");
        const QString path = target(table, mount.path());
        if (old)
            writeBytes(path, "mine");
        QVERIFY(mount.makeReadOnly());
        QVERIFY(!exportTo(table, path));
        const QStringList messages = takeMessages();
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages[0].contains(path) && messages[0].contains(reason(EROFS)), qPrintable(messages[0]));
        QCOMPARE(messages[0].contains(QLatin1String("The previous file is unchanged.")), old);
        QCOMPARE(entries(mount.path()), old ? QStringList{QFileInfo(path).fileName()} : QStringList());
        if (old)
            QCOMPARE(fileBytes(path), QByteArray("mine"));
    }

    // A disk that fills up part-way through the plots (a small tmpfs for
    // root, the file size limit for anyone): the export says which file and
    // why, and leaves the folder as it was, the old file whole.
    void aFullDiskLeavesNoPartialFiles_data()
    {
        QTest::addColumn<bool>("tmpfs");
        QTest::addColumn<bool>("table");
        QTest::newRow("plots on a full tmpfs") << true << false;
        QTest::newRow("table on a full tmpfs") << true << true;
        QTest::newRow("plots past the file size limit") << false << false;
        QTest::newRow("table past the file size limit") << false << true;
    }
    void aFullDiskLeavesNoPartialFiles()
    {
        QFETCH(bool, tmpfs);
        QFETCH(bool, table);
        // How much a whole export takes, to fill the disk half-way through it.
        const QString whole = newFolder();
        QVERIFY(exportTo(table, target(table, whole)));
        qint64 total = 0;
        qint64 largest = 0;
        for (const QString& name : entries(whole)) {
            total += QFileInfo(QDir(whole).filePath(name)).size();
            largest = std::max(largest, QFileInfo(QDir(whole).filePath(name)).size());
        }
        std::unique_ptr<Mount> mount;
        QString folder = newFolder();
        if (tmpfs) {
            mount = std::make_unique<Mount>(QStringLiteral("size=%1").arg(table ? total / 2 : total / 2 + 4096));
            if (!mount->ok())
                QSKIP("mounting a tmpfs takes root");
            folder = mount->path();
        }
        const QString path = target(table, folder);
        writeBytes(path, "mine");
        QStringList messages;
        bool written = true;
        if (tmpfs) {
            written = exportTo(table, path);
        } else {
            withSizeLimit(rlim_t(table ? total / 2 : largest / 2), [&] { written = exportTo(table, path); });
        }
        messages = takeMessages();
        QVERIFY(!written);
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages[0].contains(reason(tmpfs ? ENOSPC : EFBIG)), qPrintable(messages[0]));
        QVERIFY2(messages[0].contains(folder), qPrintable(messages[0]));
        // The table, and every file of the plots: all or nothing, so the
        // folder holds what it held, and the message says what was kept.
        QCOMPARE(fileBytes(path), QByteArray("mine"));
        QCOMPARE(entries(folder), QStringList{QFileInfo(path).fileName()});
        if (!table)
            QVERIFY2(messages[0].contains(QLatin1String("kept as they were: Graph.png.")), qPrintable(messages[0]));
    }

    // Export Plots is all or nothing: whichever of its ten files fails to be
    // written, no file of the folder changes and no copy is left, and the
    // message names the file, the reason and the files kept. Should a
    // replacement itself fail, the message says which files were written.
    void theExportIsAllOrNothing_data()
    {
        QTest::addColumn<bool>("rename");
        QTest::addColumn<int>("n");
        for (int n = 1; n <= 10; ++n)
            QTest::addRow("writing file %d", n) << false << n;
        QTest::addRow("replacing file 3") << true << 3;
    }
    void theExportIsAllOrNothing()
    {
        QFETCH(bool, rename);
        QFETCH(int, n);
        const QString folder = newFolder();
        const QString graph = QDir(folder).filePath(QStringLiteral("Graph.png"));
        const QString focus = QDir(folder).filePath(body->focusWindow.windowTitle() + QStringLiteral(".svg"));
        writeBytes(graph, "old picture");
        writeBytes(focus, "old drawing");
        failingStep = rename ? SafeFile::Step::Rename : SafeFile::Step::CopyWrite;
        failAt = n;
        stepsSeen = 0;
        SafeFile::setFaultHook(failNth);
        const bool written = exportPlots(folder);
        SafeFile::setFaultHook(nullptr);
        QVERIFY(!written);
        const QStringList messages = takeMessages();
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages[0].contains(reason(ENOSPC)) && messages[0].contains(folder), qPrintable(messages[0]));
        QCOMPARE(fileBytes(focus), QByteArray("old drawing"));
        if (!rename) {
            QCOMPARE(stepsSeen, n);
            QCOMPARE(entries(folder), (QStringList{QFileInfo(focus).fileName(), QStringLiteral("Graph.png")}));
            QCOMPARE(fileBytes(graph), QByteArray("old picture"));
            QVERIFY2(messages[0].contains(QStringLiteral("kept as they were: %1, Graph.png.")
                                              .arg(QFileInfo(focus).fileName()))
                         || messages[0].contains(QStringLiteral("kept as they were: Graph.png, %1.")
                                                     .arg(QFileInfo(focus).fileName())),
                     qPrintable(messages[0]));
            if (n == 1)
                QVERIFY2(messages[0].startsWith(QStringLiteral("Can't save \"%1\"").arg(graph)), qPrintable(messages[0]));
        } else {
            // Graph.png and Graph.svg went in before the third failed; no copy is left.
            QCOMPARE(entries(folder), (QStringList{QFileInfo(focus).fileName(), QStringLiteral("Graph.png"),
                                                   QStringLiteral("Graph.svg")}));
            QVERIFY(!QImage(graph).isNull());
            QVERIFY(QFile::exists(QDir(folder).filePath(QStringLiteral("Graph.svg"))));
            QVERIFY2(messages[0].contains(QStringLiteral("Written before it: Graph.png, Graph.svg.")),
                     qPrintable(messages[0]));
            QVERIFY2(messages[0].contains(QStringLiteral("Kept as they were: %1.").arg(QFileInfo(focus).fileName())),
                     qPrintable(messages[0]));
        }
    }

    // 1,000 crystals and trails of 100,000 points take seconds to draw as
    // SVG on a slower machine: the export shows the progress window that
    // long loads show (here at once, rather than after half a second, so
    // that the test does not hang on this machine's speed), and the window
    // goes away when it is done.
    void aLongExportShowsItsProgress()
    {
        auto large = GuiSupport::makeBody(GuiSupport::layout(6, QStringLiteral("1000"), "8000", "-2"));
        QCOMPARE(large->crystalList.size(), 1000);
        for (int i = 0; i < 100000; ++i) {
            large->avgCrossTrail.add(Point(i * 1e-4, std::sin(i * 1e-3)));
            large->imagePointTrail.add(Point(-i * 1e-4, std::cos(i * 1e-3)));
        }
        large->menu->exportProgressAfterMs = 0;
        const QString folder = newFolder();
        QString seen;
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, &poll, [&seen] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* d = qobject_cast<QProgressDialog*>(w); d && d->isVisible())
                    seen = d->labelText();
            }
        });
        poll.start();
        QVERIFY(large->menu->exportPlots(folder));
        poll.stop();
        QCOMPARE(seen, QStringLiteral("Exporting 10 picture(s)…"));
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<QProgressDialog*>(w) || !w->isVisible());
        CHECKED(checkOnlyCompleteFiles(folder));
        QCOMPARE(entries(folder).size(), 10);
    }
};

KIRONDEL_GUI_TEST_MAIN(TestSafeExports)
#include "tst_safeexports.moc"
