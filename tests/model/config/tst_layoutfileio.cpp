#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "model/config/LayoutFileIO.h"
#include "model/config/LayoutWriter.h"
#include "model/config/SafeFile.h"
#include "support/FileSupport.h"
#include "support/LayoutSupport.h"
#include "support/TestSupport.h"

using TestSupport::fileBytes;
using TestSupport::writeBytes;

using FileSupport::entries;
using FileSupport::lstatOf;
using FileSupport::nameOf;
using FileSupport::reason;
using FileSupport::statOf;

namespace {

// A saved layout of the start and one of 300 crystals (about 80 kB, written
// in many pieces).
QByteArray oldLayout()
{
    LayoutState s = LayoutSupport::startLayout();
    s.comment = QStringLiteral("the old layout, kept whole");
    return LayoutWriter::write(s);
}
QByteArray newLayout()
{
    LayoutState s = LayoutSupport::built(LayoutSupport::startLayout(), LayoutSupport::params(6, "300", "8000", "-2"));
    s.comment = QStringLiteral("the new layout");
    return LayoutWriter::write(s);
}

// Reads and says how long it took. A read that blocks ends the whole test
// by the alarm, rather than hanging it.
struct Read {
    bool ok = false;
    QByteArray bytes;
    QString error;
    qint64 ms = 0;
};
Read readNow(const QString& path)
{
    Read r;
    r.bytes = "untouched";
    QElapsedTimer timer;
    timer.start();
    ::alarm(20);
    r.ok = LayoutFileIO::read(path, r.bytes, r.error);
    ::alarm(0);
    r.ms = timer.elapsed();
    return r;
}

// What a child process that saved, or was killed while saving, left.
struct Child {
    bool exited = false;
    int signal = 0;
    bool ok = false;
    QString error;
};

// Runs a save in a child process with the file size limited to limit
// bytes: with SIGXFSZ ignored every write past the limit fails with EFBIG,
// with its default action the kernel kills the process at that write.
Child saveInChild(const QString& path, const QByteArray& bytes, rlim_t limit, bool ignoreSignal)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return {};
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        struct rlimit noCore {};
        ::setrlimit(RLIMIT_CORE, &noCore);
        std::signal(SIGXFSZ, ignoreSignal ? SIG_IGN : SIG_DFL);
        struct rlimit size {};
        ::getrlimit(RLIMIT_FSIZE, &size);
        size.rlim_cur = limit;
        ::setrlimit(RLIMIT_FSIZE, &size);
        QString error;
        const bool ok = LayoutFileIO::write(path, bytes, error);
        const QByteArray out = (ok ? "1" : "0") + error.toUtf8();
        [[maybe_unused]] const ssize_t n = ::write(fds[1], out.constData(), size_t(out.size()));
        ::_exit(0);
    }
    ::close(fds[1]);
    QByteArray got;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        got.append(buffer, n);
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    Child c;
    c.exited = WIFEXITED(status);
    c.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    c.ok = got.startsWith('1');
    c.error = QString::fromUtf8(got.mid(1));
    return c;
}

// The steps that the injected fault makes fail, with EIO.
QList<SafeFile::Step> failingSteps;
int failWithEio(SafeFile::Step step)
{
    return failingSteps.contains(step) ? EIO : 0;
}

// Writes with the steps given failing; no fault stays behind.
bool writeFailing(const QList<SafeFile::Step>& steps, const QString& path, const QByteArray& bytes, QString& error)
{
    failingSteps = steps;
    SafeFile::setFaultHook(failWithEio);
    const bool written = LayoutFileIO::write(path, bytes, error);
    SafeFile::setFaultHook(nullptr);
    failingSteps.clear();
    return written;
}

// What another program puts at the name while the copy is synced.
QString swapPath;
QString swapKind;
bool makeFifo(const QString& path);
int swapAtCopySync(SafeFile::Step step)
{
    if (step != SafeFile::Step::CopySync)
        return 0;
    QFile::remove(swapPath);
    if (swapKind == QLatin1String("fifo"))
        makeFifo(swapPath);
    else
        writeBytes(swapPath, "theirs\n");
    return 0;
}

bool makeFifo(const QString& path)
{
    return ::mkfifo(nameOf(path).constData(), 0600) == 0;
}

}

// Reading and writing the bytes of a layout file: only regular files, never
// blocking, never endless; a save keeps the file's identity (mode, owner,
// links) and leaves the old file whole when it fails or is killed.
class TstLayoutFileIO : public KirondelTest {
    Q_OBJECT
private:
    QTemporaryDir dir;
    int names = 0;

