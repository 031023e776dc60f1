// Settings that cannot block or break the start: the settings file is a
// pipe, a device or a link to one, the window places hold geometry at the
// ends of the int range, cut short, inverted or zero, and the recent files
// hold entries no path can be. The program starts each time, says once when
// it does not use the settings file, never writes through to what is no
// regular file, and opens every window on screen at a usable size.
#include <QApplication>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QMenu>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <QRandomGenerator>

#include <climits>
#include <cstdio>
#include <functional>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <fcntl.h>
#include <unistd.h>

#include "gui/app/Kirondel.h"
#include "gui/app/MainMenu.h"
#include "gui/app/RecentFiles.h"
#include "gui/app/WindowPlaces.h"
#include "support/FileSupport.h"
#include "support/GuiSupport.h"

using FileSupport::lstatOf;
using FileSupport::nameOf;
using FileSupport::reason;
using FileSupport::statOf;

namespace {

// A window geometry as QWidget::saveGeometry writes it (format 3.0), with
// the rectangles given as left, top, right, bottom, saved on the screen this
// test runs on (tests/data/desktop-screen.json, 1920 wide: a geometry from a
// screen of another width is not restored at all).
QByteArray geometry(int left, int top, int right, int bottom)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_4_0);
    const QRect r(QPoint(left, top), QPoint(right, bottom));
    out << quint32(0x1D9D0CB) << quint16(3) << quint16(0) << r << r << qint32(0) << quint8(0) << quint8(0)
        << qint32(1920) << r;
    return bytes;
}

// What the program writes on stderr while one of these lives, through a
// pipe (no file size limit holds for it) that never blocks the writer.
class StderrCapture {
public:
    StderrCapture()
    {
        std::fflush(stderr);
        saved = ::dup(STDERR_FILENO);
        int fds[2];
        if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0)
            return;
        readEnd = fds[0];
        ::dup2(fds[1], STDERR_FILENO);
        ::close(fds[1]);
    }
    ~StderrCapture()
    {
        restore();
        if (readEnd >= 0)
            ::close(readEnd);
    }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // The lines written, each once the capture has ended.
    QStringList lines()
    {
        restore();
        QByteArray bytes;
        char buffer[4096];
        for (ssize_t n; readEnd >= 0 && (n = ::read(readEnd, buffer, sizeof buffer)) > 0;)
            bytes.append(buffer, n);
        return QString::fromLocal8Bit(bytes).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    void restore()
    {
        if (saved < 0)
            return;
        std::fflush(stderr);
        ::dup2(saved, STDERR_FILENO);
        ::close(saved);
        saved = -1;
    }
    int saved = -1;
    int readEnd = -1;
};

QStringList containing(const QStringList& lines, const char* words)
{
    return lines.filter(QLatin1String(words));
}

QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString text(const QRect& r)
{
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

}

class TestHostileSettings : public KirondelTest {
    Q_OBJECT
private:
    QTemporaryDir dir;
    QString settingsFolder;
    QString settingsFile;

    // What the program showed at its start.
    struct Seen {
        bool started = false;
        QStringList messages;
        QStringList recent;
        QString problems; // windows off screen or too small
        qint64 startMs = 0;
    };

    // Runs the program; once it is on screen, looks around and closes it,
    // which saves the settings. A start that blocks ends the test by the alarm.
    // restored: whether the windows come back from the settings, and so
    // each plot window shows a canvas of at least 320 x 240 (tiled on a
    // first start they may be smaller, to fit beside the main window).
    // meanwhile runs once the program is on screen, before it closes.
    static Seen runProgram(bool restored = false, const std::function<void()>& meanwhile = {})
    {
        Seen seen;
        QByteArray name("kirondel");
        QByteArray english("-e");
        char* argv[] = {name.data(), english.data(), nullptr};
        int argc = 2;
        QElapsedTimer clock;
        clock.start();
        ::alarm(120);
        Kirondel::run(argc, argv, [&seen, &clock, restored, meanwhile](Body& body) {
            seen.startMs = clock.elapsed();
            // Windows tiled on a first start are tiled again once framed.
            QTimer::singleShot(500, &body, [&seen, &body, restored, meanwhile] {
                if (meanwhile)
                    meanwhile();
                seen.started = true;
                for (QMessageBox* box : GuiSupport::messageBoxes())
                    seen.messages.append(box->text());
                for (QAction* a : body.menu->recentMenu->actions()) {
                    if (!a->data().toString().isEmpty())
                        seen.recent.append(a->data().toString());
                }
                const QRect screen = body.screen()->availableGeometry();
                const auto check = [&](QWidget* w, QSize least) {
                    // The main window may widen to its contents once shown,
                    // so its corner and size are what is checked.
                    if (!screen.contains(w->frameGeometry().topLeft()))
                        seen.problems += w->windowTitle() + " off the screen " + text(w->frameGeometry()) + "; ";
                    if (w->width() < least.width() || w->height() < least.height())
                        seen.problems += w->windowTitle() + " too small " + text(w->geometry()) + "; ";
                };
                check(&body, body.minimumSizeHint());
                for (DispABase* w : body.plotWindows()) {
                    check(w, QSize(1, 1));
                    if (restored && (w->canvas.width() < 320 || w->canvas.height() < 240))
                        seen.problems += w->windowTitle() + " canvas " + text(w->canvas.geometry()) + "; ";
                }
                GuiSupport::closeMessageBoxes();
                body.close();
                QCoreApplication::exit(0);
            });
        });
        ::alarm(0);
        return seen;
    }

