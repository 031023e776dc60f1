#include <QImage>
#include <QPainter>
#include <limits>

#include "model/geometry/Points.h"
#include "model/geometry/Polygon.h"
#include "model/plot/ChCoord.h"
#include "support/TestSupport.h"

namespace {

const QColor kWhite(255, 255, 255);
const QColor kRed(200, 0, 0);
const QColor kBlue(0, 0, 220);
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// A 100 x 100 pixel canvas showing the model square (0, 0)-(100, 100) with y
// pointing up, so model (x, y) lands on pixel column x and row 100 - y.
struct Canvas {
    QImage image{100, 100, QImage::Format_RGB32};
    ChCoord cc;
    Box bb{0, 100, 0, 100};
    QPainter p;

    Canvas()
    {
        image.fill(kWhite);
        cc.setPixelRect(0, 100, 100, 0);
        cc.setRealRect(0, 0, 100, 100);
        p.begin(&image);
        p.setPen(QPen(kRed, 1));
    }

    QImage finish()
    {
        p.end();
        return image;
    }
};

bool coloured(const QImage& img, int x, int y)
{
    return img.pixelColor(x, y) != kWhite;
}

int colouredInRow(const QImage& img, int y)
{
    int n = 0;
    for (int x = 0; x < img.width(); ++x)
        n += coloured(img, x, y);
    return n;
}

int colouredInColumn(const QImage& img, int x)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        n += coloured(img, x, y);
    return n;
}

int colouredTotal(const QImage& img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        n += colouredInRow(img, y);
    return n;
}

}

class TestShapeDrawing : public KirondelTest {
    Q_OBJECT
private Q_SLOTS:
    void pointDotSize_data();
    void pointDotSize();
    void halfLineIsClippedToTheView();
    void halfLineExtensionIsDashed();
    void rayHighlightIsThicker();
    void lineHighlightDoublesTheWidth_data();
    void lineHighlightDoublesTheWidth();
    void farSegmentKeepsItsDirection();
    void alongEdgeRayIsDrawn();
    void farAndNotANumberCoordinates();
    void degenerateMapper();
    void pointLabelsMatchDrawInRect();
    void pointJoinsUseOwnPen();
};

void TestShapeDrawing::pointDotSize_data()
{
    QTest::addColumn<bool>("highlight");
    QTest::addColumn<int>("across");
    QTest::newRow("normal") << false << 5;
    QTest::newRow("highlighted") << true << 9;
}

void TestShapeDrawing::pointDotSize()
{
    QFETCH(bool, highlight);
    QFETCH(int, across);
    Canvas c;
    Point(40, 60).draw(&c.p, &c.cc, &c.bb, highlight, true);
    // The painter keeps its pen: no outline is set or left behind.
    QCOMPARE(c.p.pen().color(), kRed);
    const QImage img = c.finish();

    // Centred on pixel (40, 40), exactly `across` rows and columns wide.
    int rows = 0, widest = 0;
    for (int y = 0; y < 100; ++y) {
        const int n = colouredInRow(img, y);
        rows += n > 0;
        widest = std::max(widest, n);
    }
    int columns = 0, tallest = 0;
    for (int x = 0; x < 100; ++x) {
        const int n = colouredInColumn(img, x);
        columns += n > 0;
        tallest = std::max(tallest, n);
    }
    QCOMPARE(rows, across);
    QCOMPARE(widest, across);
    QCOMPARE(columns, across);
    QCOMPARE(tallest, across);
    QCOMPARE(colouredInRow(img, 40), across);
    QCOMPARE(colouredInColumn(img, 40), across);
    // Filled in the pen's colour throughout.
    QCOMPARE(img.pixelColor(40, 40), kRed);
    QCOMPARE(img.pixelColor(40 - across / 2, 40), kRed);
    QCOMPARE(img.pixelColor(40 + across / 2, 40), kRed);
}

void TestShapeDrawing::halfLineIsClippedToTheView()
{
    Canvas c;
    HRay(Point(50, 30), Dir(1, 0)).draw(&c.p, &c.cc, &c.bb, false, false);
    QCOMPARE(c.p.pen(), QPen(kRed, 1));
    const QImage img = c.finish();
    // Row 70, from the origin to the right border; nothing behind the origin.
    QVERIFY(coloured(img, 50, 70));
    QVERIFY(coloured(img, 99, 70));
    QVERIFY(!coloured(img, 49, 70));
    QVERIFY(!coloured(img, 10, 70));
    QCOMPARE(colouredTotal(img), colouredInRow(img, 70));
}

void TestShapeDrawing::halfLineExtensionIsDashed()
{
    Canvas c;
    HRay(Point(50, 30), Dir(1, 0)).draw(&c.p, &c.cc, &c.bb, false, true);
    const QImage img = c.finish();
    // Behind the origin only the dashed carrier: 3 pixels on, 3 off.
    int on = 0;
    for (int x = 0; x < 48; ++x)
        on += coloured(img, x, 70);
    QVERIFY2(on >= 20 && on <= 28, qPrintable(QString::number(on)));
    QCOMPARE(colouredTotal(img), colouredInRow(img, 70));
}

