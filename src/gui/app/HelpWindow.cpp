/*
 * Builds help pages from text files in the resources and shows them in one read-only text box. The
 * file names go through tr, so the translator installed at the time of the call picks the
 * language, and a page is read anew whenever it is asked for.
 */
#include "gui/app/HelpWindow.h"

#include <QFile>
#include <QGridLayout>
#include <QScrollBar>
#include <QTextEdit>

namespace {

// A help text of the resources, in the program's language: the Japanese
// catalogue names the Japanese file.
QString resourceText(const QString& name)
{
    QFile file(name);
    // A file that can't be opened gives an empty text, without a message.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QString text = QString::fromUtf8(file.readAll());
    text.remove(QLatin1Char('\r'));
    return text.trimmed();
}

}

HelpWindow::HelpWindow(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Keys and Mouse"));
    resize(640, 600);
    textEdit = new QTextEdit(this);
    textEdit->setReadOnly(true);
    auto* layout = new QGridLayout(this);
    layout->addWidget(textEdit, 0, 0);
}

QString HelpWindow::text(Page page)
{
    const QString plots = resourceText(tr(":plotHelp_en.txt"));
    const QString coverage = resourceText(tr(":coverageHelp_en.txt"));
    switch (page) {
    case Page::PlotWindow: return plots;
    case Page::Coverage: return coverage;
    case Page::KeysAndMouse: break;
    }
    // The main window's page carries the other two after its own text, with a blank line between
    // them.
    return resourceText(tr(":keysHelp_en.txt")) + QStringLiteral("\n\n") + plots + QStringLiteral("\n\n") + coverage;
}

void HelpWindow::showPage(HelpWindow::Page page)
{
    shown = page;
    setWindowTitle(page == Page::PlotWindow ? tr("Plot Windows: Mouse and Keys")
                   : page == Page::Coverage ? tr("Energy Coverage: Curves and Read-outs")
                                            : tr("Keys and Mouse"));
    textEdit->setPlainText(text(page));
    textEdit->moveCursor(QTextCursor::Start);
    show();
    textEdit->verticalScrollBar()->setValue(0);
    raise();
    activateWindow();
}
