#include "gui/app/CrystalListArea.h"

#include <QScrollBar>
#include <QStyle>
#include <algorithm>

CrystalListArea::CrystalListArea(QWidget* parent) : QScrollArea(parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

QSize CrystalListArea::sizeHint() const
{
    const int frame = 2 * frameWidth();
    const int bar = verticalScrollBar()->sizeHint().width();
    const QSize list = widget() ? widget()->sizeHint() : QSize(0, 0);
    return QSize(list.width() + frame + bar, list.height() + frame);
}

QSize CrystalListArea::minimumSizeHint() const
{
    const int frame = 2 * frameWidth();
    const int bar = verticalScrollBar()->sizeHint().width();
    const QSize list = widget() ? widget()->minimumSizeHint() : QSize(0, 0);
    return QSize(list.width() + frame + bar, std::min(list.height(), kMinimumHeight) + frame);
}
