// Views pushed past every sensible scale by the pointer and the buttons:
// thousands of wheel notches, drags out to the end of the double range, a
// measure of no length, "Square Grid" on canvases one pixel thin, and "Scale
// Reset" onto default rectangles without a size. Every paint must end in
// bounded time, and every view that the program computes itself must stay
// finite with an extent.

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

#include <cmath>
#include <limits>

#include "support/GuiSupport.h"

using GuiSupport::near;
#include "model/scene/ViewFit.h"
#include "model/scene/ViewNavigation.h"

using namespace GuiSupport;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kMax = std::numeric_limits<double>::max();

// A paint of one window must end well within this time, sanitizers included.
constexpr qint64 kPaintBoundMs = 10000;

QString text(const QRectF& r)
{
    return QStringLiteral("(%1, %2, %3, %4)")
        .arg(r.x(), 0, 'g', 17)
        .arg(r.y(), 0, 'g', 17)
        .arg(r.width(), 0, 'g', 17)
        .arg(r.height(), 0, 'g', 17);
}

QtMessageHandler platformHandler = nullptr;

// The offscreen platform cannot size a window to its hints and says so on
// every resize of the main window, that is on every rebuild.
void dropSizeHintNotes(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.contains(QLatin1String("propagateSizeHints")))
        return;
    platformHandler(type, context, message);
}

