#pragma once

#include <QByteArray>
#include <QString>

// Reading and writing the bytes of a layout file safely.
namespace LayoutFileIO {

// A 1000-crystal layout is about 300 KB; anything larger than this is no layout.
constexpr qint64 kMaxBytes = qint64(64) << 20;

// Reads the whole file into bytes before anything of it is applied. Only a
// regular file is read (checked on the opened descriptor, so a path that is
// swapped for a pipe after a check cannot block the open); the open does
// not block, and a read that would block or fails ends the load, as does a
// file larger than kMaxBytes (or one that never ends). False with a message
// saying why.
bool read(const QString& path, QByteArray& bytes, QString& error);

// Writes bytes to the file, so that a failed save leaves an existing file
// whole:
// - only a regular file (after following symbolic links) or a new name is
//   written; a device, a pipe or a folder is refused, and so is a file
//   without write permission, also for root;
// - the new content goes to a complete temporary copy next to the file,
//   which then replaces it and takes the old file's mode bits, and its owner
//   and group where the system allows it, and its extended attributes;
// - a file with more than one hard link is written in place, so that all
//   its names keep one content; if that write fails, the old content is
//   written back.
// False with a message giving the system's reason.
bool write(const QString& path, const QByteArray& bytes, QString& error);

}
