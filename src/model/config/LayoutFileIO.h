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

// Writes the bytes through SafeFile::write: a failed save leaves an existing
// file whole, and only regular files are written. False with a message
// giving the system's reason.
bool write(const QString& path, const QByteArray& bytes, QString& error);

}
