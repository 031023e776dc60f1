#include "gui/app/LayoutDocument.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QUndoStack>
#include <QWidget>

#include "gui/app/FileDialogs.h"
#include "gui/app/MessageBox.h"
#include "gui/app/RecentFiles.h"
#include "model/config/LayoutFileIO.h"
#include "model/config/LayoutReplay.h"
#include "model/config/LayoutWriter.h"
#include "model/config/TextExcerpt.h"

LayoutDocument::LayoutDocument(QWidget* window, QUndoStack* stack, RecentFiles* recent)
    : QObject(window), window(window), stack(stack), recent(recent)
{
    const QStringList filters{tr("Configuration File (*.cfg)"), tr("Any File (* *.*)")};
    for (QFileDialog* dialog : {&saveDialog, &loadDialog}) {
        FileDialogs::belongTo(*dialog, window);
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
    connect(stack, &QUndoStack::cleanChanged, this, &LayoutDocument::updateTitle);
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

void LayoutDocument::current(const QString& path, const std::optional<FileStamp>& taken)
{
    file = QFileInfo(path).absoluteFilePath();
    stamp = taken ? taken : FileStamp::of(file);
    cutShort = false;
    stack->setClean();
    recent->add(file);
    folderOf(file);
    updateTitle();
}

bool LayoutDocument::write(const QString& path, const LayoutState& layout)
{
    QString error;
    const QByteArray bytes = LayoutWriter::write(layout);
    if (!LayoutFileIO::write(path, bytes, error)) {
        qDebug() << "Can't open" << path << "to save.";
        MessageBox::warning(window, error);
        return false;
    }
    current(path, FileStamp::of(path, bytes));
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
    r.stamp = FileStamp::of(path, bytes);
    r.layout = start;
    LayoutReplay replay(r.layout);
    replay.applyText(LayoutReplay::decode(bytes));
    if (replay.matchedLines() == 0) {
        // Not one line of a layout: a text or a file of another program,
        // which must not become the file that Save replaces.
        MessageBox::warning(window, tr("%1 is not a Kirondel layout.").arg(QFileInfo(path).fileName()));
        return std::nullopt;
    }
    r.rebuilt = replay.rebuilds() > 0;
    r.cutShort = !replay.endedWithComment();
    r.notes = replay.notes();
    r.lastLine = replay.lastLine();
    return r;
}

void LayoutDocument::shown(const QString& path, const Read& read)
{
    // Values of the file that were not used as they stand; the question does
    // not block.
    if (!read.notes.isEmpty())
        MessageBox::warning(window, tr("In \"%1\":").arg(QFileInfo(path).fileName()) + QLatin1Char('\n')
                                        + read.notes.join(QLatin1Char('\n')));
    if (!read.cutShort) {
        current(path, read.stamp);
        return;
    }
    // A saved layout always ends with its comment: this one was cut short.
    // Saving over it would make the loss final, so it becomes the file that
    // Save writes only when the user says so; until then the layout is
    // untitled. The question does not block.
    file.clear();
    stamp.reset();
    cutShort = false;
    updateTitle();
    QMessageBox* box = MessageBox::warning(window, tr("\"%1\" ends without its Comment line, so it may be cut short. "
                                                      "What it holds up to its last line was loaded.\nLast line read: %2")
                                                       .arg(path, TextExcerpt::of(read.lastLine)));
    box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box->setDefaultButton(QMessageBox::No);
    box->setEscapeButton(QMessageBox::No);
    box->setInformativeText(tr("Make it the current file, which Save replaces?"));
    cutShortPath = path;
    cutShortStep = stack->index();
    connect(box, &QMessageBox::buttonClicked, this, &LayoutDocument::cutShortAnswered);
}

void LayoutDocument::cutShortAnswered(QAbstractButton* button)
{
    const auto* box = qobject_cast<QMessageBox*>(sender());
    // Only while the layout is still the one that was loaded.
    if (!box || box->standardButton(button) != QMessageBox::Yes || stack->index() != cutShortStep)
        return;
    current(cutShortPath);
    cutShort = true;
}

LayoutDocument::SaveCheck LayoutDocument::checkCurrentFile()
{
    if (file.isEmpty())
        return SaveCheck::SaveAs;
    const std::optional<FileStamp> now = FileStamp::of(file);
    const QString name = QFileInfo(file).fileName();
    QString why;
    if (!now)
        why = tr("\"%1\" has been deleted or moved since it was opened or last saved.").arg(name);
    else if (!stamp || !stamp->holds(file))
        why = tr("\"%1\" changed on disk since it was opened or last saved.").arg(name);
    else if (cutShort)
        why = tr("\"%1\" was cut short when it was loaded.").arg(name);
    else
        return SaveCheck::Go;
    QMessageBox box(QMessageBox::Warning, name, why, QMessageBox::Cancel, window);
    box.setInformativeText(tr("Overwrite it with this layout, or save the layout under another name?"));
    QPushButton* overwrite = box.addButton(tr("Overwrite"), QMessageBox::AcceptRole);
    QPushButton* elsewhere = box.addButton(tr("Save As…"), QMessageBox::ActionRole);
    box.setDefaultButton(elsewhere);
    box.setEscapeButton(QMessageBox::Cancel);
    box.exec();
    if (box.clickedButton() == overwrite)
        return SaveCheck::Go;
    if (box.clickedButton() == elsewhere)
        return SaveCheck::SaveAs;
    return SaveCheck::Cancel;
}

void LayoutDocument::saveAs()
{
    if (!file.isEmpty())
        saveDialog.selectFile(QFileInfo(file).fileName());
    FileDialogs::open(saveDialog);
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
    QString target = file;
    switch (file.isEmpty() ? SaveCheck::SaveAs : checkCurrentFile()) {
    case SaveCheck::Go: break;
    case SaveCheck::SaveAs:
        if (!askNameNow(target))
            return false;
        break;
    case SaveCheck::Cancel: return false;
    }
    return write(target, layout);
}

bool LayoutDocument::askNameNow(QString& name)
{
    // Asked while the window closes: the answer is needed before it goes,
    // so the name is asked for in a dialog of its own, whose choice goes
    // nowhere else.
    const QSignalBlocker quiet(saveDialog);
    if (saveDialog.exec() != QDialog::Accepted || saveDialog.selectedFiles().isEmpty())
        return false;
    name = withSuffix(saveDialog.selectedFiles().first());
    return true;
}