    static void writeSettings(const QString& key, const QVariant& value)
    {
        QSettings settings(QStringLiteral("Kirondel"), QStringLiteral("kirondel"));
        settings.setValue(key, value);
        settings.sync();
        QCOMPARE(settings.status(), QSettings::NoError);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        std::signal(SIGALRM, SIG_DFL);
        const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
        if (config.isEmpty())
            QSKIP("runs only with its own XDG_CONFIG_HOME (as ctest sets it): it replaces the settings file");
        settingsFolder = QDir(config).filePath(QStringLiteral("Kirondel"));
        settingsFile = QDir(settingsFolder).filePath(QStringLiteral("kirondel.conf"));
        QVERIFY(QDir().mkpath(settingsFolder));
        // What a run killed part-way left.
        cleanup();
    }
    // Whatever a test put in place of the settings file goes, before the
    // next test's start clears the settings.
    void cleanup()
    {
        for (const QString& path : {settingsFile, QDir(settingsFolder).filePath(QStringLiteral("../Kirondel.conf"))}) {
            if (S_ISDIR(lstatOf(path).st_mode))
                QDir(path).removeRecursively();
            else
                ::unlink(nameOf(path).constData());
        }
    }

    // A pipe in place of the settings file blocked the start for good; a
    // device, or a link to one, was replaced by a regular file when the
    // program closed. Now the program starts with the defaults, says so
    // once, and leaves the file as it was.
    void aSettingsFileThatIsNoRegularFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("organization"); // the organization's shared file rather than the program's
        QTest::newRow("a pipe") << "pipe" << false;
        QTest::newRow("a link to a pipe") << "link to pipe" << false;
        QTest::newRow("a device") << "device" << false;
        QTest::newRow("a link to a device") << "link to device" << false;
        QTest::newRow("a folder") << "folder" << false;
        QTest::newRow("the organization's file is a pipe") << "pipe" << true;
    }
    void aSettingsFileThatIsNoRegularFile()
    {
        QFETCH(QString, kind);
        QFETCH(bool, organization);
        const QString path = organization ? QDir::cleanPath(settingsFolder + QStringLiteral("/../Kirondel.conf"))
                                          : settingsFile;
        QFile::remove(settingsFile);
        QString node = path;
        if (kind.startsWith(QLatin1String("link to")))
            node = dir.filePath(QStringLiteral("node-%1").arg(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')));
        if (kind.endsWith(QLatin1String("device"))) {
            // A copy of /dev/null (c 1 3), which root would otherwise replace.
            if (::mknod(nameOf(node).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
                QSKIP("no device nodes can be made here (not root)");
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(node));
        } else {
            QCOMPARE(::mkfifo(nameOf(node).constData(), 0644), 0);
        }
        if (node != path)
            QVERIFY(QFile::link(node, path));
        const struct stat before = lstatOf(path);
        const struct stat nodeBefore = statOf(node);

        const Seen seen = runProgram();
        QVERIFY(seen.started);
        QCOMPARE(seen.messages.size(), 1);
        QVERIFY2(seen.messages[0].contains(path) && seen.messages[0].contains(QLatin1String("not a regular file")),
                 qPrintable(seen.messages[0]));
        QVERIFY2(seen.problems.isEmpty(), qPrintable(seen.problems));
        QCOMPARE(seen.recent, QStringList());

        const struct stat after = lstatOf(path);
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_ino, before.st_ino);
        const struct stat nodeAfter = statOf(node);
        QCOMPARE(nodeAfter.st_mode, nodeBefore.st_mode);
        QCOMPARE(nodeAfter.st_ino, nodeBefore.st_ino);
        QCOMPARE(nodeAfter.st_rdev, nodeBefore.st_rdev);
    }

    // The settings file becomes a link to a device while the program runs:
    // closing it writes no settings through the link.
    void aSettingsFileThatTurnsIntoALinkToADevice()
    {
        const QString device = dir.filePath(QStringLiteral("later-device"));
        if (::mknod(nameOf(device).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            QSKIP("no device nodes can be made here (not root)");
        writeSettings(QStringLiteral("recentFiles"), QStringList{QStringLiteral("/tmp/remembered.cfg")});
        const Seen seen = runProgram(false, [&] {
            QVERIFY(QFile::remove(settingsFile));
            QVERIFY(QFile::link(device, settingsFile));
        });
        QVERIFY(seen.started);
        QCOMPARE(seen.messages, QStringList());
        QVERIFY(S_ISLNK(lstatOf(settingsFile).st_mode));
        QVERIFY(S_ISCHR(lstatOf(device).st_mode));
        QCOMPARE(lstatOf(device).st_rdev, makedev(1, 3));
        ::unlink(nameOf(device).constData());
    }

    // A regular settings file is read and written as before: no message.
    void aRegularSettingsFileIsUsed()
    {
        writeSettings(QStringLiteral("recentFiles"), QStringList{QStringLiteral("/tmp/remembered.cfg")});
        const Seen seen = runProgram();
        QVERIFY(seen.started);
        QCOMPARE(seen.messages, QStringList());
        QCOMPARE(seen.recent, QStringList{QStringLiteral("/tmp/remembered.cfg")});
        QVERIFY(QSettings(QStringLiteral("Kirondel"), QStringLiteral("kirondel")).contains(QStringLiteral("windows/main")));
    }

    // Window places from hostile or damaged settings: geometry reaching
    // from INT_MIN to INT_MAX overflowed the clamping (the sanitizer build
    // aborted), one near INT_MAX opened windows far off the screen, and cut
    // short, inverted or zero geometry gave plot windows of 26 x 26. Every
    // window opens on the screen, the plot windows with a canvas of at least
    // 320 x 240.
    void hostileWindowPlaces_data()
    {
        QTest::addColumn<QByteArray>("main");
        QTest::addColumn<QByteArray>("plot");
        // Whether the plot windows come back from the settings (and so show
        // a canvas of at least 320 x 240), else tiled as on a first start.
        QTest::addColumn<bool>("restored");
        const QByteArray good = geometry(100, 100, 999, 699);
        const QList<std::pair<const char*, QByteArray>> hostile{
            {"from INT_MIN to INT_MAX", geometry(INT_MIN, INT_MIN, INT_MAX, INT_MAX)},
            {"at INT_MIN", geometry(INT_MIN, INT_MIN, INT_MIN + 899, INT_MIN + 599)},
            {"near INT_MAX", geometry(INT_MAX - 899, INT_MAX - 599, INT_MAX, INT_MAX)},
            {"at INT_MAX", geometry(INT_MAX - 1, INT_MAX - 1, INT_MAX, INT_MAX)},
            {"zero", geometry(0, 0, -1, -1)},
            {"inverted", geometry(600, 500, 100, 100)},
            {"one pixel", geometry(10, 10, 10, 10)},
        };
        for (const auto& [name, bytes] : hostile) {
            QTest::addRow("plot windows %s", name) << good << bytes << true;
            QTest::addRow("main window %s", name) << bytes << good << false;
        }
        QTest::newRow("main window cut short") << good.left(22) << good << false;
        QTest::newRow("plot windows cut short") << good << good.left(30) << false;
    }
    void hostileWindowPlaces()
    {
        QFETCH(QByteArray, main);
        QFETCH(QByteArray, plot);
        QFETCH(bool, restored);
        writeSettings(QStringLiteral("windows/main"), main);
        for (int i = 0; i < 5; ++i)
            writeSettings(QStringLiteral("windows/plot%1").arg(i), plot);
        const Seen seen = runProgram(restored);
        QVERIFY(seen.started);
        QVERIFY2(seen.problems.isEmpty(), qPrintable(seen.problems));
    }

    // Clamping any frame onto a screen, in a type wide enough for the
    // whole int range (an int width overflows, which the sanitizer build
    // aborts on).
    void clampingAnyFrame_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("expected");
        const QRect screen(0, 0, 1920, 1200);
        QTest::newRow("from INT_MIN to INT_MAX") << QRect(QPoint(INT_MIN, INT_MIN), QPoint(INT_MAX, INT_MAX)) << screen;
        QTest::newRow("at INT_MIN") << QRect(QPoint(INT_MIN, INT_MIN), QPoint(INT_MIN + 399, INT_MIN + 299))
                                    << QRect(0, 0, 400, 300);
        QTest::newRow("at INT_MAX") << QRect(QPoint(INT_MAX - 399, INT_MAX - 299), QPoint(INT_MAX, INT_MAX))
                                    << QRect(1520, 900, 400, 300);
        QTest::newRow("inverted") << QRect(QPoint(600, 500), QPoint(100, 100)) << QRect(600, 500, 0, 0);
    }
    void clampingAnyFrame()
    {
        QFETCH(QRect, frame);
        QFETCH(QRect, expected);
        QCOMPARE(WindowPlaces::clamped(frame, QRect(0, 0, 1920, 1200)), expected);
    }

    // Recent files that no path can be: longer than 4,096 bytes, or far
    // more than the menu lists. A 10 MB entry froze the menu for 11 s. Such entries are passed
    // over; the others are listed, at most eight.
    void hostileRecentFiles_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("listed");
        const QString longest = QStringLiteral("/") + QString(4095, QLatin1Char('p'));
        const QString tooLong = longest + QLatin1Char('p');
        const QString tooLongInUtf8 = QStringLiteral("/") + QString(2048, QChar(0x00e9)); // 4,097 bytes
        QTest::newRow("a 10 MB entry")
            << QStringList{QString(10 << 20, QLatin1Char('x')), QStringLiteral("/tmp/a.cfg")}
            << QStringList{QStringLiteral("/tmp/a.cfg")};
        QTest::newRow("4,096 and 4,097 bytes") << QStringList{tooLong, longest, tooLongInUtf8} << QStringList{longest};
        QStringList many;
        for (int i = 0; i < 1000; ++i)
            many.append(QStringLiteral("/tmp/f%1.cfg").arg(i));
        QTest::newRow("1,000 entries") << many << many.mid(0, RecentFiles::kMaxFiles);
    }
    void hostileRecentFiles()
    {
        QFETCH(QStringList, stored);
        QFETCH(QStringList, listed);
        writeSettings(QStringLiteral("recentFiles"), stored);
        const Seen seen = runProgram();
        QVERIFY(seen.started);
        QCOMPARE(seen.recent, listed);
        QVERIFY2(seen.startMs < 10000 * (TestSupport::sanitized() ? 5 : 1), qPrintable(QString::number(seen.startMs)));
    }
    // 500,000 keys of other programs (50 MB) took 5.5 s and 397 MB at the
    // start and were written back whole at quit. Only the program's own keys
    // are read and kept; the others are dropped from the file, said in one
    // line on stderr.
    void aHugeSettingsFileOfOtherKeys()
    {
        const int others = 60000;
        QByteArray bytes = "[General]\nrecentFiles=/tmp/remembered.cfg\nplotExportScale=2\n";
        for (int g = 0; g < 6; ++g) {
            bytes += "[other" + QByteArray::number(g) + "]\n";
            for (int i = 0; i < others / 6; ++i)
                bytes += "key" + QByteArray::number(i) + '=' + QByteArray(60, 'v') + '\n';
        }
        bytes += "[windows]\nsomethingElse=1\n";
        QFile f(settingsFile);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(bytes), bytes.size());
        f.close();
        QVERIFY(bytes.size() > 4'000'000);

        QStringList keys;
        StderrCapture err;
        const Seen seen = runProgram(false, [&keys] { keys = QSettings().allKeys(); });
        const QStringList lines = err.lines();
        QVERIFY(seen.started);
        QCOMPARE(seen.messages, QStringList());
        QCOMPARE(seen.recent, QStringList{QStringLiteral("/tmp/remembered.cfg")});
        // What the settings hold while the program runs: its own keys alone.
        QCOMPARE(keys, (QStringList{QStringLiteral("plotExportScale"), QStringLiteral("recentFiles")}));
        QCOMPARE(containing(lines, "dropped").size(), 1);
        QVERIFY2(lines.join(QLatin1Char('\n')).contains(QStringLiteral("%1 setting").arg(others + 1)),
                 qPrintable(lines.join(QLatin1Char('\n'))));
        QVERIFY2(seen.startMs < 5000 * (TestSupport::sanitized() ? 5 : 1), qPrintable(QString::number(seen.startMs)));
        const QByteArray after = contentOf(settingsFile);
        QVERIFY2(after.size() < 20000, qPrintable(QString::number(after.size())));
        QVERIFY(!after.contains("other"));
        QVERIFY(!after.contains("somethingElse"));
        const QSettings kept(QStringLiteral("Kirondel"), QStringLiteral("kirondel"));
        QCOMPARE(kept.value(QStringLiteral("plotExportScale")).toInt(), 2);
        QVERIFY(kept.contains(QStringLiteral("windows/main")));
    }

    // 1 MiB of binary garbage was parsed and written back as 1.13 MB of
    // junk. A settings file that is not text is set aside under another
    // name, as it was, the user is told once, and a fresh file is written.
    void aSettingsFileThatIsNotText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QByteArray garbage(1 << 20, '\0');
        QRandomGenerator random(35);
        for (char& c : garbage)
            c = static_cast<char>(random.bounded(256));
        QTest::newRow("1 MiB of random bytes") << garbage;
        QTest::newRow("a byte that is no UTF-8")
            << QByteArray("[General]\nrecentFiles=/tmp/a\xff.cfg\n");
        QTest::newRow("a NUL byte") << QByteArray("[General]\nrecentFiles=/tmp/a") + '\0' + QByteArray(".cfg\n");
    }
    void aSettingsFileThatIsNotText()
    {
        QFETCH(QByteArray, bytes);
        const QString aside = settingsFile + QStringLiteral(".damaged");
        QFile::remove(aside);
        QFile f(settingsFile);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(bytes), bytes.size());
        f.close();

        const Seen seen = runProgram();
        QVERIFY(seen.started);
        QCOMPARE(seen.messages.size(), 1);
        QVERIFY2(seen.messages[0].contains(QLatin1String("not a text file")) && seen.messages[0].contains(aside),
                 qPrintable(seen.messages[0]));
        QCOMPARE(seen.recent, QStringList());
        QCOMPARE(contentOf(aside), bytes);
        const QByteArray fresh = contentOf(settingsFile);
        QVERIFY2(fresh.size() < 20000, qPrintable(QString::number(fresh.size())));
        QVERIFY(!fresh.contains('\0'));
        QVERIFY(QSettings(QStringLiteral("Kirondel"), QStringLiteral("kirondel")).contains(QStringLiteral("windows/main")));
        QFile::remove(aside);
    }

    // A settings file of mode 000 is left as it is: root reads it but does
    // not write it (which would have given it a new mode), a user cannot
    // read it and is told so once on stderr.
    void aSettingsFileOfMode000()
    {
        writeSettings(QStringLiteral("recentFiles"), QStringList{QStringLiteral("/tmp/remembered.cfg")});
        QCOMPARE(::chmod(nameOf(settingsFile).constData(), 0), 0);
        const QByteArray bytes = contentOf(settingsFile);
        const struct stat before = lstatOf(settingsFile);

        StderrCapture err;
        const Seen seen = runProgram();
        const QStringList lines = err.lines();
        QVERIFY(seen.started);
        QCOMPARE(seen.messages, QStringList());
        const struct stat after = lstatOf(settingsFile);
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_ino, before.st_ino);
        if (::geteuid() == 0) {
            QCOMPARE(contentOf(settingsFile), bytes);
            QCOMPARE(seen.recent, QStringList{QStringLiteral("/tmp/remembered.cfg")});
            QCOMPARE(containing(lines, "cannot be written").size(), 1);
            QSKIP("root reads a file of mode 000: what a user is told when it cannot be read is not seen here");
        }
        QCOMPARE(seen.recent, QStringList());
        QCOMPARE(containing(lines, "cannot be read").size(), 1);
        QCOMPARE(containing(lines, "settings").size(), 1);
    }

    // The settings cannot be written when the program closes (a full disk;
    // here a file size limit of nothing, which holds for root as well): it
    // is said once on stderr, and the old file stays whole.
    void settingsThatCannotBeWrittenAtQuit()
    {
        writeSettings(QStringLiteral("recentFiles"), QStringList{QStringLiteral("/tmp/remembered.cfg")});
        const QByteArray bytes = contentOf(settingsFile);
        struct rlimit limit;
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &limit), 0);
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        StderrCapture err;
        const Seen seen = runProgram(false, [&limit] {
            struct rlimit none = limit;
            none.rlim_cur = 0;
            ::setrlimit(RLIMIT_FSIZE, &none);
        });
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::signal(SIGXFSZ, oldHandler);
        const QStringList lines = err.lines();
        QVERIFY(seen.started);
        QCOMPARE(containing(lines, "could not be written").size(), 1);
        QCOMPARE(contentOf(settingsFile), bytes);
    }
};

int main(int argc, char** argv)
{
    TestSupport::prepareEnvironment();
    TestHostileSettings tc;
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_hostilesettings.moc"
