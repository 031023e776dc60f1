// A plot window as the main window meets it: the pointer relay driven by
// real mouse and wheel events on a shown canvas, the paint order, and
// painting a window into an image.

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QWheelEvent>

#include <cmath>
#include <limits>

#include "gui/plot/DispABase.h"
#include "model/plot/DrawText.h"
#include "model/plot/Grid.h"
#include "support/GuiSupport.h"

using namespace GuiSupport;

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
}

// Stands in for the main window: draws the grid of the sending window from
// its current view, as the scene drawing does first, and logs the signals it
// is given with the relay's position at that moment.
class Listener : public QObject {
    Q_OBJECT
public:
    // Grows on each call of note(), while posSeen and heldSeen grow only when a DispABase is the
    // sender, so indexes match across the lists only if no canvas signal is connected.
    QStringList log;
    QList<QPoint> posSeen;
    QList<bool> heldSeen;
    DrawText textDrawer;

public Q_SLOTS:
    // Must run as a slot: the window to draw comes from sender(), which is null on a direct call.
    // The mapper takes two opposite corners, so a view of (-10, -10, 20, 20) is passed as (-10,
    // -10, 10, 10), and it has to be set before Grid::draw uses it.
    void draw(QPainter* p)
    {
        auto* window = qobject_cast<DispABase*>(sender());
        QVERIFY(window);
        ChCoord* cc = &window->canvas.coord;
        const QRectF& r = window->realC;
        cc->setRealRect(r.x(), r.y(), r.x() + r.width(), r.y() + r.height());
        Grid::draw(p, cc, textDrawer);
    }
    // One slot serves several signals by looking up the name of the one being delivered. The
    // connections are direct within one thread, so the mouse state is read while the signal is
    // still being emitted, not afterwards.
    void note()
    {
        log << QString::fromLatin1(sender()->metaObject()->method(senderSignalIndex()).name());
        if (auto* window = qobject_cast<DispABase*>(sender())) {
            posSeen << window->canvas.mouse.pos;
            heldSeen << window->canvas.mouse.held;
        }
    }
};

// Each test that needs a window builds its own on the stack, so neither tests nor data rows share
// pointer state or a view.
class PlotWindowTest : public KirondelTest {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void pixelPositions_data();
    void pixelPositions();
    void relayFollowsPointer();
    void fractionalPositionsTruncate();
    void altMoveIsIgnored();
    void wheelSteps_data();
    void wheelSteps();
    void paintOrderAndPixelSide();
    void keysMoveTheView_data();
    void keysMoveTheView();
    void renderShowsGrid();

private:
    // Shows w and waits until its first paints are over, so that each later
    // paint can be attributed to one event.
    static bool showAndSettle(DispABase& w, QSignalSpy& draws);
    static void sendMove(QWidget* target, QPointF at, Qt::KeyboardModifiers modifiers);
    static void sendWheel(QWidget* target, QPoint angleDelta);
};

// The spy must already watch w's drawImage before this call, since the wait ends on its count.
// Returns false if the window is not exposed or no paint comes in time; on success the spy is
// empty.
bool PlotWindowTest::showAndSettle(DispABase& w, QSignalSpy& draws)
{
    w.show();
    if (!QTest::qWaitForWindowExposed(&w))
        return false;
    if (!QTest::qWaitFor([&] { return draws.count() > 0; }))
        return false;
    // Lets follow-up paints of the showing arrive before the spy is cleared. A late one would
    // otherwise satisfy a later check for a repaint that its event never caused.
    QTest::qWait(50);
    draws.clear();
    return true;
}

// Builds the event by hand to allow fractional positions and a free choice of modifiers. sendEvent
// delivers synchronously, so callers can compare the recorded fields right after it returns.
void PlotWindowTest::sendMove(QWidget* target, QPointF at, Qt::KeyboardModifiers modifiers)
{
    QMouseEvent move(QEvent::MouseMove, at, target->mapToGlobal(at), Qt::NoButton, Qt::NoButton, modifiers);
    QApplication::sendEvent(target, &move);
}

// The pixel delta is left null, so the angle delta alone describes the turn, with 120 units to a
// notch.
void PlotWindowTest::sendWheel(QWidget* target, QPoint angleDelta)
{
    const QPointF at(50, 40);
    QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), angleDelta, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &wheel);
}

