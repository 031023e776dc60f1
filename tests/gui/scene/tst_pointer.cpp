// The pointer in a plot window of the main window: wheel zoom about the
// pointer with its edge bands, left-drag pan, right-drag measuring, hover
// highlighting, and the "Square Grid" and "Scale Reset" buttons.

#include <QPushButton>

#include <cmath>

#include "support/GuiSupport.h"

using GuiSupport::near;

using namespace GuiSupport;

namespace {

const QSize kCanvas(600, 400);

// The model point shown at a pixel of a canvas of the given size.
QPointF modelAt(const QRectF& view, QSize canvas, QPointF pixel)
{
    return QPointF(view.x() + pixel.x() / canvas.width() * view.width(),
                   view.y() + (canvas.height() - pixel.y()) / canvas.height() * view.height());
}

// Counts the paints of a widget.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* w) { w->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

QString text(const QRectF& r)
{
    return QStringLiteral("(%1, %2, %3, %4)")
        .arg(r.x(), 0, 'g', 17)
        .arg(r.y(), 0, 'g', 17)
        .arg(r.width(), 0, 'g', 17)
        .arg(r.height(), 0, 'g', 17);
}

bool sameRect(const QRectF& a, const QRectF& b, double tol = 1e-9)
{
    return near(a.x(), b.x(), tol) && near(a.y(), b.y(), tol) && near(a.width(), b.width(), tol)
           && near(a.height(), b.height(), tol);
}

}

class PointerTest : public KirondelTest {
    Q_OBJECT
private:
    std::unique_ptr<Body> body;
    DispA* canvas = nullptr;

    // A main window with four crystals; its graph window shows (-10, -10, 20, 20)
    // on a 600 x 400 canvas, 30 pixels per unit across and 20 up.
    bool openWindow(const Layout& l = layout(3, QStringLiteral("4")))
    {
        body = makeBody(l);
        if (!showCanvas(body->graphWindow, kCanvas))
            return false;
        canvas = &body->graphWindow.canvas;
        body->graphWindow.setRealC(QRectF(-10, -10, 20, 20));
        return true;
    }
    QRectF view() const { return body->graphWindow.realC; }

private Q_SLOTS:
    void cleanup()
    {
        body.reset();
        canvas = nullptr;
    }

    void nothingHighlightedAtStart()
    {
        Body fresh;
        QCOMPARE(fresh.hoverIndex, -1);
    }

    void wheelZoom_data()
    {
        QTest::addColumn<QPoint>("pixel");
        QTest::addColumn<int>("angleDelta");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::newRow("one notch in, centre") << QPoint(300, 200) << 120 << 18.0 << 18.0;
        QTest::newRow("one notch out, centre") << QPoint(300, 200) << -120 << 20 / 0.9 << 20 / 0.9;
        QTest::newRow("two notches in, centre") << QPoint(300, 200) << 240 << 16.2 << 16.2;
        QTest::newRow("one notch in, off centre") << QPoint(150, 100) << 120 << 18.0 << 18.0;
        QTest::newRow("one notch out, off centre") << QPoint(480, 330) << -120 << 20 / 0.9 << 20 / 0.9;
        QTest::newRow("part of a notch") << QPoint(300, 200) << 119 << 20.0 << 20.0;
        QTest::newRow("left band: only y") << QPoint(20, 200) << 120 << 20.0 << 18.0;
        QTest::newRow("right band: only y") << QPoint(590, 120) << 120 << 20.0 << 18.0;
        QTest::newRow("top band: only x") << QPoint(300, 10) << 120 << 18.0 << 20.0;
        QTest::newRow("bottom band: only x") << QPoint(100, 395) << -120 << 20 / 0.9 << 20.0;
        QTest::newRow("top left corner") << QPoint(10, 10) << 120 << 20.0 << 20.0;
        QTest::newRow("bottom right corner") << QPoint(595, 395) << -240 << 20.0 << 20.0;
    }
    void wheelZoom()
    {
        QFETCH(QPoint, pixel);
        QFETCH(int, angleDelta);
        QFETCH(double, width);
        QFETCH(double, height);
        QVERIFY(openWindow());
        sendMove(canvas, pixel);
        const QRectF before = view();
        QCOMPARE(before, QRectF(-10, -10, 20, 20));
        const QPointF under = modelAt(before, kCanvas, pixel);
        QTest::qWait(20);
        PaintCounter counter(canvas);
        sendWheel(canvas, angleDelta);
        const QRectF after = view();
        QVERIFY2(near(after.width(), width, 1e-9) && near(after.height(), height, 1e-9), qPrintable(text(after)));
        // On a zoomed axis the model point under the pointer stays put; an
        // axis that does not zoom keeps its range.
        const QPointF still = modelAt(after, kCanvas, pixel);
        if (width != 20)
            QVERIFY2(near(still.x(), under.x(), 1e-9), qPrintable(text(after)));
        else
            QCOMPARE(after.x(), before.x());
        if (height != 20)
            QVERIFY2(near(still.y(), under.y(), 1e-9), qPrintable(text(after)));
        else
            QCOMPARE(after.y(), before.y());
        // Also a wheel turn that changes nothing repaints the window.
        QTRY_VERIFY(counter.paints > 0);
    }

