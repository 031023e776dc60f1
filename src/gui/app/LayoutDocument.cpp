#include "gui/app/LayoutDocument.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QUndoStack>

#include "gui/app/Body.h"
#include "gui/app/RecentFiles.h"

LayoutDocument::LayoutDocument(Body* body, QUndoStack* stack, RecentFiles* recent)
    : QObject(body), body(body), stack(stack), recent(recent)
{
    // The dialogs start where the last file was, when it is still there.
    const QStringList files = recent->files();
    if (!files.isEmpty() && QFileInfo(files.first()).absoluteDir().exists())
        folderOf(files.first());
    disconnect(&body->saveDialog, SIGNAL(fileSelected(QString)), body, nullptr);
    connect(&body->saveDialog, SIGNAL(fileSelected(QString)), this, SLOT(saveAsChosen(QString)));
    connect(stack, SIGNAL(cleanChanged(bool)), this, SLOT(updateTitle()));
    updateTitle();
}

QString LayoutDocument::withSuffix(const QString& name)
{
    if (name.isEmpty() || !QFileInfo(name).suffix().isEmpty() || name.endsWith(QLatin1Char('/')))
        return name;
    return name + QStringLiteral(".cfg");
}

void LayoutDocument::updateTitle()
{
    const QString name = file.isEmpty() ? tr("Untitled") : QFileInfo(file).fileName();
    body->setWindowTitle(QStringLiteral("%1[*] - Kirondel").arg(name));
    body->setWindowModified(!stack->isClean());
}

void LayoutDocument::folderOf(const QString& path)
{
    const QString dir = QFileInfo(path).absolutePath();
    body->saveDialog.setDirectory(dir);
    body->loadDialog.setDirectory(dir);
}

void LayoutDocument::fileSaved(const QString& path)
{
    file = QFileInfo(path).absoluteFilePath();
    stack->setClean();
    recent->add(file);
    folderOf(file);
    updateTitle();
}

void LayoutDocument::fileLoaded(const QString& path)
{
    fileSaved(path);
}

void LayoutDocument::save()
{
    if (file.isEmpty())
        saveAs();
    else
        body->save(file);
}

void LayoutDocument::saveAs()
{
    if (!file.isEmpty())
        body->saveDialog.selectFile(QFileInfo(file).fileName());
    body->saveDialog.show();
}

void LayoutDocument::saveAsChosen(const QString& name)
{
    body->save(withSuffix(name));
}

bool LayoutDocument::saveNow()
{
    if (!file.isEmpty())
        return body->save(file);
    // Asked while the window closes: the answer is needed before it goes.
    // The chosen name is saved to as from Save As, and only a save that
    // succeeded leaves the history clean.
    if (body->saveDialog.exec() != QDialog::Accepted)
        return false;
    return stack->isClean();
}

bool LayoutDocument::mayClose()
{
    if (stack->isClean())
        return true;
    QMessageBox box(QMessageBox::Warning, QFileInfo(file).fileName().isEmpty() ? tr("Untitled") : QFileInfo(file).fileName(),
                    tr("The layout has changes that are not saved."), QMessageBox::Save | QMessageBox::Discard
                                                                         | QMessageBox::Cancel,
                    body);
    box.setInformativeText(tr("Save them before closing?"));
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Save:
        return saveNow();
    case QMessageBox::Discard:
        return true;
    default:
        return false;
    }
}
