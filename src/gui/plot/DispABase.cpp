/*
 * Passes the canvas's paint, move and wheel signals on as the dialog's own and turns keys into
 * changes of the current view, realC. That view starts empty; resetScale or Home copies the
 * default realC0 into it. The slots that set a rectangle only store it, so their caller has to ask
 * for the repaint.
 */
#include "gui/plot/DispABase.h"

#include <QKeyEvent>
#include <QPainter>
#include <QMetaType>

#include "model/scene/ViewFit.h"
#include "model/scene/ViewNavigation.h"

DispABase::DispABase(QWidget* parent) : QDialog(parent)
{
    // The view rectangles travel through queued or string-signature calls.
    qRegisterMetaType<QRectF>("QRectF");

    // The layout and the canvas are members that Qt also parents to the dialog. They are destroyed
    // before the QDialog part and leave their parent then, so neither is deleted twice.
    setLayout(&gridLayout);
    gridLayout.addWidget(&canvas);
    resize(900, 600);

    connect(&canvas, &DispA::drawImage2, this, &DispABase::drawImage2);
    connect(&canvas.mouse, &MouseC::mMoved, this, &DispABase::mMoved);
    connect(&canvas.mouse, &MouseC::wMoved, this, &DispABase::wMoved);
}

void DispABase::drawImage2(QPainter* p)
{
    Q_EMIT drawImage(p);
}

void DispABase::mMoved()
{
    Q_EMIT mouseMoved();
}

void DispABase::wMoved(int step)
{
    Q_EMIT wheelMoved(step);
}

void DispABase::resetScale()
{
    realC = realC0;
}

void DispABase::setRealC0(QRectF rect)
{
    realC0 = rect;
}

void DispABase::setRealC(QRectF rect)
{
    realC = rect;
}

void DispABase::keyPressEvent(QKeyEvent* event)
{
    const QRectF r = realC;
    QRectF next = r;
    // Model y grows upwards: Up shows what lies above.
    const auto pan = [&](double dx, double dy) {
        // From (-10, -10, 20, 20), Right moves x by 0.1 * 20 to -8. A refused rectangle leaves the
        // view unchanged.
        const QRectF moved = r.translated(dx * r.width(), dy * r.height());
        return ViewFit::usable(moved) ? moved : r;
    };
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
    case Qt::Key_Minus: {
        // One wheel notch with the pointer at the canvas's centre.
        ChCoord& cc = canvas.coord;
        const QSize size = canvas.size();
        // The mapper may still hold an earlier size or view, so both sides are set before zoomed
        // uses it.
        cc.setPixelRect(0, size.height(), size.width(), 0);
        cc.setRealRect(r.x(), r.y(), r.x() + r.width(), r.y() + r.height());
        const int step = event->key() == Qt::Key_Minus ? -1 : 1;
        next = ViewNavigation::zoomed(r, cc, QPoint(size.width() / 2, size.height() / 2), step);
        break;
    }
    case Qt::Key_Left: next = pan(-0.1, 0); break;
    case Qt::Key_Right: next = pan(0.1, 0); break;
    case Qt::Key_Up: next = pan(0, 0.1); break;
    case Qt::Key_Down: next = pan(0, -0.1); break;
    case Qt::Key_Home: next = realC0; break;
    default: QDialog::keyPressEvent(event); return;
    }
    realC = next;
    update();
}