void PlotWindowTest::initTestCase()
{
    // Lets the signal spies keep the painter argument of drawImage.
    qRegisterMetaType<QPainter*>();
}

void PlotWindowTest::pixelPositions_data()
{
    QTest::addColumn<QPointF>("position");
    QTest::addColumn<QPoint>("pixel");

    const int maxInt = std::numeric_limits<int>::max();
    const int minInt = std::numeric_limits<int>::min();
    QTest::newRow("whole") << QPointF(100, 50) << QPoint(100, 50);
    // Truncation differs from rounding down only below zero: -3.7 gives -3 here, where a floor
    // would give -4.
    QTest::newRow("fractions truncate toward zero") << QPointF(12.7, -3.7) << QPoint(12, -3);
    QTest::newRow("just below zero") << QPointF(-0.9, 0.9) << QPoint(0, 0);
    // Converting a double outside the int range with a plain cast is undefined in C++, so the
    // expected result is the nearest int limit for each coordinate.
    QTest::newRow("beyond the int range") << QPointF(1e12, -1e12) << QPoint(maxInt, minInt);
    QTest::newRow("at the int limits") << QPointF(2147483647.9, -2147483648.9) << QPoint(maxInt, minInt);
    QTest::newRow("infinite") << QPointF(kInf, -kInf) << QPoint(maxInt, minInt);
    // NaN compares false with every number, so range checks alone do not sort it out; it is
    // expected to become 0.
    QTest::newRow("NaN") << QPointF(kNaN, kNaN) << QPoint(0, 0);
}

void PlotWindowTest::pixelPositions()
{
    QFETCH(QPointF, position);
    QFETCH(QPoint, pixel);
    QCOMPARE(MouseC::pixelPos(position), pixel);
}

// One continuous gesture: each step starts from the state the step before left, so the blocks
// cannot be reordered. The recorded position runs (100, 50), (120, 60), (130, 70), (140, 80), and
// prevPos trails it by one event.
void PlotWindowTest::relayFollowsPointer()
{
    DispABase w;
    Listener listener;
    QSignalSpy draws(&w, &DispABase::drawImage);
    QSignalSpy moves(&w, &DispABase::mouseMoved);
    QSignalSpy wheels(&w, &DispABase::wheelMoved);
    QVERIFY(connect(&w, &DispABase::mouseMoved, &listener, &Listener::note));
    QVERIFY(showAndSettle(w, draws));
    DispA* canvas = &w.canvas;
    // A reference, so each comparison below reads the live state after the latest event.
    const MouseC& m = canvas->mouse;
    // Read after settling rather than assumed, because it is the value prevPos must take on the
    // first move.
    const QPoint before = m.pos;

    // A plain move (mouse tracking: no button held).
    QTest::mouseMove(canvas, QPoint(100, 50));
    QTRY_COMPARE(moves.count(), 1);
    QCOMPARE(m.pos, QPoint(100, 50));
    QCOMPARE(m.prevPos, before);
    QCOMPARE(m.moveButton, int(Qt::NoButton));
    QCOMPARE(m.moveModifiers, Qt::KeyboardModifiers());
    QTRY_VERIFY(draws.count() > 0);

    // A press with Shift: stored, no move signal, still a repaint.
    draws.clear();
    // The fields are compared at once, but the repaint is awaited through the event loop. The spy
    // was cleared just before, so an earlier event's counted paint cannot pass for this one.
    QTest::mousePress(canvas, Qt::LeftButton, Qt::ShiftModifier, QPoint(120, 60));
    QCOMPARE(m.prevPos, QPoint(100, 50));
    QCOMPARE(m.pos, QPoint(120, 60));
    QCOMPARE(m.pressPos, QPoint(120, 60));
    QVERIFY(m.held);
    QCOMPARE(m.pressButton, int(Qt::LeftButton));
    QCOMPARE(m.pressModifiers, Qt::KeyboardModifiers(Qt::ShiftModifier));
    QCOMPARE(moves.count(), 1);
    QTRY_VERIFY(draws.count() > 0);

    // A drag: the listener sees the new position and the held button while
    // the window's signal is delivered.
    draws.clear();
    QTest::mouseMove(canvas, QPoint(130, 70));
    QCOMPARE(moves.count(), 2);
    QCOMPARE(m.prevPos, QPoint(120, 60));
    QCOMPARE(m.pos, QPoint(130, 70));
    // Qt reports no button for a move even during a drag, because no button caused the event; the
    // held flag is what tells a drag from a hover.
    QCOMPARE(m.moveButton, int(Qt::NoButton));
    // Proves the order inside the relay: the fields are updated before the window emits. Were it
    // the other way round, the listener would have seen (120, 60).
    QCOMPARE(listener.posSeen.last(), QPoint(130, 70));
    QCOMPARE(listener.heldSeen.last(), true);
    QTRY_VERIFY(draws.count() > 0);

    // A release with Control.
    draws.clear();
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::ControlModifier, QPoint(140, 80));
    QCOMPARE(m.prevPos, QPoint(130, 70));
    QCOMPARE(m.pos, QPoint(140, 80));
    QCOMPARE(m.releasePos, QPoint(140, 80));
    QVERIFY(!m.held);
    QCOMPARE(m.releaseButton, int(Qt::LeftButton));
    QCOMPARE(m.releaseModifiers, Qt::KeyboardModifiers(Qt::ControlModifier));
    // The release leaves the press position in place, so both ends of the drag, (120, 60) and
    // (140, 80), can be read afterwards.
    QCOMPARE(m.pressPos, QPoint(120, 60));
    QCOMPARE(moves.count(), 2);
    QTRY_VERIFY(draws.count() > 0);

    // A double click elsewhere records its own fields and leaves pos and prevPos.
    draws.clear();
    QTest::mouseDClick(canvas, Qt::RightButton, Qt::ShiftModifier, QPoint(10, 20));
    QCOMPARE(m.dClickPos, QPoint(10, 20));
    QCOMPARE(m.dClickButton, int(Qt::RightButton));
    QCOMPARE(m.dClickModifiers, Qt::KeyboardModifiers(Qt::ShiftModifier));
    QCOMPARE(m.pos, QPoint(140, 80));
    QCOMPARE(m.prevPos, QPoint(130, 70));
    QCOMPARE(m.held, false);
    QTRY_VERIFY(draws.count() > 0);
    QTest::mouseRelease(canvas, Qt::RightButton, Qt::NoModifier, QPoint(10, 20));
    QCOMPARE(m.releaseButton, int(Qt::RightButton));

    QCOMPARE(moves.count(), 2);
    QCOMPARE(wheels.count(), 0);
    QCOMPARE(listener.log, QStringList({"mouseMoved", "mouseMoved"}));
}

