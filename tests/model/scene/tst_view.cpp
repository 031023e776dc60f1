#include <QPoint>
#include <QRectF>
#include <QSize>
#include <cmath>

#include "model/plot/ChCoord.h"
#include "model/scene/ViewFit.h"
#include "model/scene/ViewNavigation.h"
#include "support/TestSupport.h"

namespace {

// Every digit of a view rectangle: x, y, width, height.
QString digitsOf(const QRectF& r)
{
    return QStringLiteral("%1, %2, %3, %4")
        .arg(r.x(), 0, 'g', 17)
        .arg(r.y(), 0, 'g', 17)
        .arg(r.width(), 0, 'g', 17)
        .arg(r.height(), 0, 'g', 17);
}

// The mapper of a canvas showing a view, as the plot window sets it: the
// pixel y axis points down.
void showOn(ChCoord& cc, const QRectF& view, QSize canvas)
{
    cc.setPixelRect(0, canvas.height(), canvas.width(), 0);
    cc.setRealRect(view.x(), view.y(), view.x() + view.width(), view.y() + view.height());
}

// A view of 20 x 10 units on a 640 x 320 canvas: 1/32 unit per pixel on both
// axes, so that pixels map to model points exactly. Its edge bands (5 %) end
// at x = -9 and 9 (pixels 32 and 608) and y = -4.5 and 4.5 (pixels 304 and 16).
const QRectF kView(-10, -5, 20, 10);
const QSize kCanvas(640, 320);

}

// The view rectangles of the plot windows: the wheel zooms about the pointer
// (only along one axis in the edge bands), a left drag pans, the square-grid
// button makes the two axes' scales equal, and every fit frames the scene
// with a margin.
class TestView : public KirondelTest {
    Q_OBJECT
private Q_SLOTS:
    void zoomed_data();
    void zoomed();
    void zoomKeepsThePointUnderThePointer();
    void panned_data();
    void panned();
    void squared_data();
    void squared();
    void resolvable_data();
    void resolvable();

    void fitted_data();
    void fitted();
    void aPointIsFramedByTheDefaultSize_data();
    void aPointIsFramedByTheDefaultSize();
    void usable_data();
    void usable();
    void centredOn_data();
    void centredOn();
};

void TestView::zoomed_data()
{
    QTest::addColumn<QRectF>("view");
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<int>("step");
    QTest::addColumn<QRectF>("expected");
    // One notch (step 1) scales by 0.9, step n by 0.9 ^ n.
    QTest::newRow("one notch in") << kView << QPoint(320, 160) << 1 << QRectF(-9, -4.5, 18, 9);
    QTest::newRow("one notch out")
        << kView << QPoint(320, 160) << -1
        << QRectF(-11.11111111111111, -5.555555555555555, 22.22222222222222, 11.11111111111111);
    QTest::newRow("two notches in")
        << kView << QPoint(320, 160) << 2
        << QRectF(-8.100000000000001, -4.050000000000001, 16.200000000000003, 8.100000000000001);
    QTest::newRow("no notch") << kView << QPoint(320, 160) << 0 << kView;
    QTest::newRow("off centre") << kView << QPoint(160, 80) << 1 << QRectF(-9.5, -4.25, 18, 9);
    // The bands' inner borders belong to the bands.
    QTest::newRow("on the left border: only y") << kView << QPoint(32, 160) << 1 << QRectF(-10, -4.5, 20, 9);
    QTest::newRow("just inside the left border") << kView << QPoint(33, 160) << 1 << QRectF(-9.896875, -4.5, 18, 9);
    QTest::newRow("on the right border: only y") << kView << QPoint(608, 160) << 1 << QRectF(-10, -4.5, 20, 9);
    QTest::newRow("just inside the right border")
        << kView << QPoint(607, 160) << 1 << QRectF(-8.103125000000002, -4.5, 18, 9);
    QTest::newRow("on the bottom border: only x") << kView << QPoint(320, 304) << 1 << QRectF(-9, -5, 18, 10);
    QTest::newRow("just inside the bottom border")
        << kView << QPoint(320, 303) << 1 << QRectF(-9, -4.946875, 18, 9);
    QTest::newRow("on the top border: only x") << kView << QPoint(320, 16) << 1 << QRectF(-9, -5, 18, 10);
    QTest::newRow("just inside the top border") << kView << QPoint(320, 17) << 1 << QRectF(-9, -4.053125, 18, 9);
    QTest::newRow("in a corner: nothing") << kView << QPoint(10, 10) << 1 << kView;
    QTest::newRow("left of the canvas: only y") << kView << QPoint(-50, 160) << 1 << QRectF(-10, -4.5, 20, 9);
    // No limit of its own, but a view never stops being finite or resolvable.
    QTest::newRow("out beyond the largest double") << kView << QPoint(320, 160) << -10000 << kView;
    // Seven notches in would leave less than a billionth of the coordinates.
    const QRectF fine(1048576, 1048576, 0.001953125, 0.001953125);
    QTest::newRow("in below the resolution") << fine << QPoint(320, 160) << 7 << fine;
}

