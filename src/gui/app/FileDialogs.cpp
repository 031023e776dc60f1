#include "gui/app/FileDialogs.h"

#include <QFileDialog>
#include <QFileInfo>

namespace FileDialogs {

void belongTo(QFileDialog& dialog, QWidget* window)
{
    // A window of its own stays in front of the window it belongs to.
    dialog.setParent(window, dialog.windowFlags() | Qt::Dialog);
    dialog.setWindowModality(Qt::WindowModal);
}

void open(QFileDialog& dialog)
{
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
}

QString folderOf(const QString& layoutFile)
{
    return layoutFile.isEmpty() ? QString() : QFileInfo(layoutFile).absolutePath();
}

QString baseNameOf(const QString& layoutFile)
{
    return layoutFile.isEmpty() ? QString() : QFileInfo(layoutFile).completeBaseName();
}

}