    // Zooming a window that is not the one under the wheel changes nothing there.
    void wheelZoomsOnlyItsWindow()
    {
        QVERIFY(openWindow());
        const QRectF crystals = body->crystalsWindow.realC;
        sendMove(canvas, QPoint(300, 200));
        sendWheel(canvas, 120);
        QCOMPARE(body->crystalsWindow.realC, crystals);
        QVERIFY(near(view().width(), 18, 1e-9));
    }

    void leftDragPans_data()
    {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<double>("dx");
        QTest::addColumn<double>("dy");
        QTest::newRow("10 pixels right") << QPoint(300, 200) << QPoint(310, 200) << -1.0 / 3 << 0.0;
        QTest::newRow("20 pixels down") << QPoint(300, 200) << QPoint(300, 220) << 0.0 << 1.0;
        QTest::newRow("up and left") << QPoint(100, 100) << QPoint(40, 160) << 2.0 << 3.0;
        QTest::newRow("out of the canvas") << QPoint(500, 300) << QPoint(-100, 1300) << 20.0 << 50.0;
    }
    void leftDragPans()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(double, dx);
        QFETCH(double, dy);
        QVERIFY(openWindow());
        const Line measured = body->measureLine;
        drag(canvas, Qt::LeftButton, from, to);
        QVERIFY2(sameRect(view(), QRectF(-10 + dx, -10 + dy, 20, 20)), qPrintable(text(view())));
        QCOMPARE(view().width(), 20.0);
        QCOMPARE(view().height(), 20.0);
        QCOMPARE(body->measureLine.x, measured.x);
        QCOMPARE(body->measureLine.length, measured.length);
    }

    void eachMovePansByItsOwnDisplacement()
    {
        QVERIFY(openWindow());
        QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(300, 200));
        QTest::mouseMove(canvas, QPoint(310, 200));
        QTest::mouseMove(canvas, QPoint(340, 200));
        QTest::mouseMove(canvas, QPoint(340, 240));
        QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(340, 240));
        QVERIFY2(sameRect(view(), QRectF(-10 - 40.0 / 30, -10 + 2, 20, 20)), qPrintable(text(view())));
        // The model point under the pointer followed the pointer.
        QVERIFY(near(modelAt(view(), kCanvas, QPointF(340, 240)).x(), 0, 1e-9));
        QVERIFY(near(modelAt(view(), kCanvas, QPointF(340, 240)).y(), 0, 1e-9));
        // After the release, moves hover again and leave the view alone.
        const QRectF after = view();
        sendMove(canvas, QPoint(100, 100));
        QCOMPARE(view(), after);
    }

    void dragsWithModifiersDoNothing_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("left with Control") << int(Qt::LeftButton) << int(Qt::ControlModifier);
        QTest::newRow("left with Shift") << int(Qt::LeftButton) << int(Qt::ShiftModifier);
        QTest::newRow("left with Alt") << int(Qt::LeftButton) << int(Qt::AltModifier);
        QTest::newRow("right with Control") << int(Qt::RightButton) << int(Qt::ControlModifier);
        QTest::newRow("right with Shift and Control")
            << int(Qt::RightButton) << int(Qt::ShiftModifier | Qt::ControlModifier);
        QTest::newRow("middle") << int(Qt::MiddleButton) << int(Qt::NoModifier);
    }
    void dragsWithModifiersDoNothing()
    {
        QFETCH(int, button);
        QFETCH(int, modifiers);
        QVERIFY(openWindow());
        const Line measured = body->measureLine;
        const int hover = body->hoverIndex;
        drag(canvas, Qt::MouseButton(button), QPoint(300, 200), QPoint(350, 260),
             Qt::KeyboardModifiers(modifiers));
        QCOMPARE(view(), QRectF(-10, -10, 20, 20));
        QCOMPARE(body->measureLine.x, measured.x);
        QCOMPARE(body->measureLine.y, measured.y);
        QCOMPARE(body->measureLine.length, measured.length);
        QCOMPARE(body->hoverIndex, hover);
    }

    void rightDragMeasures()
    {
        QVERIFY(openWindow());
        // Model (1, 1) is pixel (330, 180), model (4, 5) pixel (420, 100).
        drag(canvas, Qt::RightButton, QPoint(330, 180), QPoint(420, 100));
        QCOMPARE(view(), QRectF(-10, -10, 20, 20));
        const Line& m = body->measureLine;
        QVERIFY(near(m.x, 1, 1e-9) && near(m.y, 1, 1e-9));
        QVERIFY(near(m.length, 5, 1e-9));
        QVERIFY(near(m.end().x, 4, 1e-9) && near(m.end().y, 5, 1e-9));
        QVERIFY(m.label.isEmpty());
        paintWindow(body->graphWindow, kCanvas);
        QCOMPARE(body->MeasLength->text(), QStringLiteral("(   1.000,    1.000)-(   4.000,    5.000) :    5.000000"));

        // The segment is shared by all windows and stays until the next right-drag.
        drag(canvas, Qt::LeftButton, QPoint(100, 100), QPoint(130, 100));
        paintWindow(body->crystalsWindow, QSize(600, 400));
        QCOMPARE(body->MeasLength->text(), QStringLiteral("(   1.000,    1.000)-(   4.000,    5.000) :    5.000000"));
        // A measurement in the crystals window replaces it; backwards gives
        // the same length.
        DispA* other = &body->crystalsWindow.canvas;
        QVERIFY(showCanvas(body->crystalsWindow, kCanvas));
        body->crystalsWindow.setRealC(QRectF(-10, -10, 20, 20));
        drag(other, Qt::RightButton, QPoint(420, 100), QPoint(330, 180));
        QVERIFY(near(body->measureLine.x, 4, 1e-9) && near(body->measureLine.y, 5, 1e-9));
        QVERIFY(near(body->measureLine.length, 5, 1e-9));
        paintWindow(body->graphWindow, kCanvas);
        QCOMPARE(body->MeasLength->text(), QStringLiteral("(   4.000,    5.000)-(   1.000,    1.000) :    5.000000"));
    }

    // A crystal at the origin; the pointer straight above the incident
    // half-line from its rear end (the uppermost beam), far to the left of
    // the crystal, in the middle of a square view of the given side.
    void hover_data()
    {
        QTest::addColumn<double>("distance");
        QTest::addColumn<double>("side");
        QTest::addColumn<bool>("highlighted");
        QTest::newRow("0.5 on a 20 x 20 view") << 0.5 << 20.0 << true;
        QTest::newRow("0.5 on a 5 x 5 view") << 0.5 << 5.0 << false;
        QTest::newRow("0.3 on a 5 x 5 view") << 0.3 << 5.0 << true;
        QTest::newRow("1.2 on a 20 x 20 view") << 1.2 << 20.0 << false;
        QTest::newRow("1.2 on a 200 x 200 view") << 1.2 << 200.0 << false;
        QTest::newRow("0.9 on a 200 x 200 view") << 0.9 << 200.0 << true;
    }
    void hover()
    {
        QFETCH(double, distance);
        QFETCH(double, side);
        QFETCH(bool, highlighted);
        QVERIFY(openWindow(layout(3, QStringLiteral("1"))));
        const CrystalOptics* c = body->crystalList.opticsList().at(0);
        const Point rear = c->rearEnd();
        const QPointF q(rear.x - 100, rear.y + distance);
        body->graphWindow.setRealC(QRectF(q.x() - side / 2, q.y() - side / 2, side, side));
        sendMove(canvas, QPoint(300, 200));
        QCOMPARE(view(), QRectF(q.x() - side / 2, q.y() - side / 2, side, side));
        if (highlighted) {
            QVERIFY(body->hoverIndex >= 0);
            QCOMPARE(body->shapes.at(body->hoverIndex), static_cast<const Shape*>(&c->incidentEnd));
        } else {
            QCOMPARE(body->hoverIndex, -1);
        }
    }

    void shiftMoveKeepsHover()
    {
        QVERIFY(openWindow(layout(3, QStringLiteral("1"))));
        const CrystalOptics* c = body->crystalList.opticsList().at(0);
        const Point rear = c->rearEnd();
        const QRectF around(rear.x - 110, rear.y + 0.5 - 10, 20, 20);
        body->graphWindow.setRealC(around);
        sendMove(canvas, QPoint(300, 200));
        const int index = body->hoverIndex;
        QVERIFY(index >= 0);
        // Far from every shape, but with Shift: the highlight stays.
        sendMove(canvas, QPoint(300, 0), Qt::ShiftModifier);
        QCOMPARE(body->hoverIndex, index);
        sendMove(canvas, QPoint(300, 0), Qt::ControlModifier);
        QCOMPARE(body->hoverIndex, index);
        // Without a modifier it goes.
        sendMove(canvas, QPoint(300, 0));
        QCOMPARE(body->hoverIndex, -1);
        // And a Shift move over the beam does not bring it back.
        sendMove(canvas, QPoint(300, 200), Qt::ShiftModifier);
        QCOMPARE(body->hoverIndex, -1);
        QCOMPARE(view(), around);
    }

    // A scene of thirty crystals is painted from layers around the last
    // crystals edited. Hovering any crystal's beam or surface in the graph
    // or the crystals window highlights that crystal's shape on screen, and
    // nothing else; once the pointer is off every shape the picture is as
    // before.
    void hoverHighlightsAnyCrystalOfALargeScene_data()
    {
        QTest::addColumn<bool>("crystalsWindow");
        QTest::addColumn<int>("crystal");
        for (bool crystals : {false, true}) {
            const QByteArray window = crystals ? "crystals window, " : "graph window, ";
            QTest::newRow(window + "the first") << crystals << 0;
            QTest::newRow(window + "one between") << crystals << 12;
            QTest::newRow(window + "the last") << crystals << 29;
            QTest::newRow(window + "edited before the last edit") << crystals << 5;
            QTest::newRow(window + "edited last") << crystals << 20;
        }
    }
    void hoverHighlightsAnyCrystalOfALargeScene()
    {
        QFETCH(bool, crystalsWindow);
        QFETCH(int, crystal);
        body = makeBody(layout(3, QStringLiteral("30")));
        typeIntoCell(*body, 5, "Energy", QStringLiteral("7926"));
        typeIntoCell(*body, 20, "Energy", QStringLiteral("7698.5"));
        DispABase& w = crystalsWindow ? body->crystalsWindow : body->graphWindow;
        QVERIFY(showCanvas(w, kCanvas));
        CrystalOptics* c = body->crystalList.opticsList().at(crystal);
        w.setRealC(QRectF(c->centreX() - 100, c->centreY() - 100, 200, 200));
        const QImage plain = onScreen(w);
        QVERIFY(!plain.isNull());

        // The pointer on the crystal's centre.
        sendMove(&w.canvas, QPoint(300, 200));
        QVERIFY(body->hoverIndex >= 0);
        QVERIFY(c->drawingList().contains(body->shapes.at(body->hoverIndex)));
        const QImage lit = onScreen(w);
        const QList<QRgb> own{c->incidentPen.pen.color().rgb(), c->reflectedPen.pen.color().rgb(),
                              c->surfacePen.pen.color().rgb()};
        // Texts lie over the scene (tick and trail labels): the smoothed
        // edges of their glyphs take a little of the colour under them.
        const auto shaded = [](QRgb a, QRgb b) {
            return std::abs(qRed(a) - qRed(b)) <= 8 && std::abs(qGreen(a) - qGreen(b)) <= 8
                   && std::abs(qBlue(a) - qBlue(b)) <= 8;
        };
        int changed = 0;
        for (int y = 0; y < lit.height(); ++y) {
            for (int x = 0; x < lit.width(); ++x) {
                if (lit.pixel(x, y) == plain.pixel(x, y) || shaded(lit.pixel(x, y), plain.pixel(x, y)))
                    continue;
                // Only the crystal's own lines change: widened, and their
                // dashed carriers laid out anew for the wider pen.
                ++changed;
                QVERIFY2(own.contains(lit.pixel(x, y) | 0xff000000u) || own.contains(plain.pixel(x, y) | 0xff000000u),
                         qPrintable(QStringLiteral("%1 at %2, %3").arg(QColor(lit.pixel(x, y)).name()).arg(x).arg(y)));
            }
        }
        QVERIFY2(changed > 50, qPrintable(QString::number(changed)));

        // On, over the view, to a place off every shape.
        for (int y = 5; y < kCanvas.height() && body->hoverIndex >= 0; y += 15) {
            for (int x = 5; x < kCanvas.width() && body->hoverIndex >= 0; x += 15)
                sendMove(&w.canvas, QPoint(x, y));
        }
        QCOMPARE(body->hoverIndex, -1);
        QVERIFY(onScreen(w) == plain);
    }

    void squareGrid_data()
    {
        QTest::addColumn<QSize>("canvasSize");
        QTest::addColumn<QRectF>("before");
        QTest::addColumn<QRectF>("after");
        QTest::newRow("wide canvas") << QSize(600, 400) << QRectF(-10, -10, 20, 20) << QRectF(-15, -10, 30, 20);
        QTest::newRow("tall canvas") << QSize(400, 600) << QRectF(-10, -10, 20, 20) << QRectF(-10, -15, 20, 30);
        QTest::newRow("wide view") << QSize(600, 400) << QRectF(0, 0, 30, 10) << QRectF(0, -5, 30, 20);
        QTest::newRow("already square") << QSize(600, 400) << QRectF(1, 2, 3, 2) << QRectF(1, 2, 3, 2);
    }
    void squareGrid()
    {
        QFETCH(QSize, canvasSize);
        QFETCH(QRectF, before);
        QFETCH(QRectF, after);
        body = makeBody(layout(3, QStringLiteral("4")));
        QVERIFY(showCanvas(body->graphWindow, canvasSize));
        body->graphWindow.setRealC(before);
        QList<QRectF> others;
        for (DispABase* w : body->plotWindows())
            others << w->realC;
        body->SquareG->click();
        QVERIFY2(sameRect(body->graphWindow.realC, after), qPrintable(text(body->graphWindow.realC)));
        // Every window now shows one unit as many pixels across as up, about
        // the same centre, and none has shrunk.
        const QList<DispABase*> windows = body->plotWindows();
        for (qsizetype i = 1; i < windows.size(); ++i) {
            const QRectF r = windows[i]->realC;
            const QSize s = windows[i]->canvas.size();
            QVERIFY2(near(r.width() / s.width(), r.height() / s.height(), 1e-12 * r.width()),
                     qPrintable(windows[i]->windowTitle() + text(r)));
            QVERIFY(near(r.center().x(), others[i].center().x(), 1e-9));
            QVERIFY(near(r.center().y(), others[i].center().y(), 1e-9));
            QVERIFY(r.width() >= others[i].width() && r.height() >= others[i].height());
        }
        QList<QRectF> once;
        for (DispABase* w : body->plotWindows())
            once << w->realC;
        body->SquareG->click();
        for (qsizetype i = 0; i < windows.size(); ++i)
            QVERIFY2(sameRect(windows[i]->realC, once[i], 1e-12), qPrintable(text(windows[i]->realC)));
    }

    void scaleResetRestoresEveryView()
    {
        QVERIFY(openWindow());
        sendMove(canvas, QPoint(300, 200));
        sendWheel(canvas, 360);
        drag(canvas, Qt::LeftButton, QPoint(300, 200), QPoint(200, 100));
        QVERIFY(view() != body->graphWindow.realC0);
        body->ScaleReset->click();
        for (DispABase* w : body->plotWindows())
            QCOMPARE(w->realC, w->realC0);
    }
};

KIRONDEL_GUI_TEST_MAIN(PointerTest)
#include "tst_pointer.moc"
