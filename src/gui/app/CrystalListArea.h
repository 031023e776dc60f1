#pragma once

#include <QScrollArea>

// The scrolling frame of the crystal list. It asks for room for the whole
// list, so that a window that fits its contents shows every row it can, and
// keeps the width of the vertical scroll bar, so that the list does not
// narrow when the bar comes and goes. It can shrink to a few rows.
class CrystalListArea : public QScrollArea {
    Q_OBJECT
public:
    explicit CrystalListArea(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The height of the list's first rows, below which the area does not
    // shrink.
    static constexpr int kMinimumHeight = 120;
};
