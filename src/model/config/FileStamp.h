#pragma once

#include <QString>
#include <optional>

// Which file a path names and when it was last written: its device and
// inode, its size and its modification time to the nanosecond. A layout
// remembers the stamp of its file when it reads or writes it; another stamp
// later means that someone else has changed, replaced or deleted the file.
struct FileStamp {
    unsigned long long device = 0;
    unsigned long long inode = 0;
    long long size = 0;
    long long modifiedSeconds = 0;
    long long modifiedNanoseconds = 0;

    // The stamp of the file at path (symbolic links followed), none when
    // there is no such file.
    static std::optional<FileStamp> of(const QString& path);

    bool operator==(const FileStamp& o) const
    {
        return device == o.device && inode == o.inode && size == o.size && modifiedSeconds == o.modifiedSeconds
               && modifiedNanoseconds == o.modifiedNanoseconds;
    }
    bool operator!=(const FileStamp& o) const { return !(*this == o); }
};
