#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <sys/stat.h>

// What the tests of files look at: a path as the system takes it, a file's
// status with or without following a symbolic link (mode 0 when there is no
// such file), and the text of an errno.
namespace FileSupport {

QByteArray nameOf(const QString& path);
struct stat statOf(const QString& path);
struct stat lstatOf(const QString& path);
QString reason(int err);
// The names in a folder, hidden and system entries included, sorted.
QStringList entries(const QString& folder);

}
