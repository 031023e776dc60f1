#include "gui/plot/MouseC.h"

#include <QMouseEvent>
#include <QWheelEvent>

#include <cmath>
#include <limits>

namespace {

int truncatedCoordinate(double v)
{
    if (std::isnan(v))
        return 0;
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    if (v <= lowest)
        return std::numeric_limits<int>::min();
    if (v >= highest)
        return std::numeric_limits<int>::max();
    return static_cast<int>(v); // truncates toward zero
}

}

MouseC::MouseC(QObject* parent) : QObject(parent) {}

QPoint MouseC::pixelPos(const QPointF& position)
{
    return QPoint(truncatedCoordinate(position.x()), truncatedCoordinate(position.y()));
}

int MouseC::wheelStep(int angleDeltaY)
{
    // The magnitude stays far below the int range: |delta| / 120.
    return static_cast<int>(angleDeltaY * 0.125 / 15);
}

bool MouseC::recordMove(const QMouseEvent& event)
{
    // Alt-moves belong to the desktop (many window managers drag windows
    // with Alt held); the view must not pan, measure or hover on them.
    if (event.modifiers() & Qt::AltModifier)
        return false;
    prevPos = pos;
    pos = pixelPos(event.position());
    moveButton = event.button();
    moveModifiers = event.modifiers();
    Q_EMIT mMoved();
    return true;
}

void MouseC::recordPress(const QMouseEvent& event)
{
    prevPos = pos;
    pos = pixelPos(event.position());
    pressPos = pos;
    held = true;
    pressButton = event.button();
    pressModifiers = event.modifiers();
    Q_EMIT mPressed();
}

void MouseC::recordRelease(const QMouseEvent& event)
{
    prevPos = pos;
    pos = pixelPos(event.position());
    releasePos = pos;
    held = false;
    releaseButton = event.button();
    releaseModifiers = event.modifiers();
    Q_EMIT mReleased();
}

void MouseC::recordDoubleClick(const QMouseEvent& event)
{
    // The first press of the double click has already moved pos and prevPos.
    dClickPos = pixelPos(event.position());
    dClickButton = event.button();
    dClickModifiers = event.modifiers();
    Q_EMIT mDClicked();
}

void MouseC::recordWheel(const QWheelEvent& event)
{
    Q_EMIT wMoved(wheelStep(event.angleDelta().y()));
}
