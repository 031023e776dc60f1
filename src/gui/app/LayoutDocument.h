#pragma once

#include <QFileDialog>
#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

#include "model/config/FileStamp.h"
#include "model/config/LayoutState.h"

class QAbstractButton;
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

    // Choose the file to save to, and the file to load; modal to the window.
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
        // The file as it was read.
        std::optional<FileStamp> stamp;
        // What the load says of values not used as they stand.
        QStringList notes;
    };
    // Reads the file at path and applies it to `start`; none when it could
    // not be read or holds no line of a layout (the reason is shown).
    std::optional<Read> read(const QString& path, const LayoutState& start);
    // What was read from path is shown: the file is the current one. A file
    // cut short is said so, and becomes the current one only when the user
    // agrees.
    void shown(const QString& path, const Read& read);

    // Whether a save to the current file may go ahead. It asks first when
    // the file has been changed, replaced or deleted by someone else since
    // it was read or written, or was cut short when it was loaded.
    enum class SaveCheck { Go, SaveAs, Cancel };
    SaveCheck checkCurrentFile();

    // Asks whether to save unsaved changes before the window closes, and
    // saves `layout` when asked to: true when the window may close (saved,
    // discarded, or nothing to save).
    bool mayClose(const LayoutState& layout);

public Q_SLOTS:
    // Asks for a name to save under.
    void saveAs();
    void updateTitle();

private Q_SLOTS:
    void cutShortAnswered(QAbstractButton* button);

private:
    // The file at path is the current one, as `taken` stamped it (else as
    // it is now).
    void current(const QString& path, const std::optional<FileStamp>& taken = std::nullopt);
    void folderOf(const QString& path);
    // Asks for a name while the window closes; false when none was given.
    bool askNameNow(QString& name);

    // The current file as it was when it was last read or written.
    std::optional<FileStamp> stamp;
    // The current file was cut short when it was loaded.
    bool cutShort = false;
    // The file cut short that the user is asked about, and the step of the
    // history that showed it.
    QString cutShortPath;
    int cutShortStep = -1;

    QWidget* window;
    QUndoStack* stack;
    RecentFiles* recent;
    QString file;
};