    QString newPath(const QString& suffix = QStringLiteral(".cfg"))
    {
        return dir.filePath(QStringLiteral("f%1%2").arg(++names).arg(suffix));
    }
    // A folder of its own, for tests that look at what a save leaves beside the file.
    QString newFolder()
    {
        const QString folder = dir.filePath(QStringLiteral("d%1").arg(++names));
        return QDir().mkpath(folder) ? folder : QString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        // A forgotten alarm must not end a later test.
        std::signal(SIGALRM, SIG_DFL);
    }

    void readsARegularFileWhole_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("a layout") << oldLayout();
        QTest::newRow("NUL and high bytes") << QByteArray("a\0b\xff\xfe\r\n", 7);
        QTest::newRow("larger than one piece") << newLayout().repeated(3);
    }
    void readsARegularFileWhole()
    {
        QFETCH(QByteArray, bytes);
        const QString path = newPath();
        writeBytes(path, bytes);
        const Read r = readNow(path);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.bytes, bytes);
    }

    // Folders, devices and pipes are not layouts: /dev/zero would never end,
    // and a pipe that no one writes would block the open or the read. They
    // are refused at once, also when a pipe takes the place of a file that
    // was regular a moment before (the check is on the opened file).
    void refusesWhatIsNoRegularFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a folder") << "folder";
        QTest::newRow("/dev/null") << "/dev/null";
        QTest::newRow("/dev/zero") << "/dev/zero";
        QTest::newRow("/dev/urandom") << "/dev/urandom";
        QTest::newRow("a pipe without writer") << "fifo";
        QTest::newRow("a pipe with a writer and bytes in it") << "fifo with writer";
        QTest::newRow("a pipe swapped in for a regular file") << "swapped fifo";
        QTest::newRow("a pipe swapped in, with a writer") << "swapped fifo with writer";
        QTest::newRow("a link to a pipe") << "link to fifo";
        QTest::newRow("a socket") << "socket";
    }
    void refusesWhatIsNoRegularFile()
    {
        QFETCH(QString, kind);
        QString path = newPath();
        int writer = -1;
        int socket = -1;
        if (kind.startsWith(QLatin1Char('/'))) {
            path = kind;
            if (!QFile::exists(path))
                QSKIP("no such device here");
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(path));
        } else if (kind == QLatin1String("socket")) {
            socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address {};
            address.sun_family = AF_UNIX;
            const QByteArray name = nameOf(path);
            if (socket < 0 || size_t(name.size()) >= sizeof address.sun_path)
                QSKIP("no socket here");
            std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
            QCOMPARE(::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        } else {
            QString fifo = path;
            if (kind.startsWith(QLatin1String("swapped"))) {
                writeBytes(path, oldLayout());
                fifo = newPath();
            }
            QVERIFY(makeFifo(fifo));
            if (kind.endsWith(QLatin1String("with writer"))) {
                writer = ::open(nameOf(fifo).constData(), O_RDWR | O_NONBLOCK);
                QVERIFY(writer >= 0);
                const QByteArray bytes = oldLayout().left(1000);
                QCOMPARE(::write(writer, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
            }
            if (kind.startsWith(QLatin1String("swapped")))
                QCOMPARE(::rename(nameOf(fifo).constData(), nameOf(path).constData()), 0);
            if (kind == QLatin1String("link to fifo")) {
                path = newPath();
                QVERIFY(QFile::link(fifo, path));
            }
        }
        const Read r = readNow(path);
        if (writer >= 0)
            ::close(writer);
        if (socket >= 0)
            ::close(socket);
        QVERIFY(!r.ok);
        QVERIFY2(r.ms < 1000, qPrintable(QStringLiteral("%1 ms").arg(r.ms)));
        QVERIFY2(r.error.contains(path), qPrintable(r.error));
        QVERIFY(r.bytes.isEmpty() || r.bytes == "untouched");
    }

    // A file larger than 64 MiB is no layout; one of exactly 64 MiB is read.
    void theSizeLimit_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("ok");
        QTest::newRow("64 MiB") << LayoutFileIO::kMaxBytes << true;
        QTest::newRow("64 MiB and 1 byte") << LayoutFileIO::kMaxBytes + 1 << false;
        QTest::newRow("1 GiB") << (qint64(1) << 30) << false;
    }
    void theSizeLimit()
    {
        QFETCH(qint64, size);
        QFETCH(bool, ok);
        QCOMPARE(LayoutFileIO::kMaxBytes, qint64(64) << 20);
        const QString path = newPath();
        {
            const int fd = ::open(nameOf(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            QVERIFY(fd >= 0);
            const int truncated = ::ftruncate(fd, off_t(size));
            ::close(fd);
            QCOMPARE(truncated, 0); // sparse: no disk space needed
        }
        const Read r = readNow(path);
        QFile::remove(path);
        QCOMPARE(r.ok, ok);
        if (ok) {
            QCOMPARE(qint64(r.bytes.size()), size);
        } else {
            QVERIFY(r.bytes.isEmpty() || r.bytes == "untouched");
            QVERIFY2(r.error.contains(path) && r.error.contains(QLatin1String("64")), qPrintable(r.error));
        }
    }

    // A file that says it is regular and empty but never ends.
    void anEndlessFileIsRefused()
    {
        const QString path = QStringLiteral("/proc/self/pagemap");
        const int fd = ::open(nameOf(path).constData(), O_RDONLY);
        if (fd < 0)
            QSKIP("/proc/self/pagemap cannot be read here");
        ::close(fd);
        QVERIFY(S_ISREG(statOf(path).st_mode));
        QCOMPARE(qint64(statOf(path).st_size), qint64(0));
        const Read r = readNow(path);
        QVERIFY(!r.ok);
        QVERIFY2(r.error.contains(path), qPrintable(r.error));
        QVERIFY2(r.ms < 5000 * (TestSupport::sanitized() ? 10 : 1), qPrintable(QStringLiteral("%1 ms").arg(r.ms)));
    }

    // A read that fails says why, with the system's reason.
    void aReadErrorIsReported()
    {
        // Reading the process's own memory at address 0 fails with EIO.
        const QString path = QStringLiteral("/proc/self/mem");
        const int fd = ::open(nameOf(path).constData(), O_RDONLY);
        if (fd < 0)
            QSKIP("/proc/self/mem cannot be opened here");
        char c;
        const bool fails = ::read(fd, &c, 1) < 0 && errno == EIO;
        ::close(fd);
        if (!fails)
            QSKIP("/proc/self/mem reads here");
        const Read r = readNow(path);
        QVERIFY(!r.ok);
        QVERIFY2(r.error.contains(path) && r.error.contains(reason(EIO)), qPrintable(r.error));
    }

    void aMissingFileIsReported_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("err");
        QTest::newRow("missing file") << "missing.cfg" << ENOENT;
        QTest::newRow("missing folder") << "missing/layout.cfg" << ENOENT;
    }
    void aMissingFileIsReported()
    {
        QFETCH(QString, name);
        QFETCH(int, err);
        const QString path = dir.filePath(name);
        const Read r = readNow(path);
        QVERIFY(!r.ok);
        QVERIFY2(r.error.contains(path) && r.error.contains(reason(err)), qPrintable(r.error));
    }

    // A new file gets the mode bits that the umask leaves of rw-rw-rw-; an
    // old one is replaced whole, and nothing else is left in the folder.
    void writesANewFileAndReplacesAnOldOne()
    {
        const QString folder = newFolder();
        const QString path = QDir(folder).filePath(QStringLiteral("layout.cfg"));
        const mode_t mask = ::umask(027);
        QString error;
        const bool created = LayoutFileIO::write(path, oldLayout(), error);
        ::umask(mask);
        QVERIFY2(created, qPrintable(error));
        QCOMPARE(statOf(path).st_mode & 07777, mode_t(0640));
        QCOMPARE(fileBytes(path), oldLayout());

        writeBytes(path, QByteArray("# Comment            : old\n").repeated(5000));
        QVERIFY2(LayoutFileIO::write(path, oldLayout(), error), qPrintable(error));
        QCOMPARE(fileBytes(path), oldLayout());
        QCOMPARE(entries(folder), QStringList{QStringLiteral("layout.cfg")});
    }

    // The saved file keeps the mode bits of the one it replaces, set-id and
    // sticky bits included.
    void keepsTheModeBits_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("0640") << 0640;
        QTest::newRow("0600") << 0600;
        QTest::newRow("0666") << 0666;
        QTest::newRow("0755") << 0755;
        QTest::newRow("set-user-id 04755") << 04755;
        QTest::newRow("set-group-id 02750") << 02750;
        QTest::newRow("sticky 01644") << 01644;
    }
    void keepsTheModeBits()
    {
        QFETCH(int, mode);
        const QString path = newPath();
        writeBytes(path, oldLayout());
        QCOMPARE(::chmod(nameOf(path).constData(), mode_t(mode)), 0);
        if ((statOf(path).st_mode & 07777) != mode_t(mode))
            QSKIP("this system does not keep these mode bits on a file");
        QString error;
        QVERIFY2(LayoutFileIO::write(path, newLayout(), error), qPrintable(error));
        QCOMPARE(fileBytes(path), newLayout());
        QCOMPARE(QString::number(statOf(path).st_mode & 07777, 8), QString::number(mode, 8));
    }

    // A file without write permission is not written, also not by root
    // (who could): the user made it read-only.
    void aReadOnlyFileIsRefused_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("0444") << 0444;
        QTest::newRow("0400") << 0400;
        QTest::newRow("0555") << 0555;
        QTest::newRow("0066") << 0066;
    }
    void aReadOnlyFileIsRefused()
    {
        QFETCH(int, mode);
        const QString folder = newFolder();
        const QString path = QDir(folder).filePath(QStringLiteral("layout.cfg"));
        writeBytes(path, oldLayout());
        QCOMPARE(::chmod(nameOf(path).constData(), mode_t(mode)), 0);
        QString error;
        QVERIFY(!LayoutFileIO::write(path, newLayout(), error));
        QVERIFY2(error.contains(path) && error.contains(QLatin1String("read-only")), qPrintable(error));
        ::chmod(nameOf(path).constData(), 0600);
        QCOMPARE(fileBytes(path), oldLayout());
        QCOMPARE(entries(folder), QStringList{QStringLiteral("layout.cfg")});
    }

    // Where the system allows it (for root), the file keeps its owner and group.
    void keepsOwnerAndGroup()
    {
        if (::geteuid() != 0)
            QSKIP("only root can give a file to another user");
        const QString path = newPath();
        writeBytes(path, oldLayout());
        QCOMPARE(::chown(nameOf(path).constData(), 4242, 4343), 0);
        QString error;
        QVERIFY2(LayoutFileIO::write(path, newLayout(), error), qPrintable(error));
        QCOMPARE(fileBytes(path), newLayout());
        QCOMPARE(statOf(path).st_uid, uid_t(4242));
        QCOMPARE(statOf(path).st_gid, gid_t(4343));
    }

    void keepsExtendedAttributes()
    {
        const QString path = newPath();
        writeBytes(path, oldLayout());
        const QByteArray value("kept with the file");
        if (::setxattr(nameOf(path).constData(), "user.kirondel.test", value.constData(), size_t(value.size()), 0) != 0)
            QSKIP("no user attributes on this file system");
        QString error;
        QVERIFY2(LayoutFileIO::write(path, newLayout(), error), qPrintable(error));
        char got[64] = {};
        const ssize_t n = ::getxattr(nameOf(path).constData(), "user.kirondel.test", got, sizeof got);
        QCOMPARE(QByteArray(got, int(std::max<ssize_t>(n, 0))), value);
    }

    // Every name of a hard-linked file keeps one content: the new one.
    void hardLinksKeepOneContent()
    {
        const QString folder = newFolder();
        const QString a = QDir(folder).filePath(QStringLiteral("a.cfg"));
        const QString b = QDir(folder).filePath(QStringLiteral("b.cfg"));
        writeBytes(a, newLayout());
        QCOMPARE(::link(nameOf(a).constData(), nameOf(b).constData()), 0);
        const ino_t inode = statOf(a).st_ino;
        QString error;
        // Shorter than the old content, then longer again.
        QVERIFY2(LayoutFileIO::write(a, oldLayout(), error), qPrintable(error));
        QCOMPARE(fileBytes(b), oldLayout());
        QVERIFY2(LayoutFileIO::write(b, newLayout(), error), qPrintable(error));
        QCOMPARE(fileBytes(a), newLayout());
        QCOMPARE(statOf(a).st_ino, inode);
        QCOMPARE(statOf(b).st_ino, inode);
        QCOMPARE(statOf(a).st_nlink, nlink_t(2));
        QCOMPARE(entries(folder), (QStringList{QStringLiteral("a.cfg"), QStringLiteral("b.cfg")}));
    }

    // A symbolic link stays a link, and the file it points at gets the bytes.
    void aSymbolicLinkStaysALink_data()
    {
        QTest::addColumn<QString>("target"); // as the link names it
        QTest::addColumn<int>("hops");
        QTest::newRow("beside it") << "target.cfg" << 1;
        QTest::newRow("in a folder below") << "sub/target.cfg" << 1;
        QTest::newRow("a link to a link") << "target.cfg" << 2;
    }
    void aSymbolicLinkStaysALink()
    {
        QFETCH(QString, target);
        QFETCH(int, hops);
        const QString folder = newFolder();
        QVERIFY(QDir(folder).mkdir(QStringLiteral("sub")));
        const QString targetPath = QDir(folder).filePath(target);
        writeBytes(targetPath, oldLayout());
        QCOMPARE(::chmod(nameOf(targetPath).constData(), 0640), 0);
        QString link = QDir(folder).filePath(QStringLiteral("link1.cfg"));
        QCOMPARE(::symlink(nameOf(target).constData(), nameOf(link).constData()), 0);
        for (int h = 2; h <= hops; ++h) {
            const QString next = QDir(folder).filePath(QStringLiteral("link%1.cfg").arg(h));
            QCOMPARE(::symlink(nameOf(QFileInfo(link).fileName()).constData(), nameOf(next).constData()), 0);
            link = next;
        }
        const QStringList before = entries(folder);
        QString error;
        QVERIFY2(LayoutFileIO::write(link, newLayout(), error), qPrintable(error));
        QVERIFY(S_ISLNK(lstatOf(link).st_mode));
        QCOMPARE(fileBytes(targetPath), newLayout());
        QCOMPARE(statOf(targetPath).st_mode & 07777, mode_t(0640));
        QCOMPARE(entries(folder), before);
        QCOMPARE(entries(QDir(folder).filePath(QStringLiteral("sub"))),
                 target.startsWith(QLatin1String("sub/")) ? QStringList{QStringLiteral("target.cfg")} : QStringList{});
    }

    // A link whose file does not exist yet: the save makes that file.
    void aLinkToAFileNotYetSaved()
    {
        const QString folder = newFolder();
        const QString link = QDir(folder).filePath(QStringLiteral("current.cfg"));
        QCOMPARE(::symlink("layout-1.cfg", nameOf(link).constData()), 0);
        QString error;
        QVERIFY2(LayoutFileIO::write(link, newLayout(), error), qPrintable(error));
        QVERIFY(S_ISLNK(lstatOf(link).st_mode));
        QCOMPARE(entries(folder), (QStringList{QStringLiteral("current.cfg"), QStringLiteral("layout-1.cfg")}));
        QCOMPARE(fileBytes(QDir(folder).filePath(QStringLiteral("layout-1.cfg"))), newLayout());
    }

    // Pipes, devices and folders are not written, and are left as they were.
    // (/dev/null is only tried: if the check failed, root would replace it.)
    void refusesToWriteWhatIsNoRegularFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a pipe") << "fifo";
        QTest::newRow("a link to a pipe") << "link to fifo";
        QTest::newRow("a character device of its own") << "device";
        QTest::newRow("/dev/null") << "/dev/null";
        QTest::newRow("a folder") << "folder";
    }
    void refusesToWriteWhatIsNoRegularFile()
    {
        QFETCH(QString, kind);
        const QString folder = newFolder();
        QString path = QDir(folder).filePath(QStringLiteral("layout.cfg"));
        if (kind == QLatin1String("/dev/null")) {
            path = kind;
        } else if (kind == QLatin1String("device")) {
            if (::mknod(nameOf(path).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
                QSKIP("no device nodes can be made here");
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(path));
            writeBytes(QDir(path).filePath(QStringLiteral("inside.cfg")), oldLayout());
        } else {
            QVERIFY(makeFifo(path));
            if (kind == QLatin1String("link to fifo")) {
                const QString fifo = path;
                path = QDir(folder).filePath(QStringLiteral("link.cfg"));
                QVERIFY(QFile::link(fifo, path));
            }
        }
        const struct stat before = lstatOf(path);
        const QStringList inFolder = entries(folder);
        QString error;
        ::alarm(20);
        const bool written = LayoutFileIO::write(path, newLayout(), error);
        ::alarm(0);
        QVERIFY(!written);
        QVERIFY2(error.contains(path), qPrintable(error));
        const struct stat after = lstatOf(path);
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_rdev, before.st_rdev);
        QCOMPARE(entries(folder), inFolder);
        if (kind == QLatin1String("folder"))
            QCOMPARE(fileBytes(QDir(path).filePath(QStringLiteral("inside.cfg"))), oldLayout());
    }

    void whatTookTheFilesPlaceDuringTheSaveStays_data()
    {
        QTest::addColumn<bool>("existed");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("said");
        QTest::newRow("a pipe for the file") << true << "fifo" << "it is not a regular file";
        QTest::newRow("another file for the file") << true << "file" << "another file took its place";
        QTest::newRow("a pipe at a new name") << false << "fifo" << "it is not a regular file";
        QTest::newRow("a file at a new name") << false << "file" << "another file took its place";
    }
    void whatTookTheFilesPlaceDuringTheSaveStays()
    {
        QFETCH(bool, existed);
        QFETCH(QString, kind);
        QFETCH(QString, said);
        const QString folder = newFolder();
        const QString path = QDir(folder).filePath(QStringLiteral("layout.cfg"));
        if (existed)
            writeBytes(path, oldLayout());
        swapPath = path;
        swapKind = kind;
        SafeFile::setFaultHook(swapAtCopySync);
        QString error;
        ::alarm(20);
        const bool written = LayoutFileIO::write(path, newLayout(), error);
        ::alarm(0);
        SafeFile::setFaultHook(nullptr);
        QVERIFY(!written);
        QVERIFY2(error.contains(path) && error.contains(said), qPrintable(error));
        QCOMPARE(S_ISFIFO(lstatOf(path).st_mode), kind == QLatin1String("fifo"));
        if (kind == QLatin1String("file"))
            QCOMPARE(fileBytes(path), QByteArray("theirs\n"));
        QCOMPARE(entries(folder), QStringList{QStringLiteral("layout.cfg")});
    }

    void aMissingFolderIsReported_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("err");
        QTest::newRow("the folder does not exist") << "missing/deeper/layout.cfg" << ENOENT;
        QTest::newRow("the folder is a file") << "file.cfg/layout.cfg" << ENOTDIR;
    }
    void aMissingFolderIsReported()
    {
        QFETCH(QString, name);
        QFETCH(int, err);
        const QString folder = newFolder();
        writeBytes(QDir(folder).filePath(QStringLiteral("file.cfg")), oldLayout());
        const QString path = QDir(folder).filePath(name);
        QString error;
        QVERIFY(!LayoutFileIO::write(path, newLayout(), error));
        QVERIFY2(error.contains(path) && error.contains(reason(err)), qPrintable(error));
        QVERIFY2(!error.contains(QLatin1String("previous file")), qPrintable(error));
        QCOMPARE(entries(folder), QStringList{QStringLiteral("file.cfg")});
        QCOMPARE(fileBytes(QDir(folder).filePath(QStringLiteral("file.cfg"))), oldLayout());
    }

    // The longest names a folder takes: the save's temporary copy must fit
    // beside them.
    void aFileWithTheLongestNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("250 bytes") << QString(246, QLatin1Char('n')) + ".cfg";
        QTest::newRow("254 bytes") << QString(250, QLatin1Char('n')) + ".cfg";
        QTest::newRow("255 bytes") << QString(251, QLatin1Char('n')) + ".cfg";
        QTest::newRow("255 bytes of UTF-8") << QStringLiteral("結").repeated(85);
    }
    void aFileWithTheLongestNames()
    {
        QFETCH(QString, name);
        QVERIFY(nameOf(name).size() >= 250 && nameOf(name).size() <= 255);
        const QString folder = newFolder();
        const QString path = QDir(folder).filePath(name);
        QString error;
        QVERIFY2(LayoutFileIO::write(path, oldLayout(), error), qPrintable(error));
        QCOMPARE(fileBytes(path), oldLayout());
        QVERIFY2(LayoutFileIO::write(path, newLayout(), error), qPrintable(error));
        QCOMPARE(fileBytes(path), newLayout());
        QCOMPARE(entries(folder), QStringList{name});
    }

    // A save whose writes fail (here: past the file size limit) says why with
    // the system's reason, says that the previous file is unchanged only when
    // there was one, leaves that file byte for byte, and nothing beside it.
    void aFailedSaveKeepsTheOldFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qint64>("limit"); // negative: that many bytes short of the new file
        QTest::newRow("no byte fits") << "old" << qint64(0);
        QTest::newRow("the first 4 kB fit") << "old" << qint64(4096);
        QTest::newRow("all but the last byte fit") << "old" << qint64(-1);
        QTest::newRow("a new file") << "new" << qint64(4096);
        QTest::newRow("a hard-linked file") << "linked" << qint64(4096);
        QTest::newRow("a hard-linked file, all but the last byte") << "linked" << qint64(-1);
    }
    void aFailedSaveKeepsTheOldFile()
    {
        QFETCH(QString, kind);
        QFETCH(qint64, limit);
        const QByteArray bytes = newLayout();
        if (limit < 0)
            limit += bytes.size();
        const QString folder = newFolder();
        const QString path = QDir(folder).filePath(QStringLiteral("layout.cfg"));
        const QString other = QDir(folder).filePath(QStringLiteral("other.cfg"));
        if (kind != QLatin1String("new"))
            writeBytes(path, oldLayout());
        if (kind == QLatin1String("linked"))
            QCOMPARE(::link(nameOf(path).constData(), nameOf(other).constData()), 0);
        const QStringList before = entries(folder);

        const Child c = saveInChild(path, bytes, rlim_t(limit), true);
        QVERIFY(c.exited);
        QVERIFY(!c.ok);
        QVERIFY2(c.error.contains(path) && c.error.contains(reason(EFBIG)), qPrintable(c.error));
        QCOMPARE(c.error.contains(QLatin1String("The previous file is unchanged.")), kind != QLatin1String("new"));
        QCOMPARE(entries(folder), before);
        if (kind != QLatin1String("new"))
            QCOMPARE(fileBytes(path), oldLayout());
        if (kind == QLatin1String("linked"))
            QCOMPARE(fileBytes(other), oldLayout());

        // Once the bytes fit, the same save succeeds.
        QString error;
        QVERIFY2(LayoutFileIO::write(path, bytes, error), qPrintable(error));
        QCOMPARE(fileBytes(path), bytes);
    }

    // Where the disk cannot be made to fail on cue, the failure is injected:
    // the copy's writes or its sync, the close that reports a delayed write
    // error, or the rename. The old file stays whole, the message gives the
    // reason and says so, and no copy is left beside it.
    void anInjectedFailureKeepsTheOldFile_data()
    {
        QTest::addColumn<int>("step");
        QTest::newRow("writing the copy") << int(SafeFile::Step::CopyWrite);
        QTest::newRow("syncing the copy") << int(SafeFile::Step::CopySync);
        QTest::newRow("closing the copy") << int(SafeFile::Step::Close);
        QTest::newRow("renaming the copy") << int(SafeFile::Step::Rename);
    }
    void anInjectedFailureKeepsTheOldFile()
    {
        QFETCH(int, step);
        const QString folder = newFolder();
        const QString path = QDir(folder).filePath(QStringLiteral("layout.cfg"));
        writeBytes(path, oldLayout());
        QString error;
        QVERIFY(!writeFailing({SafeFile::Step(step)}, path, newLayout(), error));
        QVERIFY2(error.contains(path) && error.contains(reason(EIO)), qPrintable(error));
        QVERIFY2(error.contains(QLatin1String("The previous file is unchanged.")), qPrintable(error));
        QCOMPARE(fileBytes(path), oldLayout());
        QCOMPARE(entries(folder), QStringList{QStringLiteral("layout.cfg")});
    }

    // A file with two hard links is written in place. When that write fails
    // and the old content goes back, the file is unchanged and says so. When
    // putting the old content back fails too, or the close reports that the
    // new content may not all be on disk, the message says what happened,
    // never that the file is unchanged, and names the complete copy of the
    // new content, which is kept there.
    void aFailedInPlaceSave_data()
    {
        QTest::addColumn<QList<int>>("steps");
        QTest::addColumn<bool>("rolledBack");
        QTest::newRow("the write fails, the old content goes back")
            << QList<int>{int(SafeFile::Step::InPlaceWrite)} << true;
        QTest::newRow("the sync fails, the old content goes back")
            << QList<int>{int(SafeFile::Step::InPlaceSync)} << true;
        QTest::newRow("the sync fails, and so does putting the old content back")
            << QList<int>{int(SafeFile::Step::InPlaceSync), int(SafeFile::Step::Rollback)} << false;
        QTest::newRow("the write fails, and so does putting the old content back")
            << QList<int>{int(SafeFile::Step::InPlaceWrite), int(SafeFile::Step::Rollback)} << false;
        QTest::newRow("the close reports a write error") << QList<int>{int(SafeFile::Step::Close)} << false;
    }
    void aFailedInPlaceSave()
    {
        QFETCH(QList<int>, steps);
        QFETCH(bool, rolledBack);
        const QString folder = newFolder();
        const QString path = QDir(folder).filePath(QStringLiteral("layout.cfg"));
        const QString other = QDir(folder).filePath(QStringLiteral("other.cfg"));
        writeBytes(path, newLayout() + QByteArray(100, '#'));
        const QByteArray old = fileBytes(path);
        QCOMPARE(::link(nameOf(path).constData(), nameOf(other).constData()), 0);
        QList<SafeFile::Step> failing;
        for (int s : steps)
            failing.append(SafeFile::Step(s));
        QString error;
        QVERIFY(!writeFailing(failing, path, oldLayout(), error));
        QVERIFY2(error.contains(path) && error.contains(reason(EIO)), qPrintable(error));
        QCOMPARE(error.contains(QLatin1String("The previous file is unchanged.")), rolledBack);
        QCOMPARE(statOf(other).st_ino, statOf(path).st_ino);
        if (rolledBack) {
            QCOMPARE(fileBytes(path), old);
            QCOMPARE(entries(folder), (QStringList{QStringLiteral("layout.cfg"), QStringLiteral("other.cfg")}));
            return;
        }
        const QRegularExpressionMatch kept = QRegularExpression(QStringLiteral("kept as \"([^\"]+)\"")).match(error);
        QVERIFY2(kept.hasMatch(), qPrintable(error));
        const QString copy = kept.captured(1);
        QCOMPARE(QFileInfo(copy).absolutePath(), QFileInfo(path).absolutePath());
        QCOMPARE(fileBytes(copy), oldLayout());
        QCOMPARE(entries(folder).size(), 3);
        QVERIFY(entries(folder).contains(QFileInfo(copy).fileName()));
    }

    // The kernel kills the saving process when its file crosses the size
    // limit: after the first byte, in the middle, one byte before the end.
    // Whatever the temporary copy holds then, the file under the name is
    // the old one, byte for byte.
    void aSaveKilledPartWayKeepsTheOldFile_data()
    {
        QTest::addColumn<bool>("linked");
        QTest::addColumn<qint64>("limit"); // negative: that many bytes short of the new file
        for (bool linked : {false, true}) {
            const char* what = linked ? "a hard-linked file, " : "";
            QTest::addRow("%safter 1 byte", what) << linked << qint64(1);
            QTest::addRow("%safter 4 kB", what) << linked << qint64(4096);
            QTest::addRow("%sin the middle", what) << linked << qint64(-40000);
            QTest::addRow("%sone byte before the end", what) << linked << qint64(-1);
        }
    }
    void aSaveKilledPartWayKeepsTheOldFile()
    {
        QFETCH(bool, linked);
        QFETCH(qint64, limit);
        const QByteArray bytes = newLayout();
        QVERIFY(bytes.size() > 80000);
        if (limit < 0)
            limit += bytes.size();
        const QString folder = newFolder();
        const QString path = QDir(folder).filePath(QStringLiteral("layout.cfg"));
        const QString other = QDir(folder).filePath(QStringLiteral("other.cfg"));
        writeBytes(path, oldLayout());
        if (linked)
            QCOMPARE(::link(nameOf(path).constData(), nameOf(other).constData()), 0);
        QStringList before = entries(folder);

        const Child c = saveInChild(path, bytes, rlim_t(limit), false);
        QCOMPARE(c.signal, SIGXFSZ);
        QCOMPARE(fileBytes(path), oldLayout());
        if (linked)
            QCOMPARE(fileBytes(other), oldLayout());
        // The temporary copy may remain, cut short; nothing else.
        QStringList left = entries(folder);
        for (const QString& name : before)
            left.removeAll(name);
        QVERIFY2(left.size() <= 1, qPrintable(left.join(QLatin1Char(' '))));
        for (const QString& name : left) {
            QVERIFY2(name.startsWith(QLatin1String(".kirondel-")), qPrintable(name));
            QVERIFY(QFileInfo(QDir(folder).filePath(name)).size() <= limit);
        }

        // The next save replaces the file as usual.
        QString error;
        QVERIFY2(LayoutFileIO::write(path, bytes, error), qPrintable(error));
        QCOMPARE(fileBytes(path), bytes);
        if (linked)
            QCOMPARE(fileBytes(other), bytes);
    }
};

KIRONDEL_MODEL_TEST_MAIN(TstLayoutFileIO)
#include "tst_layoutfileio.moc"
