#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class DispABase;

// Writes a plot window's current view as a PNG at its canvas's size (or a
// multiple) and as an SVG, under a title line, through the same drawing code
// that paints the screen. Each picture
// is made in memory first, every step of it checked, and only a complete
// picture is written, through SafeFile's two steps: a full disk, a pipe or a
// read-only file at a name fails with the file's name and the reason, and
// leaves no file cut short and no mixed set of old and new files.
namespace PlotExport {

// One file of an export, made and not yet written.
struct Picture {
    QString path;
    QByteArray bytes;
};

// How the pictures are drawn: `scale` times the canvas's size, every line
// and text to scale, under a title line (none when it is empty).
struct Look {
    int scale = 1;
    QString title;
};

// The pictures of a window ("<dir>/<name>.png" and "<dir>/<name>.svg"),
// appended to pictures; false with a message when one cannot be made.
bool render(DispABase& window, const QString& name, const QString& dir, const Look& look, QList<Picture>& pictures,
            QString& error);
// Writes the pictures all or nothing: each one goes to a complete temporary
// copy first, and only when every copy is made do they replace the files.
// False with a message naming the file that failed, the reason, and the
// files that were kept as they were (or, should a replacement itself fail
// part-way, those that were replaced too). progress(k) follows the k-th
// file put in place.
bool writeAll(const QList<Picture>& pictures, QString& error,
              const std::function<void(qsizetype)>& progress = std::function<void(qsizetype)>());

// The names of the files that exporting under this name writes.
QStringList fileNames(const QString& name);

// A file name made of a window title: characters that no file system takes
// are replaced.
QString fileNameOf(const QString& title);

}
