/*
 * Keeps a header in view above the rows of a scroll area: the viewport's top margin makes room for
 * it, and placeHeader sets it there again after a resize or a sideways scroll. Both size hints add
 * the frame, the vertical bar and the header to what the list itself asks for.
 */
#include "gui/app/CrystalListArea.h"

#include <QScrollBar>
#include <QStyle>
#include <algorithm>

CrystalListArea::CrystalListArea(QWidget* parent) : QScrollArea(parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void CrystalListArea::setHeader(QWidget* header)
{
    top = header;
    top->setParent(this);
    setViewportMargins(0, headerHeight(), 0, 0);
    placeHeader();
    top->show();
}

int CrystalListArea::headerHeight() const
{
    return top ? top->sizeHint().height() : 0;
}

void CrystalListArea::placeHeader()
{
    if (!top)
        return;
    const QRect rows = viewport()->geometry();
    // As wide as the rows, and shifted with them when they scroll sideways.
    const int width = std::max(rows.width(), widget() ? widget()->width() : 0);
    // Scrolled 30 pixels to the right, the header starts 30 pixels left of the viewport, as the
    // rows do.
    top->setGeometry(rows.left() - horizontalScrollBar()->value(), rows.top() - headerHeight(), width, headerHeight());
}

void CrystalListArea::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    placeHeader();
}

void CrystalListArea::scrollContentsBy(int dx, int dy)
{
    QScrollArea::scrollContentsBy(dx, dy);
    if (dx != 0)
        placeHeader();
}

QSize CrystalListArea::sizeHint() const
{
    const int frame = 2 * frameWidth();
    const int bar = verticalScrollBar()->sizeHint().width();
    const QSize list = widget() ? widget()->sizeHint() : QSize(0, 0);
    return QSize(list.width() + frame + bar, list.height() + frame + headerHeight());
}

QSize CrystalListArea::minimumSizeHint() const
{
    const int frame = 2 * frameWidth();
    const int bar = verticalScrollBar()->sizeHint().width();
    const QSize list = widget() ? widget()->minimumSizeHint() : QSize(0, 0);
    // A list whose minimum is 300 high counts as 120 here, while one of 80 keeps its 80.
    return QSize(list.width() + frame + bar, std::min(list.height(), kMinimumHeight) + frame + headerHeight());
}
