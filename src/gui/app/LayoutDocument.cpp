#include "gui/app/LayoutDocument.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QUndoStack>
#include <QWidget>

#include "gui/app/MessageBox.h"
#include "gui/app/RecentFiles.h"
#include "model/config/LayoutFileIO.h"
#include "model/config/LayoutReplay.h"
#include "model/config/LayoutWriter.h"

LayoutDocument::LayoutDocument(QWidget* window, QUndoStack* stack, RecentFiles* recent)
    : QObject(window), window(window), stack(stack), recent(recent)
{
    const QStringList filters{tr("Configuration File (*.cfg)"), tr("Any File (* *.*)")};
    for (QFileDialog* dialog : {&saveDialog, &loadDialog}) {
        dialog->setDirectory(QDir::currentPath());
        dialog->setNameFilters(filters);
    }
    saveDialog.setAcceptMode(QFileDialog::AcceptSave);
    saveDialog.setDefaultSuffix(QStringLiteral("cfg"));
    loadDialog.setAcceptMode(QFileDialog::AcceptOpen);
    // The dialogs start where the last file was, when it is still there.
    const QStringList files = recent->files();
    if (!files.isEmpty() && QFileInfo(files.first()).absoluteDir().exists())
        folderOf(files.first());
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
    window->setWindowTitle(QStringLiteral("%1[*] - Kirondel").arg(name));
    window->setWindowModified(!stack->isClean());
}

void LayoutDocument::folderOf(const QString& path)
{
    const QString dir = QFileInfo(path).absolutePath();
    saveDialog.setDirectory(dir);
    loadDialog.setDirectory(dir);
}

void LayoutDocument::current(const QString& path)
{
    file = QFileInfo(path).absoluteFilePath();
    stack->setClean();
    recent->add(file);
    folderOf(file);
    updateTitle();
}

bool LayoutDocument::write(const QString& path, const LayoutState& layout)
{
    QString error;
    if (!LayoutFileIO::write(path, LayoutWriter::write(layout), error)) {
        qDebug() << "Can't open" << path << "to save.";
        MessageBox::warning(window, error);
        return false;
    }
    current(path);
    return true;
}

std::optional<LayoutDocument::Read> LayoutDocument::read(const QString& path, const LayoutState& start)
{
    QByteArray bytes;
    QString error;
    if (!LayoutFileIO::read(path, bytes, error)) {
        qDebug() << "Can't open" << path << "to load.";
        MessageBox::warning(window, error);
        return std::nullopt;
    }
    // The whole file is applied to a copy of the layout first: the window
    // then shows it at once and traces it once.
    Read r;
    r.layout = start;
    LayoutReplay replay(r.layout);
    replay.applyText(LayoutReplay::decode(bytes));
    r.rebuilt = replay.rebuilds() > 0;
    r.cutShort = !replay.endedWithComment();
    r.lastLine = replay.lastLine();
    return r;
}

void LayoutDocument::shown(const QString& path, const Read& read)
{
    current(path);
    if (read.cutShort) {
        // A saved layout always ends with its comment: this one was cut short.
        MessageBox::warning(window, tr("\"%1\" ends without its Comment line, so it may be cut short. "
                                       "What it holds up to its last line was loaded.\nLast line read: %2")
                                        .arg(path, read.lastLine.left(200)));
    }
}

void LayoutDocument::saveAs()
{
    if (!file.isEmpty())
        saveDialog.selectFile(QFileInfo(file).fileName());
    saveDialog.show();
}

bool LayoutDocument::mayClose(const LayoutState& layout)
{
    if (stack->isClean())
        return true;
    const QString name = file.isEmpty() ? tr("Untitled") : QFileInfo(file).fileName();
    QMessageBox box(QMessageBox::Warning, name, tr("The layout has changes that are not saved."),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, window);
    box.setInformativeText(tr("Save them before closing?"));
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Save:
        break;
    case QMessageBox::Discard:
        return true;
    default:
        return false;
    }
    if (!file.isEmpty())
        return write(file, layout);
    // Asked while the window closes: the answer is needed before it goes,
    // so the name is asked for in a dialog of its own, whose choice goes
    // nowhere else.
    QString chosen;
    {
        const QSignalBlocker quiet(saveDialog);
        if (saveDialog.exec() != QDialog::Accepted || saveDialog.selectedFiles().isEmpty())
            return false;
        chosen = saveDialog.selectedFiles().first();
    }
    return write(withSuffix(chosen), layout);
}
