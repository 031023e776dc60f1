#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class QTemporaryDir;

// The files the program's settings (recent files, window places) live in,
// looked at before the settings read them: a pipe there would block the
// start for good, and a link to a device would have the device written
// through when the program closes. The organization and application names
// must be set first.
namespace SettingsFiles {

// The files the settings are read from, the user's own first.
QStringList paths();
// Those of them that are there but are not regular files.
QStringList unusable();
// Whether the settings may be written now: the files are regular (or not
// there yet), or this run keeps its settings apart (see Guard).
bool mayWrite();

// For one run of the program: when a settings file is not a regular file,
// the settings of the run live in a private temporary folder, so that the
// run starts with the defaults and never touches that file. The usual
// places come back when the guard ends.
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
    QStringList refusedFiles;
    std::unique_ptr<QTemporaryDir> apart;
    QString userPath;
    QString systemPath;
};

}
