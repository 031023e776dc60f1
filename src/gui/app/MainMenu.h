#pragma once

#include <QFileDialog>
#include <QObject>

#include "gui/app/LongWork.h"
#include "gui/app/PlotsFolderDialog.h"

class Body;
class HelpWindow;
class QAction;
class QMenu;
class RecentFiles;

// The File, Edit, View and Help menus of the main window: loading and saving
// the layout, recent files, the exports, undo and redo, the plot windows
// shown, and the help and about windows. Their shortcuts work from the plot windows too, where F1 opens
// the help on the window's mouse and keys.
class MainMenu : public QObject {
    Q_OBJECT
public:
    explicit MainMenu(Body* body);

    QMenu* fileMenu = nullptr;
    QMenu* recentMenu = nullptr;
    QMenu* editMenu = nullptr;
    QMenu* viewMenu = nullptr;
    QMenu* helpMenu = nullptr;
    QAction* loadAction = nullptr;
    QAction* saveAction = nullptr;
    QAction* saveAsAction = nullptr;
    QAction* exportPlotsAction = nullptr;
    QAction* exportTableAction = nullptr;
    QAction* quitAction = nullptr;
    QAction* undoAction = nullptr;
    QAction* redoAction = nullptr;
    // The selected rows of the crystal table, every row when none is.
    QAction* copyAction = nullptr;
    QAction* setupTypesAction = nullptr;
    QAction* keysAction = nullptr;
    QAction* aboutAction = nullptr;
    RecentFiles* recent = nullptr;
    // The View menu: each plot window shown or hidden, or all shown.
    class PlotWindowsMenu* plotWindows = nullptr;
    // The help on the keys and the mouse; F1 in a plot window opens its page.
    HelpWindow* help = nullptr;

    // Chooses the folder of the plot export and the pictures' scale, and
    // the crystal table's file. Both start in the layout's folder with a
    // name made of the layout's.
    PlotsFolderDialog plotsDialog;
    QFileDialog tableDialog;

    // How long an export runs before it shows its progress window.
    int exportProgressAfterMs = LongWork::kShowAfterMs;

    // The text of the about window.
    static QString aboutText();
    // The title line of the exported pictures: the layout, the crystal and
    // its indices, the curve settings.
    QString plotsTitle() const;

public Q_SLOTS:
    // Writes the plot windows as PNG and SVG into a folder.
    bool exportPlots(const QString& dir);
    // Writes the crystal table as CSV.
    bool exportTable(const QString& fname);
    void showAbout();

private Q_SLOTS:
    // The plots folder chosen: asks before files there are replaced.
    void plotsFolderChosen(const QString& dir);
    void openPlotsDialog();
    void openTableDialog();

private:
    Body* body;
};
