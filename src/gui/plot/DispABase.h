#pragma once

#include <QDialog>
#include <QGridLayout>
#include <QRectF>
#include <QSize>

#include "gui/plot/DispA.h"

class QKeyEvent;
class QPainter;

// A plot window: a dialog holding one canvas and the view rectangles. It
// draws nothing itself; it forwards the canvas's paint requests and the
// relay's move and wheel notifications to its listener (the main window).
// Rectangles are (x, y, w, h) in model units, (x, y) the corner with the
// smallest coordinates, shown at the lower left of the canvas.
//
// Keys change the view as the pointer does: + and - zoom about the canvas's
// centre by one wheel notch, the arrows pan by a tenth of the view, Home
// goes back to the default view.
class DispABase : public QDialog {
    Q_OBJECT
public:
    explicit DispABase(QWidget* parent = nullptr);

    // Paints the canvas content onto p for a canvas of the given size, exactly
    // as a paint event of the canvas does (used to paint a window into an image).
    void render(QPainter* p, QSize size) { canvas.render(p, size); }
    using QWidget::render;

    QGridLayout gridLayout;
    DispA canvas;
    QRectF realC0 = QRectF(-10, -10, 20, 20); // default view
    QRectF realC = QRectF(0, 0, 0, 0);        // current view

Q_SIGNALS:
    void drawImage(QPainter* p);
    void wheelMoved(int step);
    void mouseMoved();

public Q_SLOTS:
    void drawImage2(QPainter* p);
    void mMoved();
    void wMoved(int step);
    void resetScale();
    void setRealC0(QRectF rect);
    void setRealC(QRectF rect);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
