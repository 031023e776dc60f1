#pragma once

#include <QList>
#include <QObject>

class QAction;
class QMenu;
class QWidget;

// The View menu: an entry for each plot window, checked while the window is
// shown, that shows or hides it; and one that shows them all. The checks
// follow the windows however they are shown or closed.
class PlotWindowsMenu : public QObject {
    Q_OBJECT
public:
    // The entries are named by the windows' titles.
    PlotWindowsMenu(QMenu* menu, const QList<QWidget*>& windows, QObject* parent);

    // One entry per window, in the windows' order, then "Show All".
    QList<QAction*> windowActions;
    QAction* showAllAction = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QWidget*> windows;
};