// Paints a window as its canvas does, for the canvas's size, into an image
// of at least one pixel (there is no smaller one), and tells how long it took.
qint64 timedPaint(DispABase& w)
{
    QElapsedTimer timer;
    timer.start();
    QImage image(w.canvas.size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    QPainter p(&image);
    w.render(&p, w.canvas.size());
    p.end();
    return timer.elapsed();
}

bool same(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

bool sameRect(const QRectF& a, const QRectF& b)
{
    return same(a.x(), b.x()) && same(a.y(), b.y()) && same(a.width(), b.width()) && same(a.height(), b.height());
}

#define VERIFY_VIEW(rect) QVERIFY2(finiteView(rect), qPrintable(QStringLiteral(#rect " = ") + text(rect)))
#define VERIFY_PAINT(window)                                                                                   \
    do {                                                                                                       \
        const qint64 ms = timedPaint(window);                                                                  \
        QVERIFY2(ms < kPaintBoundMs, qPrintable((window).windowTitle() + QStringLiteral(": %1 ms").arg(ms))); \
    } while (false)

}

class ExtremeViewTest : public KirondelTest {
    Q_OBJECT
private:
    std::unique_ptr<Body> body;

    // Ten crystals of type 3; every plot window on screen with a canvas of
    // the given size.
    bool open(QSize canvas = QSize(600, 400))
    {
        body = makeBody(layout(3, QStringLiteral("10")));
        for (DispABase* w : body->plotWindows()) {
            if (!showCanvas(*w, canvas))
                return false;
        }
        body->ScaleReset->click();
        return true;
    }

    void checkEveryWindow()
    {
        for (DispABase* w : body->plotWindows()) {
            VERIFY_VIEW(w->realC);
            VERIFY_VIEW(w->realC0);
            VERIFY_PAINT(*w);
        }
    }

private Q_SLOTS:
    void initTestCase() { platformHandler = qInstallMessageHandler(dropSizeHintNotes); }
    void cleanup() { body.reset(); }

    // 2,000 notches in, then 2,000 out, with the pointer in the middle of
    // the canvas: every step leaves a finite view with an extent, and the
    // window paints at every scale it passes.
    void thousandsOfWheelNotches_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<int>("notch"); // angle delta of one event, 120 per notch
        QTest::newRow("graph window, one notch at a time") << 0 << 120;
        QTest::newRow("crystals window, one notch at a time") << 1 << 120;
        QTest::newRow("focus window, ten notches at a time") << 2 << 1200;
        QTest::newRow("imaging window, a hundred notches at a time") << 3 << 12000;
    }
    void thousandsOfWheelNotches()
    {
        QFETCH(int, window);
        QFETCH(int, notch);
        QVERIFY(open());
        DispABase& w = *body->plotWindows()[window];
        DispA* canvas = &w.canvas;
        const QPoint middle(canvas->width() / 2, canvas->height() / 2);
        sendMove(canvas, middle);
        const double startWidth = w.realC.width();
        const int events = 2000 * 120 / notch;
        for (int direction : {1, -1}) {
            for (int i = 0; i < events; ++i) {
                sendWheel(canvas, direction * notch);
                VERIFY_VIEW(w.realC);
                if (i % 250 == 249)
                    VERIFY_PAINT(w);
            }
            // In as far as the coordinates resolve (a big step stops short
            // of that), out by far more.
            if (direction == 1)
                QVERIFY2(w.realC.width() < startWidth * 1e-3, qPrintable(text(w.realC)));
            else
                QVERIFY2(w.realC.width() > startWidth * 1e6, qPrintable(text(w.realC)));
            CHECKED(checkEveryWindow());
        }
        // Out as far as the numbers go, then back in, in single turns.
        sendWheel(canvas, -120 * 100000);
        VERIFY_VIEW(w.realC);
        VERIFY_PAINT(w);
        sendWheel(canvas, 120 * 100000);
        VERIFY_VIEW(w.realC);
        CHECKED(checkEveryWindow());
    }

    // Zoomed out to the end of the double range and dragged on in one
    // direction: the view goes as far as the numbers allow and stops there,
    // finite, instead of overflowing.
    void dragsOutToTheEndOfTheRange_data()
    {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::newRow("towards +x") << QPoint(550, 200) << QPoint(50, 200);
        QTest::newRow("towards -x") << QPoint(50, 200) << QPoint(550, 200);
        QTest::newRow("towards +y") << QPoint(300, 50) << QPoint(300, 350);
        QTest::newRow("towards -y, +x") << QPoint(550, 350) << QPoint(50, 50);
        QTest::newRow("far beyond the canvas") << QPoint(300, 200) << QPoint(-2000000000, 2000000000);
    }
    void dragsOutToTheEndOfTheRange()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QVERIFY(open());
        DispABase& w = body->graphWindow;
        DispA* canvas = &w.canvas;
        sendMove(canvas, QPoint(300, 200));
        // Out to a view about 1e300 wide.
        for (int i = 0; i < 1000 && w.realC.width() < 1e300; ++i)
            sendWheel(canvas, -120 * 100);
        QVERIFY2(w.realC.width() >= 1e300, qPrintable(text(w.realC)));
        VERIFY_VIEW(w.realC);
        for (int i = 0; i < 400; ++i) {
            drag(canvas, Qt::LeftButton, from, to);
            VERIFY_VIEW(w.realC);
            if (i % 100 == 99)
                VERIFY_PAINT(w);
        }
        // It moved far out, to where the double range ends.
        const QPointF centre = w.realC.center();
        QVERIFY2(std::fabs(centre.x()) > 1e300 || std::fabs(centre.y()) > 1e300, qPrintable(text(w.realC)));
        // On to the largest view there is, and on dragging.
        sendWheel(canvas, -120 * 100000);
        for (int i = 0; i < 100; ++i) {
            drag(canvas, Qt::LeftButton, from, to);
            VERIFY_VIEW(w.realC);
        }
        CHECKED(checkEveryWindow());
        // The pointer read-out shows numbers there, not garbage.
        sendMove(canvas, QPoint(10, 10));
        VERIFY_PAINT(w);
        QVERIFY2(!body->MPos->text().contains(QLatin1String("nan")), qPrintable(body->MPos->text()));
    }

    // A right-drag that ends where it started measures a length of 0, at an
    // ordinary scale, zoomed far in and zoomed far out; a measure across the
    // widest view is too long for a double and reads as such.
    void aMeasureOfNoLength_data()
    {
        QTest::addColumn<int>("notches"); // wheel notches before measuring, + zooms in
        QTest::newRow("ordinary view") << 0;
        QTest::newRow("zoomed far in") << 2000;
        QTest::newRow("zoomed far out") << -2000;
        QTest::newRow("widest view") << -100000;
    }
    void aMeasureOfNoLength()
    {
        QFETCH(int, notches);
        QVERIFY(open());
        DispABase& w = body->graphWindow;
        DispA* canvas = &w.canvas;
        sendMove(canvas, QPoint(300, 200));
        for (int left = notches; left != 0;) {
            const int step = std::clamp(left, -1000, 1000);
            sendWheel(canvas, 120 * step);
            left -= step;
        }
        VERIFY_VIEW(w.realC);

        // Pressed, moved onto the same pixel, released.
        QTest::mousePress(canvas, Qt::RightButton, Qt::NoModifier, QPoint(200, 100));
        sendMove(canvas, QPoint(200, 100));
        QTest::mouseRelease(canvas, Qt::RightButton, Qt::NoModifier, QPoint(200, 100));
        QCOMPARE(body->measureLine.length, 0.0);
        QVERIFY(std::isfinite(body->measureLine.x) && std::isfinite(body->measureLine.y));
        CHECKED(checkEveryWindow());
        QVERIFY2(body->MeasLength->text().endsWith(QLatin1String(" :    0.000000")),
                 qPrintable(body->MeasLength->text()));

        // Corner to corner.
        drag(canvas, Qt::RightButton, QPoint(0, 0), QPoint(canvas->width() - 1, canvas->height() - 1));
        QVERIFY(!std::isnan(body->measureLine.length));
        QVERIFY(body->measureLine.length > 0);
        CHECKED(checkEveryWindow());
        VERIFY_VIEW(w.realC);
    }

    // "Square Grid" on canvases one pixel wide or high (and on none at
    // all): every view stays finite with an extent, pressing again changes
    // nothing more, and every window paints.
    void squareGridOnThinCanvases_data()
    {
        QTest::addColumn<QSize>("canvas");
        QTest::newRow("1 x 400") << QSize(1, 400);
        QTest::newRow("400 x 1") << QSize(400, 1);
        QTest::newRow("1 x 1") << QSize(1, 1);
        QTest::newRow("0 x 0") << QSize(0, 0);
        QTest::newRow("1 x 4000") << QSize(1, 4000);
    }
    void squareGridOnThinCanvases()
    {
        QFETCH(QSize, canvas);
        QVERIFY(open(canvas));
        for (DispABase* w : body->plotWindows())
            QCOMPARE(w->canvas.size(), canvas);
        body->SquareG->click();
        CHECKED(checkEveryWindow());
        QList<QRectF> once;
        for (DispABase* w : body->plotWindows())
            once << w->realC;
        for (int i = 0; i < 10; ++i)
            body->SquareG->click();
        const QList<DispABase*> windows = body->plotWindows();
        for (qsizetype i = 0; i < windows.size(); ++i) {
            const QRectF r = windows[i]->realC;
            VERIFY_VIEW(r);
            QVERIFY2(near(r.width(), once[i].width(), 1e-9 * r.width())
                         && near(r.height(), once[i].height(), 1e-9 * r.height()),
                     qPrintable(text(once[i]) + QStringLiteral(" then ") + text(r)));
        }
        // Wheel and drag on the thin canvas.
        DispA* c = &body->graphWindow.canvas;
        sendMove(c, QPoint(canvas.width() / 2, canvas.height() / 2));
        for (int i = 0; i < 50; ++i)
            sendWheel(c, i < 25 ? 1200 : -1200);
        drag(c, Qt::LeftButton, QPoint(0, 0), QPoint(canvas.width(), canvas.height()));
        body->SquareG->click();
        CHECKED(checkEveryWindow());
    }

    // The same computation on its own: any canvas size and any view. A view
    // that can be squared comes back finite, square on the canvas and not
    // smaller; a canvas or a view without a size, or a growth past the double
    // range, leaves the view as it was.
    void squaredKeepsAnyViewFinite_data()
    {
        QTest::addColumn<QSize>("canvas");
        QTest::addColumn<QRectF>("view");
        QTest::addColumn<bool>("squares");
        const QRectF ordinary(-10, -10, 20, 20);
        QTest::newRow("1 x 400") << QSize(1, 400) << ordinary << true;
        QTest::newRow("400 x 1") << QSize(400, 1) << ordinary << true;
        QTest::newRow("1 x 1") << QSize(1, 1) << ordinary << true;
        QTest::newRow("0 x 0") << QSize(0, 0) << ordinary << false;
        QTest::newRow("0 x 400") << QSize(0, 400) << ordinary << false;
        QTest::newRow("-5 x 400") << QSize(-5, 400) << ordinary << false;
        QTest::newRow("huge view on 1 x 400") << QSize(1, 400) << QRectF(-1e306, -1e306, 2e306, 2e306) << false;
        QTest::newRow("huge view on 400 x 1") << QSize(400, 1) << QRectF(-1e306, -1e306, 2e306, 2e306) << false;
        QTest::newRow("largest canvas, tiny view") << QSize(16777215, 1) << QRectF(0, 0, 1e-300, 1e-300) << true;
        // A view of no width grows to its square as any other view does.
        QTest::newRow("view without width") << QSize(400, 400) << QRectF(0, 0, 0, 20) << true;
        QTest::newRow("view without height") << QSize(400, 400) << QRectF(0, 0, 20, 0) << true;
        QTest::newRow("empty view") << QSize(400, 400) << QRectF(0, 0, 0, 0) << false;
        QTest::newRow("not-a-number view") << QSize(400, 400) << QRectF(kNaN, kNaN, kNaN, kNaN) << false;
        QTest::newRow("infinite view") << QSize(400, 400) << QRectF(-kInf, -kInf, kInf, kInf) << false;
        QTest::newRow("negative view") << QSize(600, 400) << QRectF(10, 10, -5, -5) << false;
    }
    void squaredKeepsAnyViewFinite()
    {
        QFETCH(QSize, canvas);
        QFETCH(QRectF, view);
        QFETCH(bool, squares);
        const QRectF r = ViewNavigation::squared(view, canvas);
        if (!squares) {
            QVERIFY2(sameRect(r, view), qPrintable(text(r)));
            return;
        }
        VERIFY_VIEW(r);
        QVERIFY(r.width() >= view.width() && r.height() >= view.height());
        const double perPixelX = r.width() / canvas.width(), perPixelY = r.height() / canvas.height();
        QVERIFY2(near(perPixelX, perPixelY, 1e-12 * std::max(perPixelX, perPixelY)), qPrintable(text(r)));
        QVERIFY(near(r.center().x(), view.center().x(), 1e-9 * r.width()));
        QVERIFY(near(r.center().y(), view.center().y(), 1e-9 * r.height()));
    }

    // Default views without a size, written from outside, and "Scale Reset":
    // the windows then show what they were given (the program checks none of
    // it) and still paint, the pointer and the buttons still work, and the
    // next recomputation gives every window a finite default again, which the
    // next "Scale Reset" shows.
    void scaleResetOntoDegenerateDefaults_data()
    {
        QTest::addColumn<QRectF>("degenerate");
        QTest::newRow("no size") << QRectF(0, 0, 0, 0);
        QTest::newRow("no width") << QRectF(5, 5, 0, 10);
        QTest::newRow("not a number") << QRectF(kNaN, kNaN, kNaN, kNaN);
        QTest::newRow("infinite") << QRectF(-kInf, -kInf, kInf, kInf);
        QTest::newRow("infinite size") << QRectF(0, 0, kInf, kInf);
        QTest::newRow("far end overflows") << QRectF(kMax, kMax, kMax, kMax);
        QTest::newRow("negative size") << QRectF(10, 10, -5, -5);
        QTest::newRow("subnormal size") << QRectF(1, 1, 4.9e-324, 4.9e-324);
        QTest::newRow("lost in the coordinates") << QRectF(1e300, 1e300, 1, 1);
    }
    void scaleResetOntoDegenerateDefaults()
    {
        QFETCH(QRectF, degenerate);
        QVERIFY(open());
        for (DispABase* w : body->plotWindows())
            w->setRealC0(degenerate);
        body->ScaleReset->click();
        for (DispABase* w : body->plotWindows())
            VERIFY_PAINT(*w);

        // The pointer and the buttons on the degenerate view.
        DispA* canvas = &body->graphWindow.canvas;
        sendMove(canvas, QPoint(300, 200));
        sendWheel(canvas, 1200);
        sendWheel(canvas, -2400);
        drag(canvas, Qt::LeftButton, QPoint(300, 200), QPoint(100, 100));
        drag(canvas, Qt::RightButton, QPoint(300, 200), QPoint(100, 100));
        sendMove(canvas, QPoint(200, 150));
        body->SquareG->click();
        for (DispABase* w : body->plotWindows())
            VERIFY_PAINT(*w);

        // The next recomputation fits every default afresh, and the current
        // views of the windows that follow the scene by themselves; the
        // graph window keeps its current view until "Scale Reset".
        GuiSupport::typeInto(body->CA, "StartE", "8000.0");
        for (DispABase* w : body->plotWindows())
            VERIFY_VIEW(w->realC0);
        for (DispABase* w : {&body->crystalsWindow, &body->focusWindow, &body->imagingWindow})
            VERIFY_VIEW(w->realC);
        body->ScaleReset->click();
        CHECKED(checkEveryWindow());
    }

    // Views that the pointer cannot reach, written directly: each window
    // still paints in bounded time.
    void anyViewPaints_data()
    {
        QTest::addColumn<QRectF>("view");
        QTest::newRow("1e-300 wide") << QRectF(0, 0, 1e-300, 1e-300);
        QTest::newRow("subnormal") << QRectF(0, 0, 4.9e-324, 4.9e-324);
        QTest::newRow("1e308 wide") << QRectF(-1e308, -1e308, 1e308, 1e308);
        QTest::newRow("largest") << QRectF(-kMax, -kMax, kMax, kMax);
        QTest::newRow("far away, tiny") << QRectF(1e300, -1e300, 1e-10, 1e-10);
        QTest::newRow("thin strip") << QRectF(-1e300, 0, 2e300, 1e-300);
        QTest::newRow("not a number") << QRectF(kNaN, 0, kNaN, 10);
        QTest::newRow("infinite") << QRectF(-kInf, -kInf, kInf, kInf);
        QTest::newRow("negative") << QRectF(10, 10, -20, -20);
        QTest::newRow("empty") << QRectF(3, 4, 0, 0);
        const double far = 1e6;
        const double ulp = std::nextafter(far, kInf) - far;
        QTest::newRow("span 1e-300 around 1e6") << QRectF(far, far, 1e-300, 1e-300);
        QTest::newRow("a few ulps around 1e6") << QRectF(far, far, 3 * ulp, 7 * ulp);
        QTest::newRow("NaN extents") << QRectF(0, 0, kNaN, kNaN);
    }
    void anyViewPaints()
    {
        QFETCH(QRectF, view);
        QVERIFY(open());
        for (DispABase* w : body->plotWindows()) {
            w->setRealC(view);
            VERIFY_PAINT(*w);
        }
        // Hover and the read-outs there too.
        sendMove(&body->graphWindow.canvas, QPoint(300, 200));
        VERIFY_PAINT(body->graphWindow);
    }
};

KIRONDEL_GUI_TEST_MAIN(ExtremeViewTest)
#include "tst_extremeview.moc"