// The window is never shown: the events go straight to the canvas, and recording a position does
// not depend on a paint.
void PlotWindowTest::fractionalPositionsTruncate()
{
    DispABase w;
    QSignalSpy moves(&w, &DispABase::mouseMoved);
    sendMove(&w.canvas, QPointF(100.9, 50.99), Qt::NoModifier);
    QCOMPARE(moves.count(), 1);
    QCOMPARE(w.canvas.mouse.pos, QPoint(100, 50));
    sendMove(&w.canvas, QPointF(-0.5, -7.99), Qt::NoModifier);
    QCOMPARE(w.canvas.mouse.pos, QPoint(0, -7));
    QCOMPARE(w.canvas.mouse.prevPos, QPoint(100, 50));
}

void PlotWindowTest::altMoveIsIgnored()
{
    DispABase w;
    Listener listener;
    QSignalSpy draws(&w, &DispABase::drawImage);
    QSignalSpy moves(&w, &DispABase::mouseMoved);
    QSignalSpy canvasMoves(&w.canvas, &DispA::mouseMoved0);
    QVERIFY(showAndSettle(w, draws));
    DispA* canvas = &w.canvas;
    const MouseC& m = canvas->mouse;

    // Two moves give pos and prevPos different known values, so an Alt move that slipped through
    // would show up in both.
    sendMove(canvas, QPointF(200, 100), Qt::NoModifier);
    sendMove(canvas, QPointF(210, 110), Qt::ShiftModifier);
    QCOMPARE(moves.count(), 2);
    QCOMPARE(m.moveModifiers, Qt::KeyboardModifiers(Qt::ShiftModifier));
    QTRY_VERIFY(draws.count() > 0);
    // Drains paints still pending from these moves, because the check further down is that no
    // paint comes at all.
    QTest::qWait(50);
    draws.clear();
    moves.clear();
    canvasMoves.clear();

    sendMove(canvas, QPointF(300, 150), Qt::AltModifier);
    // Alt together with other modifiers must be ignored as well, so the test has to be for the Alt
    // flag and not for Alt alone.
    sendMove(canvas, QPointF(310, 160), Qt::AltModifier | Qt::ShiftModifier | Qt::ControlModifier);
    QCOMPARE(m.pos, QPoint(210, 110));
    QCOMPARE(m.prevPos, QPoint(200, 100));
    QCOMPARE(m.moveModifiers, Qt::KeyboardModifiers(Qt::ShiftModifier));
    QCOMPARE(moves.count(), 0);
    // The canvas's own signal stays silent too, so the move is dropped before the canvas announces
    // it and not merely held back by the window.
    QCOMPARE(canvasMoves.count(), 0);
    // The absence of a paint cannot be polled for, so a fixed time has to pass before counting.
    QTest::qWait(100);
    QCOMPARE(draws.count(), 0);

    // Alt still matters only for moves: a press with Alt is recorded.
    QTest::mousePress(canvas, Qt::LeftButton, Qt::AltModifier, QPoint(5, 6));
    QCOMPARE(m.pressPos, QPoint(5, 6));
    QCOMPARE(m.pressModifiers, Qt::KeyboardModifiers(Qt::AltModifier));
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::AltModifier, QPoint(5, 6));
}

