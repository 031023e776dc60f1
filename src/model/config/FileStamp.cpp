/*
 * Records which file a path leads to, with its size and times, so that holds can later tell
 * whether it is still the same and unchanged. The stamps of the system are compared first, at the
 * cost of one stat; the bytes are read and hashed again only when those agree and a digest was
 * taken.
 */
#include "model/config/FileStamp.h"

#include <QCryptographicHash>
#include <QFile>
#include <sys/stat.h>

#include "model/config/SafeFile.h"

namespace {

QByteArray digestOf(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

}

std::optional<FileStamp> FileStamp::of(const QString& path)
{
    struct stat st;
    // Any failure of stat gives no stamp, a directory that may not be searched as well as a
    // missing file.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    FileStamp s;
    s.device = static_cast<unsigned long long>(st.st_dev);
    s.inode = static_cast<unsigned long long>(st.st_ino);
    s.size = static_cast<long long>(st.st_size);
    s.modifiedSeconds = static_cast<long long>(st.st_mtim.tv_sec);
    s.modifiedNanoseconds = static_cast<long long>(st.st_mtim.tv_nsec);
    s.changedSeconds = static_cast<long long>(st.st_ctim.tv_sec);
    s.changedNanoseconds = static_cast<long long>(st.st_ctim.tv_nsec);
    return s;
}

std::optional<FileStamp> FileStamp::of(const QString& path, const QByteArray& bytes)
{
    std::optional<FileStamp> s = of(path);
    // Past 4 MiB the digest stays empty, and holds then goes by the stamps alone. An empty file
    // still has a digest, since SHA-256 of no bytes is 32 bytes long.
    if (s && bytes.size() <= kDigestLimit)
        s->digest = digestOf(bytes);
    return s;
}

bool FileStamp::holds(const QString& path) const
{
    const std::optional<FileStamp> now = of(path);
    if (!now || *now != *this)
        return false;
    if (digest.isEmpty())
        return true;
    QByteArray bytes;
    int err = 0;
    // A read that fails, or that finds more than the limit, counts as a changed file.
    return SafeFile::read(path, kDigestLimit, bytes, err) == SafeFile::ReadEnd::Read && digestOf(bytes) == digest;
}
