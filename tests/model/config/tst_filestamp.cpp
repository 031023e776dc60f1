// A file's stamp tells it from every other file and from every later
// content of its own: a rewrite of as many bytes whose modification time is
// put back still moves the status change time, and where the times cannot
// tell (a file system's coarse clock) the digest of the bytes does.

#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <sys/stat.h>

#include "model/config/FileStamp.h"
#include "support/TestSupport.h"

using TestSupport::fileBytes;
using TestSupport::writeBytes;

namespace {

struct timespec modifiedOf(const QString& path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return st.st_mtim;
}

void setModified(const QString& path, const struct timespec& when)
{
    const struct timespec times[2] = {{0, UTIME_OMIT}, when};
    QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0);
}

// The same number of other bytes, written into the file in place.
void rewriteInPlace(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QCOMPARE(f.write(bytes), qint64(bytes.size()));
}

}

class TestFileStamp : public KirondelTest {
    Q_OBJECT
private Q_SLOTS:
    void aRewriteWhoseTimeIsPutBackIsSeen()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.cfg"));
        writeBytes(path, "# Comment            : mine\n");
        const std::optional<FileStamp> stamp = FileStamp::of(path, fileBytes(path));
        QVERIFY(stamp);
        QVERIFY(stamp->holds(path));
        const struct timespec written = modifiedOf(path);
        CHECKED(rewriteInPlace(path, "# Comment            : your\n"));
        CHECKED(setModified(path, written));
        const std::optional<FileStamp> now = FileStamp::of(path);
        QVERIFY(now);
        QCOMPARE(now->inode, stamp->inode);
        QCOMPARE(now->size, stamp->size);
        QCOMPARE(now->modifiedSeconds, stamp->modifiedSeconds);
        QCOMPARE(now->modifiedNanoseconds, stamp->modifiedNanoseconds);
        QVERIFY(!stamp->holds(path));
        // Without the digest too: the status change time alone tells.
        FileStamp timesOnly = *stamp;
        timesOnly.digest.clear();
        QVERIFY(!timesOnly.holds(path));
    }

    void aRewriteWithinOneTickIsSeenByItsBytes()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.cfg"));
        writeBytes(path, "# Comment            : mine\n");
        // The times as they were, the bytes others: what a coarse clock
        // leaves of a rewrite in the same tick.
        const std::optional<FileStamp> other = FileStamp::of(path, "# Comment            : your\n");
        QVERIFY(other);
        QVERIFY(!other->holds(path));
        QVERIFY(FileStamp::of(path, fileBytes(path))->holds(path));
        // A file larger than the digest's limit is told by its times alone.
        const QByteArray large(FileStamp::kDigestLimit + 1, 'x');
        writeBytes(path, large);
        const std::optional<FileStamp> big = FileStamp::of(path, large);
        QVERIFY(big->digest.isEmpty());
        QVERIFY(big->holds(path));
    }

    void anotherOrNoFileIsSeen()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.cfg"));
        writeBytes(path, "one\n");
        const std::optional<FileStamp> stamp = FileStamp::of(path, "one\n");
        const QString other = dir.filePath(QStringLiteral("b.cfg"));
        writeBytes(other, "one\n");
        QVERIFY(QFile::remove(path));
        QVERIFY(!stamp->holds(path));
        QVERIFY(QFile::rename(other, path));
        QVERIFY(!stamp->holds(path));
        QVERIFY(!FileStamp::of(dir.filePath(QStringLiteral("none"))));
    }
};

KIRONDEL_MODEL_TEST_MAIN(TestFileStamp)
#include "tst_filestamp.moc"
