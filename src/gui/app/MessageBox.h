#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

// The program's message windows: modal to their window and opened without a
// nested event loop, so that showing one never blocks what called it.
namespace MessageBox {

// A warning over parent, titled with parent's window title.
QMessageBox* warning(QWidget* parent, const QString& text);
// An information window with its own title.
QMessageBox* information(QWidget* parent, const QString& title, const QString& text);

}