// The step is the vertical delta divided by 120 with the fraction cut off: 250 gives 2, and -119
// gives 0 rather than -1. The horizontal delta plays no part, so (-480, 360) gives 3.
void PlotWindowTest::wheelSteps_data()
{
    QTest::addColumn<QPoint>("angleDelta");
    QTest::addColumn<int>("step");

    QTest::newRow("one notch away") << QPoint(0, 120) << 1;
    QTest::newRow("half a notch") << QPoint(0, 60) << 0;
    QTest::newRow("two notches towards the user") << QPoint(0, -240) << -2;
    QTest::newRow("almost a notch back truncates toward zero") << QPoint(0, -119) << 0;
    QTest::newRow("two notches and a bit") << QPoint(0, 250) << 2;
    QTest::newRow("horizontal only") << QPoint(120, 0) << 0;
    QTest::newRow("horizontal ignored") << QPoint(-480, 360) << 3;
}

void PlotWindowTest::wheelSteps()
{
    QFETCH(QPoint, angleDelta);
    QFETCH(int, step);

    DispABase w;
    QSignalSpy draws(&w, &DispABase::drawImage);
    QSignalSpy wheels(&w, &DispABase::wheelMoved);
    QSignalSpy moves(&w, &DispABase::mouseMoved);
    QVERIFY(showAndSettle(w, draws));
    const QPoint pos = w.canvas.mouse.pos;

    sendWheel(&w.canvas, angleDelta);
    QCOMPARE(wheels.count(), 1);
    // The first index picks the emission, the second its argument.
    QCOMPARE(wheels.at(0).at(0).toInt(), step);
    // Even a step of 0 repaints; the wheel leaves the recorded position alone.
    QTRY_VERIFY(draws.count() > 0);
    QCOMPARE(w.canvas.mouse.pos, pos);
    QCOMPARE(moves.count(), 0);
}

void PlotWindowTest::keysMoveTheView_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QRectF>("view");
    // From the view (0, 0, 100, 80), whose centre is (50, 40).
    const double out = 1 / 0.9;
    // Zooming in scales the extent by 0.9 about the centre: 100 becomes 90, so x is 50 - 45 = 5,
    // and 80 becomes 72, so y is 40 - 36 = 4. Zooming out divides by 0.9, which makes the two keys
    // inverses of each other.
    QTest::newRow("+ zooms in about the centre") << int(Qt::Key_Plus) << QRectF(5, 4, 90, 72);
    QTest::newRow("= (+ without Shift) too") << int(Qt::Key_Equal) << QRectF(5, 4, 90, 72);
    QTest::newRow("- zooms out") << int(Qt::Key_Minus) << QRectF(50 - 50 * out, 40 - 40 * out, 100 * out, 80 * out);
    // An arrow shifts the view by a tenth of its extent, 10 of 100 across and 8 of 80 up or down,
    // and leaves its size alone.
    QTest::newRow("Right") << int(Qt::Key_Right) << QRectF(10, 0, 100, 80);
    QTest::newRow("Left") << int(Qt::Key_Left) << QRectF(-10, 0, 100, 80);
    QTest::newRow("Up shows what lies above") << int(Qt::Key_Up) << QRectF(0, 8, 100, 80);
    QTest::newRow("Down") << int(Qt::Key_Down) << QRectF(0, -8, 100, 80);
    // Only the current view is set by the test, so this is the default a new window brings with
    // it.
    QTest::newRow("Home: the default view") << int(Qt::Key_Home) << QRectF(-10, -10, 20, 20);
    QTest::newRow("another key leaves it") << int(Qt::Key_A) << QRectF(0, 0, 100, 80);
}

