/*
 * Guards the settings files around one run. A Guard is built before the settings are opened: it
 * looks at each place they would be read from, then screens the user's own file line by line,
 * keeping the program's own keys. Depending on the outcome it leaves that file alone, rewrites it,
 * renames it, or points both settings scopes at a temporary folder until the guard ends. store()
 * relies on that result through keptApart, a flag shared by the whole process, so values are saved
 * either to regular files or to the private folder. paths() needs the organization and application
 * names set beforehand.
 */
#include "model/config/SettingsFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

#include "model/config/SafeFile.h"

namespace SettingsFiles {

const QString kRecentFilesKey = QStringLiteral("recentFiles");
const QString kPlotExportScaleKey = QStringLiteral("plotExportScale");
const QString kMainWindowKey = QStringLiteral("windows/main");
const QString kMainSizedByUserKey = QStringLiteral("windows/mainSizedByUser");

// Plot and frame keys with a number of up to four digits pass ownKey(); a longer number would make
// the key count as foreign, and the next start would drop it from the file.
QString plotWindowKey(qsizetype i)
{
    return QStringLiteral("windows/plot%1").arg(i);
}

// The frame a plot window was left with, on whatever screen it was.
QString plotFrameKey(qsizetype i)
{
    return QStringLiteral("windows/frame%1").arg(i);
}

namespace {

// A window key ends in its number: "plot" or "frame" and digits.
bool numbered(QStringView key, QLatin1String stem)
{
    // At least one and at most four characters may follow the stem: "plot7" and "plot1234" pass,
    // "plot" and "plot12345" do not.
    if (!key.startsWith(stem) || key.size() == stem.size() || key.size() > stem.size() + 4)
        return false;
    for (const QChar c : key.mid(stem.size())) {
        if (!c.isDigit())
            return false;
    }
    return true;
}

// The whole key of a line "name=value" in the group of a header "[group]",
// as the settings see it ("General" is the group of keys without one, and a
// backslash in a name stands for a slash).
QString wholeKey(const QByteArray& group, const QByteArray& line)
{
    const qsizetype equals = line.indexOf('=');
    // Without an equals sign, or with nothing before it, there is no name; the empty result tells
    // ownLines() to skip the line without counting it as dropped.
    if (equals <= 0)
        return QString();
    QString name = QString::fromUtf8(line.left(equals).trimmed());
    // Both spellings meet in one form: "main=" under "[windows]" and "windows\main=" under
    // "[General]" each give "windows/main", which ownKey() can compare.
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (group.isEmpty() || group == "General")
        return name;
    return QString::fromUtf8(group) + QLatin1Char('/') + name;
}

// A line ending in an odd number of backslashes goes on in the next line.
bool continues(const QByteArray& line)
{
    // Backslashes pair up as escapes, so two at the end are one literal backslash and the line is
    // complete, while one or three leave an open escape. The caller trims first, since the line
    // break would hide them.
    qsizetype n = 0;
    for (qsizetype i = line.size() - 1; i >= 0 && line[i] == '\\'; --i)
        ++n;
    return n % 2 == 1;
}

void tell(const QString& text)
{
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

// Set while a guard keeps the settings apart.
bool keptApart = false;
// Set once a failed write has been said.
bool toldUnwritten = false;

// The usual user folder, both searched by paths() and put back by the guard at its end. It does
// not follow a changed settings path, so it keeps naming the real place while the settings are
// apart.
QString userFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QString systemFolder()
{
    return QLibraryInfo::path(QLibraryInfo::SettingsPath);
}

}

// The gate for what survives in the user's file: a key the program starts to store must be
// accepted here, or the next start removes it.
bool ownKey(const QString& key)
{
    if (key == kRecentFilesKey || key == kPlotExportScaleKey || key == kMainWindowKey
        || key == kMainSizedByUserKey)
        return true;
    if (!key.startsWith(QLatin1String("windows/")))
        return false;
    // Eight characters are the length of "windows/", so "windows/plot12" leaves "plot12" to be
    // tested.
    const QStringView rest = QStringView(key).mid(8);
    return numbered(rest, QLatin1String("plot")) || numbered(rest, QLatin1String("frame"));
}

OwnLines ownLines(QIODevice& in)
{
    OwnLines out;
    // One decoder serves the whole file, so its error state carries over from line to line.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QByteArray group;
    QByteArray written; // the group of the last line kept
    while (!in.atEnd()) {
        QByteArray line = in.readLine();
        // Continuation lines are joined before the key is looked at; otherwise the second half of
        // a foreign value could be taken for a line of its own.
        while (continues(line.trimmed()) && !in.atEnd())
            line += in.readLine();
        // The decoder does its work when its result is turned into a string, so this otherwise
        // unused variable is what lets hasError() report bad bytes.
        [[maybe_unused]] const QString decoded = utf8.decode(line);
        if (line.contains('\0') || utf8.hasError()) {
            out.notText = true;
            out.text.clear();
            return out;
        }
        const QByteArray bare = line.trimmed();
        if (bare.isEmpty() || bare.startsWith(';') || bare.startsWith('#'))
            continue;
        if (bare.startsWith('[') && bare.endsWith(']')) {
            group = bare.mid(1, bare.size() - 2).trimmed();
            continue;
        }
        const QString key = wholeKey(group, bare);
        if (!ownKey(key)) {
            out.dropped += key.isEmpty() ? 0 : 1;
            continue;
        }
        // The group's header is written when a kept line needs it, so groups without own keys
        // vanish. The test for empty text is needed because written starts out equal to the empty
        // group, and a first key without a header would get none. Own keys in "windows", then
        // foreign ones in "other", then "windows" again share one header.
        if (out.text.isEmpty() || written != group) {
            out.text += '[' + (group.isEmpty() ? QByteArray("General") : group) + "]\n";
            written = group;
        }
        out.text += bare + '\n';
    }
    return out;
}

QStringList paths()
{
    // The user's folder must come first, since the guard screens the first path as the user's own
    // file. Folders listed twice are kept once.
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
    // The flag is asked first: paths() still lists the usual places while the settings are apart,
    // so a refused file there would otherwise block saving to the private folder too.
    return keptApart || unusable().isEmpty();
}

void store(const QList<std::pair<QString, QVariant>>& values)
{
    // The files are looked at again at each store, because one may have been replaced since the
    // start.
    if (!mayWrite())
        return;
    QSettings settings;
    for (const auto& [key, value] : values)
        settings.setValue(key, value);
    // Writing at once makes a failure show in status() here, rather than later when the object is
    // destroyed.
    settings.sync();
    if (settings.status() == QSettings::NoError || toldUnwritten)
        return;
    toldUnwritten = true;
    tell(QCoreApplication::translate("SettingsFiles",
                                     "The settings could not be written to \"%1\": what the program remembered "
                                     "this time is lost.")
             .arg(QDir::toNativeSeparators(settings.fileName())));
}

Guard::Guard() : refusedFiles(unusable())
{
    toldUnwritten = false;
    // Any refused file, even a shared or system one, moves the whole run apart with default
    // settings, and the user's file is then not opened at all.
    if (!refusedFiles.isEmpty()) {
        keepApart(QByteArray());
        return;
    }
    look(paths().first());
}

// The user's own file, read line by line before the settings parse it.
void Guard::look(const QString& path)
{
    struct stat st;
    // Nothing there means nothing to screen. Otherwise the mode bits found here serve the
    // permission test below.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        tell(QCoreApplication::translate("SettingsFiles",
                                         "The settings file \"%1\" cannot be read (%2): the program starts with its "
                                         "default settings and leaves the file as it is.")
                 .arg(QDir::toNativeSeparators(path), file.errorString()));
        keepApart(QByteArray());
        return;
    }
    const OwnLines own = ownLines(file);
    file.close();
    if (own.notText) {
        // Kept under another name, in case it matters to someone; the
        // settings start afresh in a new file.
        notTextFile = path;
        // The names tried are ".damaged", then ".damaged-2" up to ".damaged-99". A rename would
        // replace an existing file, so a name is taken only when lstat() reports it absent;
        // lstat() also sees a link that leads nowhere.
        for (int n = 1; n < 100 && asideFile.isEmpty(); ++n) {
            const QString aside = path + (n == 1 ? QStringLiteral(".damaged") : QStringLiteral(".damaged-%1").arg(n));
            struct stat there;
            if (::lstat(QFile::encodeName(aside).constData(), &there) != 0 && errno == ENOENT
                && ::rename(QFile::encodeName(path).constData(), QFile::encodeName(aside).constData()) == 0)
                asideFile = aside;
        }
        if (asideFile.isEmpty())
            keepApart(QByteArray());
        return;
    }
    // A file without write permission (which root would write all the
    // same) is read, but what this run changes stays apart.
    const bool writable = ::access(QFile::encodeName(path).constData(), W_OK) == 0
                          && (::geteuid() != 0 || (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0);
    // access() grants root nearly everything, so for root at least one write bit must be set as
    // well. The own keys go along, so the run still starts with what was remembered.
    if (!writable) {
        tell(QCoreApplication::translate("SettingsFiles",
                                         "The settings file \"%1\" cannot be written: what the program remembers "
                                         "this time is forgotten when it closes.")
                 .arg(QDir::toNativeSeparators(path)));
        keepApart(own.text);
        return;
    }
    // With nothing foreign in it the file is not rewritten, and its comments and blank lines stay;
    // a rewrite leaves them out.
    if (own.dropped == 0)
        return;
    QString error;
    // When the rewrite fails, the own keys already in memory carry the run in the private folder.
    if (!SafeFile::write(path, own.text, error)) {
        tell(error);
        keepApart(own.text);
        return;
    }
    // The plural form takes an int, so a larger count is capped.
    tell(QCoreApplication::translate("SettingsFiles",
                                     "%n setting(s) that this program does not use were dropped from the settings "
                                     "file \"%1\".",
                                     nullptr, static_cast<int>(std::min<qint64>(own.dropped, INT_MAX)))
             .arg(QDir::toNativeSeparators(path)));
}

