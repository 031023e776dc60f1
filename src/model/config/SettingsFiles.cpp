#include "model/config/SettingsFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "model/config/SafeFile.h"

namespace SettingsFiles {

namespace {

// Set while a guard keeps the settings apart.
bool keptApart = false;

QString userFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QString systemFolder()
{
    return QLibraryInfo::path(QLibraryInfo::SettingsPath);
}

}

QStringList paths()
{
    QStringList folders{userFolder()};
    for (const QString& f : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation) + QStringList{systemFolder()}) {
        if (!folders.contains(f))
            folders.append(f);
    }
    const QString organization = QCoreApplication::organizationName();
    const QString application = QCoreApplication::applicationName();
    QStringList files;
    for (const QString& folder : std::as_const(folders)) {
        if (folder.isEmpty())
            continue;
        // The application's own file, then the one its organization shares.
        files.append(QDir(folder).filePath(organization + QLatin1Char('/') + application + QStringLiteral(".conf")));
        files.append(QDir(folder).filePath(organization + QStringLiteral(".conf")));
    }
    return files;
}

QStringList unusable()
{
    QStringList out;
    for (const QString& path : paths()) {
        if (!SafeFile::regularOrAbsent(path))
            out.append(path);
    }
    return out;
}

bool mayWrite()
{
    return keptApart || unusable().isEmpty();
}

Guard::Guard() : refusedFiles(unusable())
{
    if (refusedFiles.isEmpty())
        return;
    apart = std::make_unique<QTemporaryDir>();
    userPath = userFolder();
    systemPath = systemFolder();
    // A folder that cannot be made still keeps the settings off the files
    // refused: nothing is read or written there.
    const QString folder = apart->isValid() ? apart->path() : QStringLiteral("/nonexistent");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, folder);
    keptApart = true;
}

Guard::~Guard()
{
    if (!apart)
        return;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, userPath);
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, systemPath);
    keptApart = false;
}

QString Guard::message() const
{
    if (refusedFiles.isEmpty())
        return QString();
    return QCoreApplication::translate("SettingsFiles",
                                       "The settings file \"%1\" is not a regular file, so it was neither read nor "
                                       "written: the program started with its default settings, and what it "
                                       "remembers this time is forgotten when it closes.")
        .arg(QDir::toNativeSeparators(refusedFiles.first()));
}

}
