/*
 * Gives file tests one route from a QString path to the system's byte form and POSIX status.
 */
#include "support/FileSupport.h"

#include <QDir>
#include <QFile>
#include <cstring>

namespace FileSupport {

QByteArray nameOf(const QString& path)
{
    return QFile::encodeName(path);
}

struct stat statOf(const QString& path)
{
    struct stat st {};
    // Any failure, such as a folder that may not be searched, gives mode 0, not only a missing
    // file.
    if (::stat(nameOf(path).constData(), &st) != 0)
        st.st_mode = 0;
    return st;
}

struct stat lstatOf(const QString& path)
{
    struct stat st {};
    if (::lstat(nameOf(path).constData(), &st) != 0)
        st.st_mode = 0;
    return st;
}

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

QString reason(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

}
