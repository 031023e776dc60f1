#include "support/FileSupport.h"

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

QString reason(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

}
