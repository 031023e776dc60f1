#include "model/config/LayoutFileIO.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <limits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace LayoutFileIO {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("LayoutFile", text);
}

QString reason(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

// Closes a descriptor when it goes out of scope.
class Fd {
public:
    explicit Fd(int fd = -1) : fd(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd; }
    void reset(int other = -1)
    {
        if (fd >= 0)
            ::close(fd);
        fd = other;
    }
    // Closes and reports the error of the close itself (a delayed write error).
    int close()
    {
        const int result = ::close(fd);
        fd = -1;
        return result < 0 ? errno : 0;
    }

private:
    int fd;
};

// Writes all bytes at offset (or at the current position when offset < 0).
int writeAll(int fd, const char* data, qint64 size, qint64 offset = -1)
{
    qint64 done = 0;
    while (done < size) {
        const size_t chunk = static_cast<size_t>(std::min<qint64>(size - done, qint64(1) << 20));
        const ssize_t n = offset < 0 ? ::write(fd, data + done, chunk)
                                     : ::pwrite(fd, data + done, chunk, static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return EIO;
        done += n;
    }
    return 0;
}

// Reads at most limit + 1 bytes (so that a larger file is told from one of
// exactly the limit); returns 0 or the error.
int readAll(int fd, QByteArray& bytes, qint64 limit, bool& tooLarge)
{
    tooLarge = false;
    bytes.clear();
    constexpr qint64 kChunk = 1 << 16;
    while (true) {
        const qint64 room = limit + 1 - bytes.size();
        if (room <= 0) {
            tooLarge = true;
            return 0;
        }
        const qint64 want = std::min(kChunk, room);
        const qsizetype old = bytes.size();
        bytes.resize(old + want);
        const ssize_t n = ::read(fd, bytes.data() + old, static_cast<size_t>(want));
        if (n < 0) {
            const int err = errno;
            bytes.resize(old);
            if (err == EINTR)
                continue;
            return err;
        }
        bytes.resize(old + n);
        if (n == 0)
            return 0;
    }
}

QByteArray pathBytes(const QString& path)
{
    return QFile::encodeName(path);
}

void copyExtendedAttributes(int from, int to)
{
    const ssize_t size = ::flistxattr(from, nullptr, 0);
    if (size <= 0)
        return;
    std::vector<char> names(static_cast<size_t>(size));
    const ssize_t got = ::flistxattr(from, names.data(), names.size());
    if (got <= 0)
        return;
    for (ssize_t i = 0; i < got;) {
        const char* name = names.data() + i;
        const ssize_t len = static_cast<ssize_t>(std::strlen(name));
        const ssize_t valueSize = ::fgetxattr(from, name, nullptr, 0);
        if (valueSize >= 0) {
            std::vector<char> value(static_cast<size_t>(valueSize) + 1);
            const ssize_t v = ::fgetxattr(from, name, value.data(), value.size());
            if (v >= 0)
                (void)::fsetxattr(to, name, value.data(), static_cast<size_t>(v), 0);
        }
        i += len + 1;
    }
}

mode_t currentUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// Whether the saver may write the file by its mode bits: the owner's bits
// for the owner (and for root, who could write anything), else the group's
// or the others'.
bool writableByMode(const struct stat& st)
{
    const uid_t uid = ::geteuid();
    if (uid == 0 || uid == st.st_uid)
        return (st.st_mode & S_IWUSR) != 0;
    if (::getegid() == st.st_gid)
        return (st.st_mode & S_IWGRP) != 0;
    return (st.st_mode & S_IWOTH) != 0;
}

// A complete copy of the bytes in a new file next to target. The name is
// short, so that it fits wherever the target's name fits.
int writeTemporary(const QByteArray& target, const QByteArray& bytes, QByteArray& tempPath, Fd& fd)
{
    const qsizetype slash = target.lastIndexOf('/');
    QByteArray templ = (slash >= 0 ? target.left(slash + 1) : QByteArray()) + ".kirondel-XXXXXX";
    const int f = ::mkostemp(templ.data(), O_CLOEXEC);
    if (f < 0)
        return errno;
    fd.reset(f);
    tempPath = templ;
    int err = writeAll(f, bytes.constData(), bytes.size());
    if (!err && ::fsync(f) < 0)
        err = errno;
    return err;
}

bool saveError(QString& error, const QString& path, int err, bool previousKept)
{
    error = previousKept ? tr("Can't save \"%1\": %2. The previous file is unchanged.").arg(path, reason(err))
                         : tr("Can't save \"%1\": %2.").arg(path, reason(err));
    return false;
}

}

bool read(const QString& path, QByteArray& bytes, QString& error)
{
    const QByteArray name = pathBytes(path);
    Fd fd(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) {
        error = tr("Can't open \"%1\" to load: %2").arg(path, reason(errno));
        return false;
    }
    struct stat st;
    if (::fstat(fd.get(), &st) < 0) {
        error = tr("Can't open \"%1\" to load: %2").arg(path, reason(errno));
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = tr("Can't open \"%1\" to load: %2").arg(path, tr("not a regular file"));
        return false;
    }
    bool tooLarge = false;
    const int err = readAll(fd.get(), bytes, kMaxBytes, tooLarge);
    if (err && bytes.size() >= kMaxBytes) {
        // A file that has given the whole allowance and fails only after it
        // (some endless kernel files read in units of their own) is too large.
        tooLarge = true;
    } else if (err) {
        bytes.clear();
    }
    if (!tooLarge && (err == EAGAIN || err == EWOULDBLOCK)) {
        error = tr("Can't load \"%1\": reading it would block.").arg(path);
        return false;
    }
    if (!tooLarge && err) {
        error = tr("Can't load \"%1\": %2").arg(path, reason(err));
        return false;
    }
    if (tooLarge) {
        bytes.clear();
        error = tr("Can't load \"%1\": it is larger than %2 MiB, or never ends; a layout is far smaller.")
                    .arg(path)
                    .arg(kMaxBytes >> 20);
        return false;
    }
    return true;
}

bool write(const QString& path, const QByteArray& bytes, QString& error)
{
    QByteArray target = pathBytes(path);
    struct stat st;
    bool exists = false;
    if (::stat(target.constData(), &st) == 0) {
        exists = true;
        if (!S_ISREG(st.st_mode)) {
            error = tr("Can't save \"%1\": it is not a regular file.").arg(path);
            return false;
        }
        if (::access(target.constData(), W_OK) < 0 || !writableByMode(st)) {
            error = tr("Can't save \"%1\": the file is read-only.").arg(path);
            return false;
        }
        // A symbolic link keeps pointing at its file: the file behind it is
        // the one replaced.
        char* resolved = ::realpath(target.constData(), nullptr);
        if (resolved) {
            target = QByteArray(resolved);
            std::free(resolved);
        }
    } else if (errno != ENOENT) {
        return saveError(error, path, errno, false);
    } else {
        // A symbolic link to a file not yet there: the file is made where
        // the link points, and the link stays.
        struct stat link;
        if (::lstat(target.constData(), &link) == 0 && S_ISLNK(link.st_mode)) {
            for (int hops = 0; hops < 40; ++hops) {
                std::vector<char> buffer(PATH_MAX + 1);
                const ssize_t n = ::readlink(target.constData(), buffer.data(), PATH_MAX);
                if (n <= 0)
                    break;
                QByteArray next(buffer.data(), n);
                if (!next.startsWith('/')) {
                    const qsizetype slash = target.lastIndexOf('/');
                    next.prepend(slash >= 0 ? target.left(slash + 1) : QByteArray());
                }
                target = next;
                if (::lstat(target.constData(), &link) != 0 || !S_ISLNK(link.st_mode))
                    break;
            }
        }
    }

    Fd temp;
    QByteArray tempPath;
    int err = writeTemporary(target, bytes, tempPath, temp);
    const auto dropTemporary = [&] {
        temp.reset();
        if (!tempPath.isEmpty())
            ::unlink(tempPath.constData());
    };
    if (err) {
        dropTemporary();
        return saveError(error, path, err, exists);
    }

    if (exists && st.st_nlink > 1) {
        // Every name of the file must keep one content: the new content goes
        // into the file itself, and the old one back into it if that fails.
        Fd file(::open(target.constData(), O_RDWR | O_CLOEXEC | O_NOCTTY));
        if (file.get() < 0) {
            err = errno;
            dropTemporary();
            return saveError(error, path, err, true);
        }
        QByteArray old;
        bool tooLarge = false;
        err = readAll(file.get(), old, std::numeric_limits<qint64>::max() - 1, tooLarge);
        if (!err && bytes.size() > old.size()) {
            // Claim the room first, so that a full disk fails before any byte changes.
            const int r = ::posix_fallocate(file.get(), 0, static_cast<off_t>(bytes.size()));
            if (r != 0 && r != EOPNOTSUPP && r != EINVAL)
                err = r;
        }
        if (!err) {
            err = writeAll(file.get(), bytes.constData(), bytes.size(), 0);
            if (!err && ::ftruncate(file.get(), static_cast<off_t>(bytes.size())) < 0)
                err = errno;
            if (!err && ::fsync(file.get()) < 0)
                err = errno;
            if (err) {
                (void)writeAll(file.get(), old.constData(), old.size(), 0);
                (void)::ftruncate(file.get(), static_cast<off_t>(old.size()));
                (void)::fsync(file.get());
            }
        }
        if (!err)
            err = file.close();
        dropTemporary();
        if (err)
            return saveError(error, path, err, true);
        return true;
    }

    if (exists) {
        // The new file takes the old one's identity: owner and group where
        // the system allows it (which may clear set-id bits, so the mode
        // comes after), mode bits and extended attributes.
        (void)::fchown(temp.get(), st.st_uid, st.st_gid);
        Fd old(::open(target.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
        if (old.get() >= 0)
            copyExtendedAttributes(old.get(), temp.get());
        if (::fchmod(temp.get(), st.st_mode & 07777) < 0)
            err = errno;
    } else if (::fchmod(temp.get(), 0666 & ~currentUmask()) < 0) {
        err = errno;
    }
    if (!err)
        err = temp.close();
    if (!err && ::rename(tempPath.constData(), target.constData()) < 0)
        err = errno;
    if (err) {
        dropTemporary();
        return saveError(error, path, err, exists);
    }
    // The rename itself reaches the disk with the folder.
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash > 0 ? target.left(slash) : QByteArray(slash == 0 ? "/" : ".");
    Fd dir(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0)
        (void)::fsync(dir.get());
    return true;
}

}