void TestShapeDrawing::rayHighlightIsThicker()
{
    Canvas c;
    Ray(Point(0, 50), Dir(1, 0)).draw(&c.p, &c.cc, &c.bb, true, false);
    QCOMPARE(c.p.pen(), QPen(kRed, 1));
    const QImage img = c.finish();
    // Across the whole view, 3 pixels thick, dashed.
    int thickest = 0;
    for (int x = 0; x < 100; ++x)
        thickest = std::max(thickest, colouredInColumn(img, x));
    QCOMPARE(thickest, 3);
    QVERIFY(colouredTotal(img) < 3 * 100);
    QVERIFY(colouredTotal(img) > 3 * 30);
}

void TestShapeDrawing::lineHighlightDoublesTheWidth_data()
{
    QTest::addColumn<bool>("highlight");
    QTest::addColumn<int>("thickness");
    QTest::newRow("normal") << false << 2;
    QTest::newRow("highlighted") << true << 4;
}

void TestShapeDrawing::lineHighlightDoublesTheWidth()
{
    QFETCH(bool, highlight);
    QFETCH(int, thickness);
    Canvas c;
    const QPen pen(kBlue, 2);
    c.p.setPen(pen);
    Line(Point(20, 50), Point(80, 50)).draw(&c.p, &c.cc, &c.bb, highlight, false);
    QCOMPARE(c.p.pen(), pen);
    const QImage img = c.finish();
    QCOMPARE(colouredInColumn(img, 50), thickness);
    QCOMPARE(img.pixelColor(50, 50), kBlue);
    // End dots at both ends, not highlighted: 5 pixels tall.
    QCOMPARE(colouredInColumn(img, 20), 5);
    QCOMPARE(colouredInColumn(img, 80), 5);
    // No carrier line without drawExt.
    QVERIFY(!coloured(img, 10, 50));
    QVERIFY(!coloured(img, 90, 50));
}

// A segment from far outside is cut, not dropped, and keeps its direction.
void TestShapeDrawing::farSegmentKeepsItsDirection()
{
    Canvas c;
    Line(Point(60, 50), Point(-1e150, 50)).draw(&c.p, &c.cc, &c.bb, false, false);
    Line(Point(30, 10), Point(30, 1e150)).draw(&c.p, &c.cc, &c.bb, false, false);
    Line(Point(-1e9, 20), Point(60, 20)).draw(&c.p, &c.cc, &c.bb, false, false);
    const QImage img = c.finish();
    for (int x = 0; x < 58; ++x)
        QVERIFY2(coloured(img, x, 50), qPrintable(QString::number(x)));
    QVERIFY(!coloured(img, 70, 50));
    for (int x = 0; x < 58; ++x)
        QVERIFY2(coloured(img, x, 80), qPrintable(QString::number(x)));
    QVERIFY(!coloured(img, 70, 80));
    for (int y = 0; y < 88; ++y)
        QVERIFY2(coloured(img, 30, y), qPrintable(QString::number(y)));
    QVERIFY(!coloured(img, 30, 95));
}

// A full line lying on the bottom or top edge of the view still reaches
// across it (the opposite edge's direction is no crossing).
void TestShapeDrawing::alongEdgeRayIsDrawn()
{
    Canvas c;
    Ray(Point(-20, 100), Dir(-1, 0)).draw(&c.p, &c.cc, &c.bb, false, false);
    QList<Point> bottom;
    QVERIFY(c.bb.clip(Ray(Point(120, 0), Dir(-1, 0)), bottom));
    QCOMPARE(bottom.size(), 2);
    const QImage img = c.finish();
    QVERIFY(colouredInRow(img, 0) > 40);
}

void TestShapeDrawing::farAndNotANumberCoordinates()
{
    const double big = 1e300;
    const double inf = std::numeric_limits<double>::infinity();
    QList<Line> lines{
        Line(Point(-big, 50), Point(big, 50)),   // infinite length
        Line(Point(-big, -big), Point(big, big)),
        Line(Point(big, big), Point(big, -big)),
        Line(Point(50, 50), Point(kNaN, 20)),
        Line(Point(kNaN, kNaN), Point(10, 10)),
        Line(Point(-inf, 0), Point(inf, 0)),
    };
    QList<HRay> halfLines{
        HRay(Point(big, big), Dir(-1, -1)),
        HRay(Point(big, 50), Dir(-1, 0)),
        HRay(Point(-big, 3), Dir(1, 1e-300)),
        HRay(Point(kNaN, 50), Dir(1, 0)),
        HRay(Point(50, 50), Dir(kNaN, 1)),
        HRay(Point(inf, 50), Dir(-1, 0)),
    };
    Points pts;
    pts.connect = true;
    pts.connectExt = true;
    pts.useOwnPen = true;
    pts.showLabels = true;
    for (double v : {big, -big, kNaN, 50.0, inf}) {
        Point q(v, 50);
        q.label = QStringLiteral("far");
        pts.add(q);
        pts.add(Point(50, v));
    }

    Canvas c;
    for (bool highlight : {false, true}) {
        for (bool ext : {false, true}) {
            for (const Line& l : lines) {
                l.draw(&c.p, &c.cc, &c.bb, highlight, ext);
                Ray(l, l).draw(&c.p, &c.cc, &c.bb, highlight, ext);
            }
            for (const HRay& h : halfLines)
                h.draw(&c.p, &c.cc, &c.bb, highlight, ext);
            pts.draw(&c.p, &c.cc, &c.bb, highlight, ext);
            Point(kNaN, 0).draw(&c.p, &c.cc, &c.bb, highlight, ext);
            Point(big, -big).draw(&c.p, &c.cc, &c.bb, highlight, ext);
        }
    }
    QCOMPARE(c.p.pen(), QPen(kRed, 1));
    c.finish();
}

