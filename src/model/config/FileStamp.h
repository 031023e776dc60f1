#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Which file a path names and when it was last written: its device and
// inode, its size, its modification time and its status change time to the
// nanosecond, and where it is cheap a digest of the bytes that were read or
// written. A layout remembers the stamp of its file when it reads or writes
// it; another stamp later means that someone else has changed, replaced or
// deleted the file. The status change time moves with every write, also
// when the writer puts the modification time back; the digest catches a
// rewrite within one tick of a file system's coarse clock.
struct FileStamp {
    unsigned long long device = 0;
    unsigned long long inode = 0;
    long long size = 0;
    long long modifiedSeconds = 0;
    long long modifiedNanoseconds = 0;
    long long changedSeconds = 0;
    long long changedNanoseconds = 0;
    // Of the bytes, when they were given and at most kDigestLimit; else empty.
    QByteArray digest;

    // Files up to this size are also compared by their digest.
    static constexpr qint64 kDigestLimit = 4 << 20;

    // The stamp of the file at path (symbolic links followed), none when
    // there is no such file.
    static std::optional<FileStamp> of(const QString& path);
    // The same, with the digest of the bytes just read from it or written
    // to it.
    static std::optional<FileStamp> of(const QString& path, const QByteArray& bytes);

    // Whether the file at path is still the one stamped: the same stamp, and
    // the same digest of what it holds when one was taken.
    bool holds(const QString& path) const;

    // The stamps of the system, the digest left aside.
    bool operator==(const FileStamp& o) const
    {
        return device == o.device && inode == o.inode && size == o.size && modifiedSeconds == o.modifiedSeconds
               && modifiedNanoseconds == o.modifiedNanoseconds && changedSeconds == o.changedSeconds
               && changedNanoseconds == o.changedNanoseconds;
    }
    bool operator!=(const FileStamp& o) const { return !(*this == o); }
};
