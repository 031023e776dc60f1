#include "gui/plot/DispABase.h"

#include <QMetaType>

DispABase::DispABase(QWidget* parent) : QDialog(parent)
{
    // The view rectangles travel through queued or string-signature calls.
    qRegisterMetaType<QRectF>("QRectF");

    setLayout(&gridLayout);
    gridLayout.addWidget(&canvas);
    resize(900, 600);

    connect(&canvas, SIGNAL(drawImage2(QPainter*)), this, SLOT(drawImage2(QPainter*)));
    connect(&canvas.mouse, SIGNAL(mMoved()), this, SLOT(mMoved()));
    connect(&canvas.mouse, SIGNAL(wMoved(int)), this, SLOT(wMoved(int)));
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
