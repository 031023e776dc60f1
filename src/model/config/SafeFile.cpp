#include "model/config/SafeFile.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace SafeFile {

namespace {

FaultHook faultHook = nullptr;

// The error a test makes a step fail with, or 0.
int injected(Step step)
{
    return faultHook ? faultHook(step) : 0;
}

QString tr(const char* text)
{
    return QCoreApplication::translate("SafeFile", text);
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

// A write step that a test may make fail before it starts.
int writeStep(Step step, int fd, const QByteArray& bytes, qint64 offset = -1)
{
    if (const int err = injected(step))
        return err;
    return writeAll(fd, bytes.constData(), bytes.size(), offset);
}

int syncStep(Step step, int fd)
{
    if (const int err = injected(step))
        return err;
    return ::fsync(fd) < 0 ? errno : 0;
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
    int err = writeStep(Step::CopyWrite, f, bytes);
    if (!err)
        err = syncStep(Step::CopySync, f);
    return err;
}

bool saveError(QString& error, const QString& path, int err, bool previousKept)
{
    error = previousKept ? tr("Can't save \"%1\": %2. The previous file is unchanged.").arg(path, reason(err))
                         : tr("Can't save \"%1\": %2.").arg(path, reason(err));
    return false;
}

// The file the bytes go to: a symbolic link keeps pointing at its file, and
// the file behind it is the one written, also when it is not there yet.
QByteArray linkTarget(QByteArray target, bool exists)
{
    if (exists) {
        char* resolved = ::realpath(target.constData(), nullptr);
        if (resolved) {
            target = QByteArray(resolved);
            std::free(resolved);
        }
        return target;
    }
    struct stat link;
    if (::lstat(target.constData(), &link) != 0 || !S_ISLNK(link.st_mode))
        return target;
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
    return target;
}

bool refusedAsChanged(QString& error, const QString& path)
{
    error = tr("Can't save \"%1\": another file took its place while it was being saved; that file is unchanged.")
                .arg(path);
    return false;
}

// Whether the target is still the regular file that was checked (`checked`),
// or still absent when there was none; else the reason, with the usual
// message for what is no regular file.
bool stillTheChecked(const QByteArray& target, const struct stat* checked, QString& error, const QString& path)
{
    struct stat now;
    if (::lstat(target.constData(), &now) != 0) {
        if (errno == ENOENT && !checked)
            return true;
        if (errno == ENOENT)
            return refusedAsChanged(error, path);
        return saveError(error, path, errno, checked != nullptr);
    }
    if (!S_ISREG(now.st_mode)) {
        error = tr("Can't save \"%1\": it is not a regular file.").arg(path);
        return false;
    }
    // A new file may get the inode number of one just deleted: its times
    // and size tell it apart.
    const auto sameTime = [](const struct timespec& a, const struct timespec& b) {
        return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
    };
    if (!checked || now.st_dev != checked->st_dev || now.st_ino != checked->st_ino || now.st_size != checked->st_size
        || !sameTime(now.st_mtim, checked->st_mtim) || !sameTime(now.st_ctim, checked->st_ctim))
        return refusedAsChanged(error, path);
    return true;
}

// Renames the copy over the target; a target that was absent must still be
// absent when the system can say so in the same step.
bool replaceWith(const QByteArray& tempPath, const QByteArray& target, bool exists)
{
#ifdef RENAME_NOREPLACE
    if (!exists) {
        if (::renameat2(AT_FDCWD, tempPath.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
            return true;
        // File systems without the flag rename as they always did.
        if (errno != EINVAL && errno != ENOSYS)
            return false;
    }
#endif
    return ::rename(tempPath.constData(), target.constData()) == 0;
}

// Every name of a hard-linked file must keep one content: the new content
// goes into the file itself, and the old one back into it if that fails.
// The complete copy at tempPath is kept when the file may be left mixed.
bool writeInPlace(const QString& path, const QByteArray& target, const QByteArray& bytes, const struct stat& st,
                  const QByteArray& tempPath, bool& keepCopy, QString& error)
{
    keepCopy = false;
    Fd file(::open(target.constData(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.get() < 0)
        return saveError(error, path, errno, true);
    struct stat opened;
    if (::fstat(file.get(), &opened) < 0)
        return saveError(error, path, errno, true);
    if (!S_ISREG(opened.st_mode) || opened.st_ino != st.st_ino || opened.st_dev != st.st_dev) {
        error = tr("Can't save \"%1\": it is not a regular file.").arg(path);
        return false;
    }
    QByteArray old;
    bool tooLarge = false;
    int err = readAll(file.get(), old, std::numeric_limits<qint64>::max() - 1, tooLarge);
    if (!err && bytes.size() > old.size()) {
        // Claim the room first, so that a full disk fails before any byte changes.
        const int r = ::posix_fallocate(file.get(), 0, static_cast<off_t>(bytes.size()));
        if (r != 0 && r != EOPNOTSUPP && r != EINVAL)
            err = r;
    }
    if (err)
        return saveError(error, path, err, true);

    err = writeStep(Step::InPlaceWrite, file.get(), bytes, 0);
    if (!err && ::ftruncate(file.get(), static_cast<off_t>(bytes.size())) < 0)
        err = errno;
    if (!err)
        err = syncStep(Step::InPlaceSync, file.get());
    if (err) {
        int back = writeStep(Step::Rollback, file.get(), old, 0);
        if (!back && ::ftruncate(file.get(), static_cast<off_t>(old.size())) < 0)
            back = errno;
        if (!back && ::fsync(file.get()) < 0)
            back = errno;
        if (!back)
            return saveError(error, path, err, true);
        keepCopy = true;
        error = tr("Can't save \"%1\": %2, and writing its previous content back failed too: %3. The file may now "
                   "hold parts of both; the complete new file is kept as \"%4\".")
                    .arg(path, reason(err), reason(back), QFile::decodeName(tempPath));
        return false;
    }
    err = injected(Step::Close);
    if (!err)
        err = file.close();
    if (err) {
        // The content went out, but the system reports that it may not all
        // have reached the disk.
        keepCopy = true;
        error = tr("Can't save \"%1\": %2. The file may not hold all of the new content; the complete new file is "
                   "kept as \"%3\".")
                    .arg(path, reason(err), QFile::decodeName(tempPath));
        return false;
    }
    return true;
}

}

QString reason(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

void setFaultHook(FaultHook hook)
{
    faultHook = hook;
}

bool regularOrAbsent(const QString& path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) == 0)
        return S_ISREG(st.st_mode);
    return errno == ENOENT;
}

ReadEnd read(const QString& path, qint64 limit, QByteArray& bytes, int& err)
{
    bytes.clear();
    err = 0;
    Fd fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat st;
    if (fd.get() < 0 || ::fstat(fd.get(), &st) < 0) {
        err = errno;
        return ReadEnd::OpenFailed;
    }
    if (!S_ISREG(st.st_mode))
        return ReadEnd::NotRegular;
    bool tooLarge = false;
    err = readAll(fd.get(), bytes, limit, tooLarge);
    // A file that has given the whole allowance and fails only after it
    // (some endless kernel files read in units of their own) is too large.
    if (tooLarge || (err && bytes.size() >= limit)) {
        bytes.clear();
        return ReadEnd::TooLarge;
    }
    if (err) {
        bytes.clear();
        return err == EAGAIN || err == EWOULDBLOCK ? ReadEnd::WouldBlock : ReadEnd::Failed;
    }
    return ReadEnd::Read;
}

struct Pending::Data {
    QString path;
    QByteArray target;
    QByteArray tempPath;
    QByteArray bytes;
    struct stat st {};
    bool exists = false;
    // A hard-linked file takes the content in place.
    bool inPlace = false;
};

Pending::Pending() = default;
Pending::~Pending()
{
    drop();
}
Pending::Pending(Pending&& other) noexcept = default;
Pending& Pending::operator=(Pending&& other) noexcept
{
    if (this != &other) {
        drop();
        d = std::move(other.d);
    }
    return *this;
}

QString Pending::path() const
{
    return d ? d->path : QString();
}

bool Pending::replaces() const
{
    return d && d->exists;
}

void Pending::drop()
{
    if (d && !d->tempPath.isEmpty())
        ::unlink(d->tempPath.constData());
    d.reset();
}

bool prepare(const QString& path, const QByteArray& bytes, Pending& pending, QString& error)
{
    pending.drop();
    QByteArray target = QFile::encodeName(path);
    struct stat st {};
    bool exists = false;
    if (::stat(target.constData(), &st) == 0) {
        exists = true;
        // Only looked at, never opened: a pipe would block the open.
        if (!S_ISREG(st.st_mode)) {
            error = tr("Can't save \"%1\": it is not a regular file.").arg(path);
            return false;
        }
        if (::access(target.constData(), W_OK) < 0) {
            // A read-only mount, say, has a reason of its own.
            if (errno != EACCES)
                return saveError(error, path, errno, true);
            error = tr("Can't save \"%1\": the file is read-only.").arg(path);
            return false;
        }
        if (!writableByMode(st)) {
            error = tr("Can't save \"%1\": the file is read-only.").arg(path);
            return false;
        }
    } else if (errno != ENOENT) {
        return saveError(error, path, errno, false);
    }
    target = linkTarget(target, exists);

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
    const bool inPlace = exists && st.st_nlink > 1;
    if (exists && !inPlace) {
        // The new file takes the old one's identity: owner and group where
        // the system allows it (which may clear set-id bits, so the mode
        // comes after), mode bits and extended attributes.
        (void)::fchown(temp.get(), st.st_uid, st.st_gid);
        Fd old(::open(target.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
        if (old.get() >= 0)
            copyExtendedAttributes(old.get(), temp.get());
        if (::fchmod(temp.get(), st.st_mode & 07777) < 0)
            err = errno;
    } else if (!exists && ::fchmod(temp.get(), 0666 & ~currentUmask()) < 0) {
        err = errno;
    }
    if (!inPlace) {
        if (!err)
            err = injected(Step::Close);
        if (!err)
            err = temp.close();
    }
    if (err) {
        dropTemporary();
        return saveError(error, path, err, exists);
    }
    temp.reset();
    pending.d = std::make_unique<Pending::Data>(Pending::Data{path, target, tempPath, bytes, st, exists, inPlace});
    return true;
}

bool commit(Pending& pending, QString& error)
{
    if (!pending.d) {
        error = tr("Can't save: nothing was prepared.");
        return false;
    }
    Pending::Data& p = *pending.d;
    if (p.inPlace) {
        bool keepCopy = false;
        const bool written = writeInPlace(p.path, p.target, p.bytes, p.st, p.tempPath, keepCopy, error);
        if (keepCopy)
            p.tempPath.clear();
        pending.drop();
        return written;
    }
    int err = injected(Step::Rename);
    if (err) {
        const QString path = p.path;
        const bool exists = p.exists;
        pending.drop();
        return saveError(error, path, err, exists);
    }
    // What stands at the name now must still be what was checked: another
    // program may have put a pipe, a device or another file there meanwhile,
    // which the rename would replace unseen.
    if (!stillTheChecked(p.target, p.exists ? &p.st : nullptr, error, p.path)) {
        pending.drop();
        return false;
    }
    if (!replaceWith(p.tempPath, p.target, p.exists)) {
        err = errno;
        const QString path = p.path;
        const bool exists = p.exists;
        pending.drop();
        // A name taken since the check is no longer the file that was checked.
        if (err == EEXIST)
            return refusedAsChanged(error, path);
        return saveError(error, path, err, exists);
    }
    p.tempPath.clear();
    // The rename itself reaches the disk with the folder.
    const qsizetype slash = p.target.lastIndexOf('/');
    const QByteArray folder = slash > 0 ? p.target.left(slash) : QByteArray(slash == 0 ? "/" : ".");
    pending.drop();
    Fd dir(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0)
        (void)::fsync(dir.get());
    return true;
}

bool write(const QString& path, const QByteArray& bytes, QString& error)
{
    Pending pending;
    return prepare(path, bytes, pending, error) && commit(pending, error);
}

}
