/*
 * Passes layout files through SafeFile and turns each way a read can end into a message for the
 * user. Only a complete read returns true and leaves error untouched; the other ends set error and
 * leave the switch for the shared false.
 */
#include "model/config/LayoutFileIO.h"

#include <QCoreApplication>

#include "model/config/SafeFile.h"

namespace LayoutFileIO {

namespace {

QString tr(const char* text)
{
    // Free functions have no tr of their own, so the context is given by name; translations are
    // filed under exactly this text.
    return QCoreApplication::translate("LayoutFileIO", text);
}

}

bool read(const QString& path, QByteArray& bytes, QString& error)
{
    int err = 0;
    switch (SafeFile::read(path, kMaxBytes, bytes, err)) {
    case SafeFile::ReadEnd::Read:
        return true;
    case SafeFile::ReadEnd::OpenFailed:
        // Both markers are filled in one call, so a %2 within the path itself is not replaced.
        error = tr("Can't open \"%1\" to load: %2").arg(path, SafeFile::reason(err));
        break;
    case SafeFile::ReadEnd::NotRegular:
        error = tr("Can't open \"%1\" to load: %2").arg(path, tr("not a regular file"));
        break;
    case SafeFile::ReadEnd::WouldBlock:
        error = tr("Can't load \"%1\": reading it would block.").arg(path);
        break;
    case SafeFile::ReadEnd::Failed:
        error = tr("Can't load \"%1\": %2").arg(path, SafeFile::reason(err));
        break;
    case SafeFile::ReadEnd::TooLarge:
        // The shift turns bytes into MiB, so the limit shows as 64.
        error = tr("Can't load \"%1\": it is larger than %2 MiB, or never ends; a layout is far smaller.")
                    .arg(path)
                    .arg(kMaxBytes >> 20);
        break;
    }
    return false;
}

bool write(const QString& path, const QByteArray& bytes, QString& error)
{
    return SafeFile::write(path, bytes, error);
}

}
