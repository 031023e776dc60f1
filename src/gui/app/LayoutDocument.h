#pragma once

#include <QObject>
#include <QString>

class Body;
class QFileDialog;
class QUndoStack;
class RecentFiles;

// The main window's layout as a document: the file it was last saved to or
// loaded from, the window title with that name and the modified mark
// (which follows the undo history's clean state), the folder the file
// dialogs start in, and the question before unsaved changes are closed.
class LayoutDocument : public QObject {
    Q_OBJECT
public:
    LayoutDocument(Body* body, QUndoStack* stack, RecentFiles* recent);

    QString currentFile() const { return file; }
    // A layout file name as asked for in a save dialog: without a suffix
    // it gets ".cfg".
    static QString withSuffix(const QString& name);

    // The layout was written to path or read from it: it is the current
    // file, and the history's present state is its content.
    void fileSaved(const QString& path);
    void fileLoaded(const QString& path);

    // Asks whether to save unsaved changes before the window closes:
    // true when it may close (saved, discarded, or nothing to save).
    bool mayClose();

public Q_SLOTS:
    // Saves to the current file, or asks for a name when there is none.
    void save();
    // Asks for a name to save under.
    void saveAs();
    void updateTitle();

private Q_SLOTS:
    void saveAsChosen(const QString& name);

private:
    void folderOf(const QString& path);
    // Saves without a question when there is a file; asks in a dialog of
    // its own otherwise (while closing, when the answer must come at once).
    bool saveNow();

    Body* body;
    QUndoStack* stack;
    RecentFiles* recent;
    QString file;
};
