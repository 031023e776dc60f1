#pragma once

#include <QTableView>

class CrystalCellDelegate;

// The crystal list of the main window: a table of the crystals whose input
// cells are edited in place. Up and Down go to the same column of the next
// row, Tab and Backtab through the input cells row by row (past the last
// one the focus leaves the table); the header stays above the scrolling
// rows and the columns share the width. Rows can be selected and copied.
class CrystalTable : public QTableView {
    Q_OBJECT
public:
    explicit CrystalTable(QWidget* parent = nullptr);

    CrystalCellDelegate* cellDelegate() const { return delegate; }
    void setModel(QAbstractItemModel* model) override;

    // The selected rows (every row when none is), tab-separated with a
    // header line: the number and each column's text.
    QString copiedText() const;
    // The same on the clipboard.
    void copy();

    // Room for every row (the window fits it to the screen), and at least
    // for the first few.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    static constexpr int kMinimumRows = 4;

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    int frameAndBars() const;
    // The width of one column: its title, or a number of its format.
    int neededColumnWidth() const;

    CrystalCellDelegate* delegate = nullptr;
};
