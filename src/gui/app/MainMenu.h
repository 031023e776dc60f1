#pragma once

#include <QFileDialog>
#include <QObject>

class Body;
class QAction;
class QMenu;

// The File and Help menus of the main window: the same dialogs as the Save
// and Load buttons, the exports, and the help and about windows.
class MainMenu : public QObject {
    Q_OBJECT
public:
    explicit MainMenu(Body* body);

    QMenu* fileMenu = nullptr;
    QMenu* helpMenu = nullptr;
    QAction* saveAction = nullptr;
    QAction* loadAction = nullptr;
    QAction* exportPlotsAction = nullptr;
    QAction* exportTableAction = nullptr;
    QAction* quitAction = nullptr;
    QAction* setupTypesAction = nullptr;
    QAction* aboutAction = nullptr;

    // Chooses the folder of the plot export, and the crystal table's file.
    QFileDialog plotsDialog;
    QFileDialog tableDialog;

    // The text of the about window.
    static QString aboutText();

public Q_SLOTS:
    // Writes the four plot windows as PNG and SVG into a folder.
    bool exportPlots(const QString& dir);
    // Writes the crystal table as CSV.
    bool exportTable(const QString& fname);
    void showAbout();

private:
    Body* body;
};