// A view of zero width divides by zero in the mapper: every pixel position
// is infinite or not a number, and nothing may go wrong.
void TestShapeDrawing::degenerateMapper()
{
    Canvas c;
    c.cc.setRealRect(5, 0, 5, 100);
    Box flat(5, 5, 0, 100);
    Line(Point(1, 1), Point(9, 9)).draw(&c.p, &c.cc, &flat, true, true);
    HRay(Point(5, 1), Dir(0, 1)).draw(&c.p, &c.cc, &flat, false, true);
    Point(5, 5).draw(&c.p, &c.cc, &flat, false, false);
    Points pts;
    pts.showLabels = true;
    pts.connect = true;
    pts.add(Point(5, 5));
    pts.add(Point(6, 5));
    pts.draw(&c.p, &c.cc, &flat, false, false);
    c.finish();
}

// Labels measured once per text must look exactly like one drawInRect per point.
void TestShapeDrawing::pointLabelsMatchDrawInRect()
{
    const QString shortText = QStringLiteral("F");
    const QString longText = QStringLiteral("a label far too long for two hundred pixels at ten points");
    const QString texts[] = {shortText, longText, QStringLiteral("mid 12.5"), QString()};
    Points pts;
    pts.showLabels = true;
    for (int i = 0; i < 24; ++i) {
        Point q(4 * i, 95 - 4 * i);
        q.label = texts[i % 4];
        pts.add(q);
    }
    Point offCanvas(1e300, 50);
    offCanvas.label = longText;
    pts.add(offCanvas);

    QImage cached(300, 120, QImage::Format_RGB32);
    QImage reference(300, 120, QImage::Format_RGB32);
    cached.fill(kWhite);
    reference.fill(kWhite);
    ChCoord cc;
    cc.setPixelRect(0, 100, 100, 0);
    cc.setRealRect(0, 0, 100, 100);
    Box bb(0, 100, 0, 100);
    const int flags = Qt::AlignLeft | Qt::AlignVCenter;
    {
        QPainter p(&cached);
        p.setPen(QPen(kRed, 1));
        QFont other;
        other.setPointSize(23);
        p.setFont(other);
        pts.draw(&p, &cc, &bb, false, false);
        QCOMPARE(p.font(), QFont());
        // The fixture really has texts of different fitted sizes.
        QVERIFY(DrawText::fittedPointSize(&p, QRectF(0, 0, 200, 20), QFont(), flags, longText, 10)
                < DrawText::fittedPointSize(&p, QRectF(0, 0, 200, 20), QFont(), flags, shortText, 10));
    }
    {
        QPainter p(&reference);
        p.setPen(QPen(kRed, 1));
        DrawText text;
        for (const Point& q : pts.points) {
            q.draw(&p, &cc, &bb, false, true);
            QRectF box(cc.toPixelX(q.x), cc.toPixelY(q.y), 200, 20);
            text.drawInRect(&p, box, QFont(), flags, 1, q.label, 10);
        }
    }
    QVERIFY(colouredTotal(cached) > 200);
    QVERIFY(cached == reference);
}

void TestShapeDrawing::pointJoinsUseOwnPen()
{
    Points pts;
    pts.connect = true;
    pts.useOwnPen = true;
    pts.pen.pen = QPen(kBlue, 1);
    pts.add(Point(10, 90));
    pts.add(Point(60, 90));
    pts.add(Point(60, 40));

    Canvas c;
    pts.draw(&c.p, &c.cc, &c.bb, false, false);
    QCOMPARE(c.p.pen(), QPen(kRed, 1));
    QImage img = c.finish();
    QCOMPARE(img.pixelColor(35, 10), kBlue);
    QCOMPARE(img.pixelColor(60, 35), kBlue);
    // No carrier lines without connectExt.
    QVERIFY(!coloured(img, 80, 10));
    QVERIFY(!coloured(img, 60, 80));

    // Without its own pen the joins take the painter's; with connectExt the
    // carriers run across the view.
    pts.useOwnPen = false;
    pts.connectExt = true;
    Canvas again;
    pts.draw(&again.p, &again.cc, &again.bb, false, false);
    img = again.finish();
    QCOMPARE(img.pixelColor(35, 10), kRed);
    QVERIFY(colouredInRow(img, 10) > 70);
    QVERIFY(colouredInColumn(img, 60) > 70);
}

KIRONDEL_TEST_MAIN(TestShapeDrawing)
#include "tst_shapedrawing.moc"