void TestView::zoomed()
{
    QFETCH(QRectF, view);
    QFETCH(QPoint, pointer);
    QFETCH(int, step);
    QFETCH(QRectF, expected);
    ChCoord cc;
    showOn(cc, view, kCanvas);
    QCOMPARE(digitsOf(ViewNavigation::zoomed(view, cc, pointer, step)), digitsOf(expected));
}

void TestView::zoomKeepsThePointUnderThePointer()
{
    for (const QPoint pointer : {QPoint(160, 80), QPoint(500, 290), QPoint(320, 160)}) {
        ChCoord cc;
        showOn(cc, kView, kCanvas);
        const double x = cc.toRealX(pointer.x()), y = cc.toRealY(pointer.y());
        for (int step : {1, 3, -2}) {
            const QRectF z = ViewNavigation::zoomed(kView, cc, pointer, step);
            QVERIFY(std::fabs(z.width() - 20 * std::pow(0.9, step)) < 1e-13);
            ChCoord after;
            showOn(after, z, kCanvas);
            QVERIFY(std::fabs(after.toRealX(pointer.x()) - x) < 1e-13);
            QVERIFY(std::fabs(after.toRealY(pointer.y()) - y) < 1e-13);
        }
    }
    QCOMPARE_EQ(ViewNavigation::zoomFactor(1), 0.9);
    QCOMPARE_EQ(ViewNavigation::zoomFactor(0), 1.0);
    QCOMPARE_EQ(ViewNavigation::zoomFactor(-1), 1 / 0.9);
}

void TestView::panned_data()
{
    QTest::addColumn<QRectF>("view");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QRectF>("expected");
    // The model point under the pointer follows it: 32 pixels are one unit.
    QTest::newRow("32 pixels right") << kView << QPoint(320, 160) << QPoint(352, 160) << QRectF(-11, -5, 20, 10);
    QTest::newRow("32 pixels down") << kView << QPoint(320, 160) << QPoint(320, 192) << QRectF(-10, -4, 20, 10);
    QTest::newRow("up and left") << kView << QPoint(100, 100) << QPoint(36, 164) << QRectF(-8, -3, 20, 10);
    QTest::newRow("out of the canvas") << kView << QPoint(500, 300) << QPoint(-140, 940) << QRectF(10, 15, 20, 10);
    QTest::newRow("no move") << kView << QPoint(5, 5) << QPoint(5, 5) << kView;
    // A pan that would leave the doubles is not made.
    QTest::newRow("past the largest double")
        << QRectF(1.5e308, 0, 1e307, 10) << QPoint(0, 160) << QPoint(-1920, 160) << QRectF(1.5e308, 0, 1e307, 10);
}

