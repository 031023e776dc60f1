/*
 * Sets up a table view with a line-edit delegate, works out its size hints from fonts, headers and
 * row count, steers Tab through the editable cells and copies rows as text. Titles, cell texts and
 * editability come from the model, so sizing, cursor movement and copying each allow for no model
 * being set. The column width found by neededColumnWidth() serves both as the header's minimum
 * section size and as the basis of the size hints, which keeps the two in step.
 */
#include "gui/optics/CrystalTable.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QSet>
#include <algorithm>

#include "gui/optics/CrystalCellDelegate.h"

// The delegate takes the view as its parent and is deleted with it; setItemDelegate() itself takes
// no ownership.
CrystalTable::CrystalTable(QWidget* parent) : QTableView(parent), delegate(new CrystalCellDelegate(this))
{
    setObjectName(QStringLiteral("CrystalTable"));
    setItemDelegate(delegate);
    setEditTriggers(DoubleClicked | SelectedClicked | EditKeyPressed | AnyKeyPressed);
    setSelectionMode(ExtendedSelection);
    setSelectionBehavior(SelectItems);
    setTabKeyNavigation(true);
    setWordWrap(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QHeaderView* top = horizontalHeader();
    top->setSectionResizeMode(QHeaderView::Stretch);
    top->setSectionsMovable(false);
    top->setHighlightSections(false);
    // No model is set yet, so this minimum rests on the sample number alone; setModel() works it
    // out again.
    top->setMinimumSectionSize(neededColumnWidth());
    // Every row alike: the view needs no size of a row it does not show.
    QHeaderView* side = verticalHeader();
    side->setSectionResizeMode(QHeaderView::Fixed);
    side->setDefaultSectionSize(fontMetrics().height() + 8);
    side->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    side->setHighlightSections(false);
}

// The new model brings its own titles, which may need wider columns than the old minimum.
void CrystalTable::setModel(QAbstractItemModel* m)
{
    QTableView::setModel(m);
    horizontalHeader()->setMinimumSectionSize(neededColumnWidth());
}

int CrystalTable::neededColumnWidth() const
{
    // Wide enough for the widest title and for a number of eleven characters.
    const QFontMetrics fm = fontMetrics();
    int widest = fm.horizontalAdvance(QStringLiteral("-00000.00000"));
    if (model()) {
        for (int c = 0; c < model()->columnCount(); ++c)
            widest = std::max(widest, fm.horizontalAdvance(model()->headerData(c, Qt::Horizontal).toString()));
    }
    // One average character of margin on either side keeps the text off the cell's edges.
    return widest + 2 * fm.averageCharWidth();
}

// The vertical scroll bar is always shown, so its width counts even when the rows would fit
// without it.
int CrystalTable::frameAndBars() const
{
    return 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
}

QSize CrystalTable::sizeHint() const
{
    const int columns = model() ? model()->columnCount() : 0;
    const int rows = model() ? model()->rowCount() : 0;
    // Room for four digits is reserved from the start, so the hint need not widen when the count
    // passes from 9 to 10 or from 99 to 100.
    const int side = std::max(verticalHeader()->sizeHint().width(), fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 8);
    const int width = side + columns * neededColumnWidth() + frameAndBars();
    // At least kMinimumRows rows are counted: 2 crystals ask for the height of 4 rows, 10 crystals
    // for that of 10.
    const int height = horizontalHeader()->sizeHint().height() + std::max(rows, kMinimumRows) * verticalHeader()->defaultSectionSize()
                       + 2 * frameWidth();
    return QSize(width, height);
}

QSize CrystalTable::minimumSizeHint() const
{
    const QSize all = sizeHint();
    const int height = horizontalHeader()->sizeHint().height() + kMinimumRows * verticalHeader()->defaultSectionSize()
                       + 2 * frameWidth();
    // The width stays that of the full hint, so the columns are not squeezed; only the height
    // gives way, since the rows can scroll.
    return QSize(all.width(), std::min(all.height(), height));
}

QModelIndex CrystalTable::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    if ((action != MoveNext && action != MovePrevious) || !model())
        return QTableView::moveCursor(action, modifiers);
    // Tab visits the input cells alone, row after row.
    const int rows = model()->rowCount();
    const int columns = model()->columnCount();
    const int step = action == MoveNext ? 1 : -1;
    const QModelIndex at = currentIndex();
    // Without a current cell the search starts just outside the table: forwards at row 0, column
    // -1, so that the first step lands on column 0, and backwards one past the last column of the
    // last row.
    int row = at.isValid() ? at.row() : (step > 0 ? 0 : rows - 1);
    int column = at.isValid() ? at.column() : (step > 0 ? -1 : columns);
    // The bound ends the search after one step more than there are cells. From the last column of
    // row 2, a forward step goes on to column 0 of row 3.
    for (int visited = 0; visited <= rows * columns; ++visited) {
        column += step;
        if (column < 0 || column >= columns) {
            row += step;
            column = step > 0 ? 0 : columns - 1;
        }
        // An invalid index tells the view that no further cell exists in this direction.
        if (row < 0 || row >= rows)
            return QModelIndex();
        const QModelIndex next = model()->index(row, column);
        if (next.flags() & Qt::ItemIsEditable)
            return next;
    }
    return QModelIndex();
}

QString CrystalTable::copiedText() const
{
    if (!model())
        return QString();
    const int columns = model()->columnCount();
    QList<int> rows;
    if (selectionModel()) {
        // A row with several selected cells appears once per cell; the set reduces it to one line,
        // and the sort below restores table order, which a hash set does not keep.
        QSet<int> chosen;
        for (const QModelIndex& i : selectionModel()->selectedIndexes())
            chosen.insert(i.row());
        rows = QList<int>(chosen.begin(), chosen.end());
        std::sort(rows.begin(), rows.end());
    }
    if (rows.isEmpty()) {
        for (int r = 0; r < model()->rowCount(); ++r)
            rows.append(r);
    }
    QStringList lines;
    QStringList header{tr("No")};
    for (int c = 0; c < columns; ++c)
        header << model()->headerData(c, Qt::Horizontal).toString();
    lines << header.join(QLatin1Char('\t'));
    for (int r : std::as_const(rows)) {
        QStringList cells{model()->headerData(r, Qt::Vertical).toString()};
        for (int c = 0; c < columns; ++c)
            cells << model()->index(r, c).data().toString().trimmed();
        lines << cells.join(QLatin1Char('\t'));
    }
    // The last line also ends with a newline, so text pasted after it starts on a line of its own.
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void CrystalTable::copy()
{
    QGuiApplication::clipboard()->setText(copiedText());
}
