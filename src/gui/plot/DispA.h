#pragma once

#include <QColor>
#include <QFrame>
#include <QSize>

#include "model/plot/ChCoord.h"
#include "gui/plot/MouseC.h"

class QPainter;

// The canvas of a plot window. It owns the window's coordinate mapper and
// pointer relay, paints its white background, sets the pixel side of the
// mapper and then asks for the scene through drawImage1/drawImage2.
class DispA : public QFrame {
    Q_OBJECT
public:
    explicit DispA(QWidget* parent = nullptr);

    // Paints the canvas content as a paint event does, onto any painter, for
    // a canvas of the given pixel size: white fill, the mapper's pixel side,
    // then drawImage1 and drawImage2 with this painter.
    void render(QPainter* p, QSize size);
    using QWidget::render;

    ChCoord coord;
    MouseC mouse;
    QColor background = QColor(255, 255, 255);

Q_SIGNALS:
    void drawImage1(QPainter* p);
    void drawImage2(QPainter* p);
    void mouseMoved0();
    void mousePressed0();
    void mouseReleased0();
    void mouseDoubleClicked0();
    void wheelMoved0();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
};