void TestView::panned()
{
    QFETCH(QRectF, view);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QRectF, expected);
    ChCoord cc;
    showOn(cc, view, kCanvas);
    QCOMPARE(digitsOf(ViewNavigation::panned(view, cc, from, to)), digitsOf(expected));
}

void TestView::squared_data()
{
    QTest::addColumn<QSize>("canvas");
    QTest::addColumn<QRectF>("view");
    QTest::addColumn<QRectF>("expected");
    // The view keeps its centre and only ever grows.
    QTest::newRow("wide canvas") << QSize(600, 400) << QRectF(-10, -10, 20, 20) << QRectF(-15, -10, 30, 20);
    QTest::newRow("tall canvas") << QSize(400, 600) << QRectF(-10, -10, 20, 20) << QRectF(-10, -15, 20, 30);
    QTest::newRow("wide view") << QSize(600, 400) << QRectF(0, 0, 30, 10) << QRectF(0, -5, 30, 20);
    QTest::newRow("already square") << QSize(600, 400) << QRectF(1, 2, 3, 2) << QRectF(1, 2, 3, 2);
    QTest::newRow("no canvas yet") << QSize(0, 400) << QRectF(1, 2, 3, 4) << QRectF(1, 2, 3, 4);
}

void TestView::squared()
{
    QFETCH(QSize, canvas);
    QFETCH(QRectF, view);
    QFETCH(QRectF, expected);
    const QRectF once = ViewNavigation::squared(view, canvas);
    QCOMPARE(digitsOf(once), digitsOf(expected));
    // Square already: applied again it changes nothing.
    QCOMPARE(digitsOf(ViewNavigation::squared(once, canvas)), digitsOf(once));
    if (!canvas.isEmpty())
        QCOMPARE_EQ(once.width() / canvas.width(), once.height() / canvas.height());
}

void TestView::resolvable_data()
{
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<bool>("usable");
    QTest::newRow("0 to 1") << 0.0 << 1.0 << true;
    QTest::newRow("empty") << 1.0 << 1.0 << false;
    QTest::newRow("reversed") << 1.0 << 0.0 << false;
    QTest::newRow("not a number") << qQNaN() << 1.0 << false;
    QTest::newRow("infinite") << 0.0 << qInf() << false;
    QTest::newRow("span beyond the doubles") << -1e308 << 1e308 << false;
    QTest::newRow("a billionth of the coordinates") << 1e6 << 1e6 + 1e-3 << true;
    QTest::newRow("finer") << 1e6 << 1e6 + 1e-4 << false;
}

void TestView::resolvable()
{
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(bool, usable);
    QCOMPARE(ViewNavigation::resolvable(a, b), usable);
}

void TestView::fitted_data()
{
    QTest::addColumn<QList<QPointF>>("points");
    QTest::addColumn<QRectF>("expected");
    const double nan = qQNaN(), inf = qInf();
    // 10 % of the extent on every side.
    QTest::newRow("two points") << QList<QPointF>{{0, 0}, {10, 20}} << QRectF(-1, -2, 12, 24);
    QTest::newRow("three points") << QList<QPointF>{{-2, 1}, {6, 1}, {6, -3}} << QRectF(-2.8, -3.4, 9.6, 4.8);
    // A flat axis takes the extent of the other one, centred on the line.
    QTest::newRow("a horizontal line") << QList<QPointF>{{0, 0}, {10, 0}} << QRectF(-1, -6, 12, 12);
    QTest::newRow("a vertical line") << QList<QPointF>{{0, 0}, {0, 10}} << QRectF(-6, -1, 12, 12);
    QTest::newRow("nothing: the default view") << QList<QPointF>{} << QRectF(-10, -10, 20, 20);
    // Coordinates that are not finite are not framed.
    QTest::newRow("only non-finite points")
        << QList<QPointF>{{nan, 1}, {inf, 2}, {3, -inf}} << QRectF(-10, -10, 20, 20);
    QTest::newRow("non-finite points among others")
        << QList<QPointF>{{nan, 100}, {0, 0}, {1e9, inf}, {10, 20}, {-inf, -inf}} << QRectF(-1, -2, 12, 24);
}

