#pragma once

#include <QDialog>
#include <QString>

class QTextEdit;

// The help on the keys and the mouse: of the main window, of the plot
// windows and of the Energy Coverage window, each a page in the language of
// the program, shown at its beginning in one window of its own.
class HelpWindow : public QDialog {
    Q_OBJECT
public:
    enum class Page { KeysAndMouse, PlotWindow, Coverage };

    explicit HelpWindow(QWidget* parent = nullptr);

    // The text of a page.
    static QString text(Page page);
    // The page shown now.
    Page page() const { return shown; }
    QTextEdit* textEdit = nullptr;

public Q_SLOTS:
    // Shows the page, at its beginning, in front.
    void showPage(HelpWindow::Page page);
    void showKeysAndMouse() { showPage(Page::KeysAndMouse); }

private:
    Page shown = Page::KeysAndMouse;
};
