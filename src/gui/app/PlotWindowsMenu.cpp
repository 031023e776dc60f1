#include "gui/app/PlotWindowsMenu.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QWidget>

PlotWindowsMenu::PlotWindowsMenu(QMenu* menu, const QList<QWidget*>& windows, QObject* parent)
    : QObject(parent), windows(windows)
{
    for (QWidget* w : windows) {
        QAction* a = menu->addAction(w->windowTitle());
        a->setCheckable(true);
        a->setChecked(w->isVisible());
        // Only the user's choice in the menu shows or hides the window;
        // the window's own showing and hiding only sets the check.
        connect(a, &QAction::triggered, w, &QWidget::setVisible);
        w->installEventFilter(this);
        windowActions.append(a);
    }
    menu->addSeparator();
    showAllAction = menu->addAction(tr("Show &All"));
}

bool PlotWindowsMenu::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type t = event->type();
    if (t == QEvent::Show || t == QEvent::Hide || t == QEvent::WindowTitleChange) {
        const qsizetype i = windows.indexOf(static_cast<QWidget*>(watched));
        if (i >= 0) {
            // A minimised window is still shown.
            windowActions[i]->setChecked(windows[i]->isVisible());
            windowActions[i]->setText(windows[i]->windowTitle());
        }
    }
    return QObject::eventFilter(watched, event);
}
