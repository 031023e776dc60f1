#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <utility>

class QIODevice;

class QTemporaryDir;

// The files the program's settings (recent files, window places) live in,
// looked at before the settings read them: a pipe there would block the
// start for good, and a link to a device would have the device written
// through when the program closes. The organization and application names
// must be set first.
namespace SettingsFiles {

// The program's own keys: only these are read from the settings file and
// written back, so that a file filled with other keys neither slows the
// start nor is carried along.
extern const QString kRecentFilesKey;
extern const QString kPlotExportScaleKey;
extern const QString kMainWindowKey;
// Whether the user has sized the main window, which then keeps that size.
extern const QString kMainSizedByUserKey;
QString plotWindowKey(qsizetype i);
QString plotFrameKey(qsizetype i);
bool ownKey(const QString& key);

// The lines of a settings file that hold the program's own keys, under
// their groups, read line by line so that the other keys are never kept.
struct OwnLines {
    QByteArray text;
    qint64 dropped = 0; // keys of others
    bool notText = false; // a NUL byte or bytes that are no UTF-8
};
OwnLines ownLines(QIODevice& in);

// The files the settings are read from, the user's own first.
QStringList paths();
// Those of them that are there but are not regular files.
QStringList unusable();
// Whether the settings may be written now: the files are regular (or not
// there yet), or this run keeps its settings apart (see Guard).
bool mayWrite();
// Stores the values when the settings may be written, at once; a write that
// fails (a full disk) is said on stderr, once in a run.
void store(const QList<std::pair<QString, QVariant>>& values);

// For one run of the program: when a settings file is not a regular file,
// cannot be read or cannot be written, the settings of the run live in a
// private temporary folder, so that the run never touches that file (it
// starts with the defaults, or with the program's own keys from a file that
// can be read but not written). A file that is not text is set aside under
// another name and the run starts afresh; other keys in the user's file are
// dropped from it. What the user is not shown in a message goes to stderr,
// once. The usual places come back when the guard ends.
class Guard {
public:
    Guard();
    ~Guard();
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

    // The settings files that were refused; empty when all is well.
    const QStringList& refused() const { return refusedFiles; }
    // What the user is told once, or nothing.
    QString message() const;

private:
    void keepApart(const QByteArray& own);
    void look(const QString& path);

    QStringList refusedFiles;
    QString notTextFile;
    QString asideFile;
    std::unique_ptr<QTemporaryDir> apart;
    QString userPath;
    QString systemPath;
};

}
