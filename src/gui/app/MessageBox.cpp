/*
 * Opens message boxes that return to the caller at once; both public functions go through one
 * helper.
 */
#include "gui/app/MessageBox.h"

#include <QWidget>

namespace MessageBox {

namespace {
QMessageBox* open(QMessageBox::Icon icon, QWidget* parent, const QString& title, const QString& text)
{
    auto* box = new QMessageBox(icon, title, text, QMessageBox::Ok, parent);
    // The box deletes itself on closing, so a caller must not use the returned pointer after that.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->open();
    return box;
}
}

QMessageBox* warning(QWidget* parent, const QString& text)
{
    // The window's title as it shows, without the modified mark's placeholder.
    QString title = parent ? parent->window()->windowTitle() : QString();
    title.remove(QStringLiteral("[*]"));
    return open(QMessageBox::Warning, parent, title, text);
}

QMessageBox* information(QWidget* parent, const QString& title, const QString& text)
{
    return open(QMessageBox::Information, parent, title, text);
}

}
