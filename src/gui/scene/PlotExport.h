#pragma once

#include <QString>
#include <QStringList>

class DispABase;

// Writes a plot window's current view as a PNG at its canvas's size and as
// an SVG, through the same drawing code that paints the screen.
namespace PlotExport {

// "<dir>/<name>.png" and "<dir>/<name>.svg"; false with a message on failure.
bool exportWindow(DispABase& window, const QString& name, const QString& dir, QString& error);

// The names of the files that exporting under this name writes.
QStringList fileNames(const QString& name);

// A file name made of a window title: characters that no file system takes
// are replaced.
QString fileNameOf(const QString& title);

}
