#pragma once

#include <QObject>
#include <QPoint>
#include <QPointF>

class QMouseEvent;
class QWheelEvent;

// The pointer relay of one plot canvas: it keeps the position, button and
// keyboard modifiers of the latest pointer events and announces each one.
// Readers (the main window) take the fields directly when a signal arrives.
class MouseC : public QObject {
    Q_OBJECT
public:
    explicit MouseC(QObject* parent = nullptr);

    // Stores a move and emits mMoved(). A move with Alt held leaves the relay
    // untouched, emits nothing and returns false.
    bool recordMove(const QMouseEvent& event);
    // Store a press, a release or a double click and emit the matching signal.
    void recordPress(const QMouseEvent& event);
    void recordRelease(const QMouseEvent& event);
    void recordDoubleClick(const QMouseEvent& event);
    // Emits wMoved() with the number of whole wheel notches of the event.
    void recordWheel(const QWheelEvent& event);

    // A floating event position as canvas pixels: each coordinate truncated
    // toward zero, clamped to the int range first; NaN gives 0.
    static QPoint pixelPos(const QPointF& position);
    // Whole 15-degree notches in a vertical angle delta given in eighths of a
    // degree, truncated toward zero (a partial notch gives 0).
    static int wheelStep(int angleDeltaY);

    QPoint prevPos;
    QPoint pos;
    QPoint pressPos;
    QPoint releasePos;
    QPoint dClickPos;
    bool held = false;
    int moveButton = Qt::NoButton;
    int pressButton = Qt::NoButton;
    int releaseButton = Qt::NoButton;
    int dClickButton = Qt::NoButton;
    Qt::KeyboardModifiers moveModifiers;
    Qt::KeyboardModifiers pressModifiers;
    Qt::KeyboardModifiers releaseModifiers;
    Qt::KeyboardModifiers dClickModifiers;

Q_SIGNALS:
    void mMoved();
    void mPressed();
    void mReleased();
    void mDClicked();
    void wMoved(int step);
};
