#pragma once

#include <QString>

class QFileDialog;
class QWidget;

// The file dialogs of the main window.
namespace FileDialogs {

// Makes the dialog the window's own: modal to it, so that nothing typed
// while it is open reaches the layout, and kept in front of it.
void belongTo(QFileDialog& dialog, QWidget* window);

// Shows the dialog in front, as the window's own, without a nested event
// loop.
void open(QFileDialog& dialog);

// The folder a layout file is in, or an empty text for a layout not saved
// yet; and the name of the file without its folder and suffix ("ge220").
QString folderOf(const QString& layoutFile);
QString baseNameOf(const QString& layoutFile);

}