void PlotWindowTest::keysMoveTheView()
{
    QFETCH(int, key);
    QFETCH(QRectF, view);
    DispABase w;
    QVERIFY(showCanvas(w, QSize(400, 300)));
    w.realC = QRectF(0, 0, 100, 80);
    QSignalSpy draws(&w, &DispABase::drawImage);
    QTest::keyClick(&w, static_cast<Qt::Key>(key));
    const QRectF r = w.realC;
    QVERIFY2(near(r.x(), view.x(), 1e-9) && near(r.y(), view.y(), 1e-9) && near(r.width(), view.width(), 1e-9)
                 && near(r.height(), view.height(), 1e-9),
             qPrintable(QStringLiteral("%1 %2 %3 %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())));
    // The row whose key changes nothing expects the starting view and is left out here; whether it
    // repaints is not checked.
    if (view != QRectF(0, 0, 100, 80))
        QTRY_VERIFY(draws.count() > 0);
}

void PlotWindowTest::paintOrderAndPixelSide()
{
    DispABase w;
    Listener listener;
    // Both signals are connected before the window is shown, so the log starts with the very first
    // paint. Sharing one listener puts the emissions of canvas and window into a single sequence.
    QVERIFY(connect(&w.canvas, &DispA::drawImage1, &listener, &Listener::note));
    QVERIFY(connect(&w, &DispABase::drawImage, &listener, &Listener::note));
    QSignalSpy draws(&w, &DispABase::drawImage);
    w.resize(500, 350);
    QVERIFY(showAndSettle(w, draws));

    QVERIFY(listener.log.size() >= 2);
    // Only the first pair is compared, since showing the window may cause more than one paint.
    QCOMPARE(listener.log.mid(0, 2), QStringList({"drawImage1", "drawImage"}));
    // The mapper spans the canvas itself, bottom row first.
    const ChCoord& cc = w.canvas.coord;
    QCOMPARE(cc.pixX0, 0.0);
    QCOMPARE(cc.pixX1, double(w.canvas.width()));
    QCOMPARE(cc.pixY0, double(w.canvas.height()));
    QCOMPARE(cc.pixY1, 0.0);
    // The canvas is narrower than its window of 500, so the comparison with pixX1 above could not
    // pass by using the window's width.
    QVERIFY(w.canvas.width() < 500 && w.canvas.width() > 400);
}

void PlotWindowTest::renderShowsGrid()
{
    DispABase w;
    Listener listener;
    QVERIFY(connect(&w, &DispABase::drawImage, &listener, &Listener::draw));
    w.realC = QRectF(-10, -10, 20, 20);

    QImage image(600, 600, QImage::Format_RGB32);
    // Black appears in neither expected colour, so the white checked below must have been painted
    // by render.
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        w.render(&painter, image.size());
    }
    // The pixel side comes from the given size, not the canvas widget.
    QCOMPARE(w.canvas.coord.pixX1, 600.0);
    QCOMPARE(w.canvas.coord.pixY0, 600.0);

    const QRgb line = qRgb(239, 239, 239);
    const QRgb white = qRgb(255, 255, 255);
    // Twenty units over 600 pixels make 30 pixels per unit, and the lines fall every 60 pixels,
    // that is every 2 units. The samples at 63, 303 and 543 lie 3 pixels past a line, clear of it
    // in both directions.
    QCOMPARE(image.pixel(63, 303), white);
    QCOMPARE(image.pixel(543, 543), white);
    // Covers the nine inner lines each way, from -8 at pixel 60 to 8 at pixel 540; the lines on
    // the image's border are left out.
    for (int i = 1; i < 10; ++i) {
        QCOMPARE(image.pixel(60 * i, 303), line);
        QCOMPARE(image.pixel(303, 60 * i), line);
    }
}

KIRONDEL_GUI_TEST_MAIN(PlotWindowTest)
#include "tst_plotwindow.moc"