void TestView::fitted()
{
    QFETCH(QList<QPointF>, points);
    QFETCH(QRectF, expected);
    ViewFit::Bounds b;
    for (const QPointF& p : points)
        b.widen(Point(p.x(), p.y()));
    QCOMPARE(digitsOf(b.fitted()), digitsOf(expected));
}

void TestView::aPointIsFramedByTheDefaultSize_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("side");
    QTest::newRow("(3, 4)") << 3.0 << 4.0 << 20.0;
    QTest::newRow("the origin") << 0.0 << 0.0 << 20.0;
    // Far out, the view still spans a millionth of the coordinates.
    QTest::newRow("(1e9, -1e9)") << 1e9 << -1e9 << 1200.0;
}

void TestView::aPointIsFramedByTheDefaultSize()
{
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(double, side);
    ViewFit::Bounds b;
    b.widen(x, y);
    b.widen(x, y);
    const QRectF r = b.fitted();
    QVERIFY(ViewFit::usable(r));
    const double rounding = 1e-15 * (std::fabs(x) + std::fabs(y) + side);
    QVERIFY2(std::fabs(r.width() - side) <= rounding && std::fabs(r.height() - side) <= rounding,
             qPrintable(digitsOf(r)));
    QVERIFY2(std::fabs(r.center().x() - x) <= rounding && std::fabs(r.center().y() - y) <= rounding,
             qPrintable(digitsOf(r)));
}

void TestView::usable_data()
{
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<bool>("usable");
    QTest::newRow("ordinary") << QRectF(0, 0, 1, 1) << true;
    QTest::newRow("no width") << QRectF(0, 0, 0, 1) << false;
    QTest::newRow("negative height") << QRectF(0, 0, 1, -1) << false;
    QTest::newRow("not a number") << QRectF(qQNaN(), 0, 1, 1) << false;
    QTest::newRow("infinite corner") << QRectF(0, -qInf(), 1, 1) << false;
    QTest::newRow("far corner beyond the doubles") << QRectF(1e308, 0, 1e308, 1) << false;
    QTest::newRow("width lost against x") << QRectF(1e17, 0, 1, 1) << false;
}

void TestView::usable()
{
    QFETCH(QRectF, rect);
    QFETCH(bool, usable);
    QCOMPARE(ViewFit::usable(rect), usable);
}

void TestView::centredOn_data()
{
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<QRectF>("expected");
    QTest::newRow("keeps its size") << QRectF(0, 0, 20, 10) << QPointF(5, 5) << QRectF(-5, 0, 20, 10);
    QTest::newRow("on the origin") << QRectF(3, 4, 2, 6) << QPointF(0, 0) << QRectF(-1, -3, 2, 6);
    QTest::newRow("not on a point that is not a number")
        << QRectF(0, 0, 20, 10) << QPointF(qQNaN(), 5) << QRectF(0, 0, 20, 10);
    QTest::newRow("no size: the default size") << QRectF(0, 0, 0, 0) << QPointF(1, 1) << QRectF(-9, -9, 20, 20);
    QTest::newRow("no size, no point: the default view")
        << QRectF(0, 0, 0, 0) << QPointF(qInf(), 1) << QRectF(-10, -10, 20, 20);
}

void TestView::centredOn()
{
    QFETCH(QRectF, rect);
    QFETCH(QPointF, point);
    QFETCH(QRectF, expected);
    QCOMPARE(digitsOf(ViewFit::centredOn(rect, Point(point.x(), point.y()))), digitsOf(expected));
}

KIRONDEL_MODEL_TEST_MAIN(TestView)
#include "tst_view.moc"
