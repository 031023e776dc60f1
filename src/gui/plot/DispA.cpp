#include "gui/plot/DispA.h"

#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QWheelEvent>

DispA::DispA(QWidget* parent) : QFrame(parent)
{
    setFrameShape(QFrame::StyledPanel);
    // Hover and the position read-out need moves without a button held.
    setAttribute(Qt::WA_MouseTracking);
}

void DispA::render(QPainter* p, QSize size)
{
    // The raster engine draws one-pixel lines through its fast direct-pixel
    // path only when the painter has a clip of its own; without one a
    // shallow line costs it some twenty times as much per pixel. Nothing is
    // drawn outside the canvas either way. (A vector device, the SVG export,
    // is left without a clip.)
    if (!p->hasClipping() && p->paintEngine() && p->paintEngine()->type() == QPaintEngine::Raster)
        p->setClipRect(QRect(QPoint(0, 0), size));
    p->fillRect(0, 0, size.width(), size.height(), background);
    // Pixel y grows downwards: the lower end of the real range is the bottom row.
    coord.setPixelRect(0, size.height(), size.width(), 0);
    Q_EMIT drawImage1(p);
    Q_EMIT drawImage2(p);
}

void DispA::paintEvent(QPaintEvent*)
{
    // Replaces the frame's own painting: the scene covers the whole canvas.
    QPainter painter(this);
    render(&painter, size());
}

void DispA::mouseMoveEvent(QMouseEvent* event)
{
    if (!mouse.recordMove(*event))
        return;
    Q_EMIT mouseMoved0();
    update();
}

void DispA::mousePressEvent(QMouseEvent* event)
{
    mouse.recordPress(*event);
    Q_EMIT mousePressed0();
    update();
}

void DispA::mouseReleaseEvent(QMouseEvent* event)
{
    mouse.recordRelease(*event);
    Q_EMIT mouseReleased0();
    update();
}

void DispA::mouseDoubleClickEvent(QMouseEvent* event)
{
    mouse.recordDoubleClick(*event);
    Q_EMIT mouseDoubleClicked0();
    update();
}

void DispA::wheelEvent(QWheelEvent* event)
{
    mouse.recordWheel(*event);
    Q_EMIT wheelMoved0();
    update();
}