// Runs at most once per guard, as each caller returns right after it. It must come before the
// run's first QSettings object, because a changed path does not reach objects that already exist.
void Guard::keepApart(const QByteArray& own)
{
    apart = std::make_unique<QTemporaryDir>();
    userPath = userFolder();
    systemPath = systemFolder();
    // A folder that cannot be made still keeps the settings off the files
    // refused: nothing is read or written there.
    const QString folder = apart->isValid() ? apart->path() : QStringLiteral("/nonexistent");
    if (apart->isValid() && !own.isEmpty()) {
        // The copy takes the same organization and application name under the new folder as in
        // paths(), which is where the settings will look for it.
        const QString copy = QDir(folder).filePath(QCoreApplication::organizationName() + QLatin1Char('/')
                                                   + QCoreApplication::applicationName() + QStringLiteral(".conf"));
        QString error;
        QDir().mkpath(QFileInfo(copy).path());
        SafeFile::write(copy, own, error);
    }
    // Both scopes move, since settings fall back to the system files for keys missing in the
    // user's, and a refused file may be among those.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, folder);
    keptApart = true;
}

Guard::~Guard()
{
    // No temporary folder means the paths were never changed. Otherwise they are put back first,
    // and the folder is deleted afterwards, when the member is destroyed.
    if (!apart)
        return;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, userPath);
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, systemPath);
    keptApart = false;
}

QString Guard::message() const
{
    // A file that is not text and a refused file never occur together, because the screening is
    // skipped once a file was refused. Of several refused files the first is named.
    if (!notTextFile.isEmpty()) {
        if (asideFile.isEmpty())
            return QCoreApplication::translate("SettingsFiles",
                                               "The settings file \"%1\" is not a text file and could not be set "
                                               "aside: the program started with its default settings, and what it "
                                               "remembers this time is forgotten when it closes.")
                .arg(QDir::toNativeSeparators(notTextFile));
        return QCoreApplication::translate("SettingsFiles",
                                           "The settings file \"%1\" is not a text file: it was set aside as \"%2\", "
                                           "and the program started with its default settings.")
            .arg(QDir::toNativeSeparators(notTextFile), QDir::toNativeSeparators(asideFile));
    }
    if (refusedFiles.isEmpty())
        return QString();
    return QCoreApplication::translate("SettingsFiles",
                                       "The settings file \"%1\" is not a regular file, so it was neither read nor "
                                       "written: the program started with its default settings, and what it "
                                       "remembers this time is forgotten when it closes.")
        .arg(QDir::toNativeSeparators(refusedFiles.first()));
}

}
