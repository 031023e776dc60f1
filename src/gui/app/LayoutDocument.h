#pragma once

#include <QFileDialog>
#include <QObject>
#include <QString>
#include <optional>

#include "model/config/LayoutState.h"

class QUndoStack;
class QWidget;
class RecentFiles;

// The main window's layout as a document: the file it was last saved to or
// loaded from, the file dialogs that choose one (they start in the folder
// of the last file), the window title with that name and the modified mark
// (which follows the undo history's clean state), and the question before
// unsaved changes are closed. It reads and writes layout files and reports
// what came of it; the window shows what was read.
class LayoutDocument : public QObject {
    Q_OBJECT
public:
    LayoutDocument(QWidget* window, QUndoStack* stack, RecentFiles* recent);

    // Choose the file to save to, and the file to load; shown modelessly.
    QFileDialog saveDialog;
    QFileDialog loadDialog;

    QString currentFile() const { return file; }
    // A layout file name as asked for in a save dialog: without a suffix
    // it gets ".cfg".
    static QString withSuffix(const QString& name);

    // Writes the layout to path, which then is the current file and holds
    // the history's present state. False when it could not be written: the
    // reason is shown.
    bool write(const QString& path, const LayoutState& layout);

    // A layout file's lines applied to a layout, as a load shows it.
    struct Read {
        LayoutState layout;
        // Whether the lines rebuilt the crystals.
        bool rebuilt = false;
        // A saved layout ends with its Comment line; this one did not.
        bool cutShort = false;
        QString lastLine;
    };
    // Reads the file at path and applies it to `start`; none when it could
    // not be read (the reason is shown).
    std::optional<Read> read(const QString& path, const LayoutState& start);
    // What was read from path is shown: the file is the current one, and a
    // file cut short is said so.
    void shown(const QString& path, const Read& read);

    // Asks whether to save unsaved changes before the window closes, and
    // saves `layout` when asked to: true when the window may close (saved,
    // discarded, or nothing to save).
    bool mayClose(const LayoutState& layout);

public Q_SLOTS:
    // Asks for a name to save under.
    void saveAs();
    void updateTitle();

private:
    void current(const QString& path);
    void folderOf(const QString& path);

    QWidget* window;
    QUndoStack* stack;
    RecentFiles* recent;
    QString file;
};
