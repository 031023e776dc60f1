#pragma once

#include <QScrollArea>

// The scrolling frame of the crystal list. It asks for room for the whole
// list, so that a window that fits its contents shows every row it can, and
// keeps the width of the vertical scroll bar, so that the list does not
// narrow when the bar comes and goes. It can shrink to a few rows.
//
// Its header row (the column titles) stands in a margin above the scrolling
// rows, as wide as they are, so that it stays in view and its columns line
// up with theirs; it follows the rows when they scroll sideways.
class CrystalListArea : public QScrollArea {
    Q_OBJECT
public:
    explicit CrystalListArea(QWidget* parent = nullptr);

    // The header row, which the area takes over.
    void setHeader(QWidget* header);
    QWidget* header() const { return top; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The height of the list's first rows, below which the area does not
    // shrink.
    static constexpr int kMinimumHeight = 120;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    int headerHeight() const;
    void placeHeader();

    QWidget* top = nullptr;
};
