#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScopeGuard>
#include <limits>

#include "model/geometry/LineStamp.h"
#include "model/geometry/Points.h"
#include "model/geometry/Polygon.h"
#include "model/plot/ChCoord.h"
#include "support/TestSupport.h"

#include "ImageProbe.h"

namespace {

using ImageProbe::inked;
using ImageProbe::inkInColumn;
using ImageProbe::inkInRow;

const QColor kWhite(255, 255, 255);
const QColor kRed(200, 0, 0);
const QColor kBlue(0, 0, 220);
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// A 100 x 100 pixel canvas showing the model square (0, 0)-(100, 100) with y
// pointing up, so model (x, y) lands on pixel column x and row 100 - y.
struct Canvas {
    QImage image = ImageProbe::blank(100, 100);
    ChCoord cc;
    Box bb{0, 100, 0, 100};
    QPainter p;

    // By the toolkit: opaque pens with the Source mode paint the pixels
    // that SourceOver paints, but lines are then left to the toolkit rather
    // than written into the image directly.
    explicit Canvas(bool byToolkit = false)
    {
        cc.setPixelRect(0, 100, 100, 0);
        cc.setRealRect(0, 0, 100, 100);
        p.begin(&image);
        p.setPen(QPen(kRed, 1));
        if (byToolkit)
            p.setCompositionMode(QPainter::CompositionMode_Source);
    }

    QImage finish()
    {
        p.end();
        return image;
    }
};

// The lengths of the alternating runs of ink and of white along row y from
// column `from` up to (not including) column `to`, starting with the run at `from`.
QList<int> runs(const QImage& img, int y, int from, int to)
{
    QList<int> out;
    bool state = inked(img, from, y);
    int length = 0;
    for (int x = from; x < to; ++x) {
        if (inked(img, x, y) == state) {
            ++length;
        } else {
            out << length;
            state = !state;
            length = 1;
        }
    }
    out << length;
    return out;
}

}

class TestShapeDrawing : public KirondelTest {
    Q_OBJECT
private Q_SLOTS:
    void pointDotSize_data();
    void pointDotSize();
    void halfLineIsClippedToTheView();
    void halfLineExtensionIsDashed_data();
    void halfLineExtensionIsDashed();
    void halfLineOverItsCarrier_data();
    void halfLineOverItsCarrier();
    void rayIsDashed_data();
    void rayIsDashed();
    void lineHighlightDoublesTheWidth_data();
    void lineHighlightDoublesTheWidth();
    void farSegmentKeepsItsDirection();
    void alongEdgeRayIsDrawn();
    void farAndNotANumberCoordinates();
    void degenerateMapper_data();
    void degenerateMapper();
    void pointLabelsMatchDrawInRect_data();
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
        const int n = inkInRow(img, y);
        rows += n > 0;
        widest = std::max(widest, n);
    }
    int columns = 0, tallest = 0;
    for (int x = 0; x < 100; ++x) {
        const int n = inkInColumn(img, x);
        columns += n > 0;
        tallest = std::max(tallest, n);
    }
    QCOMPARE(rows, across);
    QCOMPARE(widest, across);
    QCOMPARE(columns, across);
    QCOMPARE(tallest, across);
    QCOMPARE(inkInRow(img, 40), across);
    QCOMPARE(inkInColumn(img, 40), across);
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
    QVERIFY(inked(img, 50, 70));
    QVERIFY(inked(img, 99, 70));
    QVERIFY(!inked(img, 49, 70));
    QVERIFY(!inked(img, 10, 70));
    QCOMPARE(ImageProbe::inkIn(img), inkInRow(img, 70));
}

void TestShapeDrawing::halfLineExtensionIsDashed_data()
{
    QTest::addColumn<bool>("byToolkit");
    QTest::newRow("into the image") << false;
    QTest::newRow("by the toolkit") << true;
}

void TestShapeDrawing::halfLineExtensionIsDashed()
{
    QFETCH(bool, byToolkit);
    Canvas c(byToolkit);
    HRay(Point(50, 30), Dir(1, 0)).draw(&c.p, &c.cc, &c.bb, false, true);
    QCOMPARE(c.p.pen(), QPen(kRed, 1));
    const QImage img = c.finish();
    // Behind the origin only the dashed carrier, dashes of 3 pixels with
    // gaps of 3 counted from the origin (pixel 50), not from where the view
    // cuts the line: pixels 2-4, 8-10, ..., 44-46. From the origin on the
    // solid half-line.
    QList<int> dashes(15, 3);
    dashes.prepend(2);
    dashes.append(1);
    QCOMPARE(runs(img, 70, 0, 48), dashes);
    QVERIFY(!inked(img, 0, 70));
    QVERIFY(inked(img, 2, 70));
    QCOMPARE(runs(img, 70, 48, 100), (QList<int>{2, 50}));
    QCOMPARE(ImageProbe::inkIn(img), inkInRow(img, 70));
}

void TestShapeDrawing::rayIsDashed_data()
{
    QTest::addColumn<bool>("highlight");
    QTest::addColumn<int>("thickness");
    // The dash pattern 3, 3 is counted in pen widths.
    QTest::addColumn<int>("period");
    QTest::addColumn<bool>("byToolkit");
    QTest::newRow("normal") << false << 1 << 6 << false;
    QTest::newRow("highlighted") << true << 3 << 18 << false;
    QTest::newRow("normal, by the toolkit") << false << 1 << 6 << true;
    QTest::newRow("highlighted, by the toolkit") << true << 3 << 18 << true;
}

void TestShapeDrawing::rayIsDashed()
{
    QFETCH(bool, highlight);
    QFETCH(int, thickness);
    QFETCH(int, period);
    QFETCH(bool, byToolkit);
    Canvas c(byToolkit);
    Ray(Point(0, 50), Dir(1, 0)).draw(&c.p, &c.cc, &c.bb, highlight, false);
    QCOMPARE(c.p.pen(), QPen(kRed, 1));
    const QImage img = c.finish();
    // Across the whole view (the last column may fall in a gap), centred on
    // row 50, in the pen's colour.
    const QRect bounds = ImageProbe::inkBounds(img);
    QCOMPARE(bounds.top(), 50 - thickness / 2);
    QCOMPARE(bounds.height(), thickness);
    QCOMPARE(bounds.left(), 0);
    QVERIFY2(bounds.right() >= 90, qPrintable(QString::number(bounds.right())));
    QCOMPARE(ImageProbe::inkColours(img), QSet<QRgb>{kRed.rgb()});
    // Every column is either a full dash or a gap, and the dashes repeat.
    int dashColumns = 0;
    for (int x = 0; x < 100; ++x) {
        const int ink = inkInColumn(img, x);
        QVERIFY2(ink == 0 || ink == thickness, qPrintable(QString::number(x)));
        dashColumns += ink > 0;
        if (x + period < 100)
            QVERIFY2(inked(img, x, 50) == inked(img, x + period, 50), qPrintable(QString::number(x)));
    }
    QVERIFY2(dashColumns > 30 && dashColumns < 80, qPrintable(QString::number(dashColumns)));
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
    QCOMPARE(inkInColumn(img, 50), thickness);
    QCOMPARE(img.pixelColor(50, 50), kBlue);
    // End dots at both ends, not highlighted: 5 pixels tall.
    QCOMPARE(inkInColumn(img, 20), 5);
    QCOMPARE(inkInColumn(img, 80), 5);
    // No carrier line without drawExt.
    QVERIFY(!inked(img, 10, 50));
    QVERIFY(!inked(img, 90, 50));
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
        QVERIFY2(inked(img, x, 50), qPrintable(QString::number(x)));
    QVERIFY(!inked(img, 70, 50));
    for (int x = 0; x < 58; ++x)
        QVERIFY2(inked(img, x, 80), qPrintable(QString::number(x)));
    QVERIFY(!inked(img, 70, 80));
    for (int y = 0; y < 88; ++y)
        QVERIFY2(inked(img, 30, y), qPrintable(QString::number(y)));
    QVERIFY(!inked(img, 30, 95));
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
    QVERIFY(inkInRow(img, 0) > 40);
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

void TestShapeDrawing::degenerateMapper_data()
{
    QTest::addColumn<double>("x0");
    QTest::addColumn<double>("x1");
    QTest::addColumn<double>("y0");
    QTest::addColumn<double>("y1");
    QTest::newRow("zero width") << 5.0 << 5.0 << 0.0 << 100.0;
    QTest::newRow("zero height") << 0.0 << 100.0 << 5.0 << 5.0;
    QTest::newRow("zero both") << 5.0 << 5.0 << 5.0 << 5.0;
}

// A view of zero width or height divides by zero in the mapper: every pixel
// position on that axis is infinite or not a number, so no shape has a place
// on the canvas. Nothing is drawn and the painter keeps its pen.
void TestShapeDrawing::degenerateMapper()
{
    QFETCH(double, x0);
    QFETCH(double, x1);
    QFETCH(double, y0);
    QFETCH(double, y1);
    Canvas c;
    c.cc.setRealRect(x0, y0, x1, y1);
    Box view(x0, x1, y0, y1);
    for (bool highlight : {false, true}) {
        Line(Point(1, 1), Point(9, 9)).draw(&c.p, &c.cc, &view, highlight, true);
        HRay(Point(5, 1), Dir(0, 1)).draw(&c.p, &c.cc, &view, highlight, true);
        Ray(Point(5, 5), Dir(1, 1)).draw(&c.p, &c.cc, &view, highlight, true);
        Point(5, 5).draw(&c.p, &c.cc, &view, highlight, false);
        Points pts;
        pts.showLabels = true;
        pts.connect = true;
        pts.connectExt = true;
        Point labelled(5, 5);
        labelled.label = QStringLiteral("focus");
        pts.add(labelled);
        pts.add(Point(6, 7));
        pts.draw(&c.p, &c.cc, &view, highlight, false);
    }
    QCOMPARE(c.p.pen(), QPen(kRed, 1));
    QCOMPARE(c.finish(), ImageProbe::blank(100, 100));
}

// Labels measured once per text must look exactly like one drawInRect per
// point, in the test font and in one whose widths do not scale exactly with
// its size, so that a fitted text may overflow its box by a fraction of a
// pixel and drawText clips it (the Japanese texts' font, which scripts/deps
// installs).
void TestShapeDrawing::pointLabelsMatchDrawInRect_data()
{
    QTest::addColumn<QString>("fontFile");
    QTest::newRow("DejaVu Sans") << QString::fromLatin1(TestSupport::kTestFontFile);
    QTest::newRow("Noto Sans CJK") << QStringLiteral("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc");
}

void TestShapeDrawing::pointLabelsMatchDrawInRect()
{
    QFETCH(QString, fontFile);
    REQUIRE_TEST_FONT();
    const QString family = TestSupport::loadFont(fontFile);
    QVERIFY2(!family.isEmpty(), qPrintable(fontFile));
    const QFont testFont = QGuiApplication::font();
    const auto restore = qScopeGuard([testFont] { QGuiApplication::setFont(testFont); });
    QFont font(family);
    font.setPointSizeF(testFont.pointSizeF());
    QGuiApplication::setFont(font);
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

    // Points 24 pixels apart in height: their labels neither overlap nor
    // leave the canvas, so every one is drawn where its point is.
    QImage cached(300, 620, QImage::Format_RGB32);
    QImage reference(300, 620, QImage::Format_RGB32);
    cached.fill(kWhite);
    reference.fill(kWhite);
    ChCoord cc;
    cc.setPixelRect(0, 600, 100, 0);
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
    QVERIFY(ImageProbe::inkIn(cached) > 200);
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
    QVERIFY(!inked(img, 80, 10));
    QVERIFY(!inked(img, 60, 80));

    // Without its own pen the joins take the painter's; with connectExt the
    // carriers run across the view.
    pts.useOwnPen = false;
    pts.connectExt = true;
    Canvas again;
    pts.draw(&again.p, &again.cc, &again.bb, false, false);
    img = again.finish();
    QCOMPARE(img.pixelColor(35, 10), kRed);
    QVERIFY(inkInRow(img, 10) > 70);
    QVERIFY(inkInColumn(img, 60) > 70);
}

// A half-line drawn with its dashed carrier gives the picture of the carrier
// drawn first and the half-line over it, while the carrier leaves out the
// pixels that the half-line, one pixel wide, draws again.
void TestShapeDrawing::halfLineOverItsCarrier_data()
{
    QTest::addColumn<QPointF>("origin");
    QTest::addColumn<QPointF>("direction");
    QTest::addColumn<bool>("highlight");
    QTest::addColumn<QRect>("clip");
    QTest::addColumn<bool>("saves");
    QTest::newRow("shallow, from inside") << QPointF(30.3, 40.7) << QPointF(1, 0.3) << false << QRect() << true;
    QTest::newRow("steep, falling") << QPointF(55.5, 80.2) << QPointF(-0.2, -1) << false << QRect() << true;
    QTest::newRow("at 45 degrees") << QPointF(10, 10) << QPointF(1, 1) << false << QRect() << true;
    QTest::newRow("horizontal") << QPointF(20.5, 50.5) << QPointF(-1, 0) << false << QRect() << true;
    QTest::newRow("vertical") << QPointF(70.25, 20) << QPointF(0, 1) << false << QRect() << true;
    QTest::newRow("from outside, in") << QPointF(-30, 20) << QPointF(1, 0.4) << false << QRect() << true;
    QTest::newRow("from outside, away") << QPointF(-30, 20) << QPointF(-1, 0.4) << false << QRect() << false;
    QTest::newRow("in a strip of a pan") << QPointF(30.3, 40.7) << QPointF(1, 0.3) << false << QRect(60, 0, 13, 100)
                                         << true;
    QTest::newRow("highlighted: three pixels wide")
        << QPointF(30.3, 40.7) << QPointF(1, 0.3) << true << QRect() << false;
}

void TestShapeDrawing::halfLineOverItsCarrier()
{
    QFETCH(QPointF, origin);
    QFETCH(QPointF, direction);
    QFETCH(bool, highlight);
    QFETCH(QRect, clip);
    QFETCH(bool, saves);
    const HRay half(Point(origin.x(), origin.y()), Dir(direction.x(), direction.y()));
    const Ray carrier(Point(origin.x(), origin.y()), Dir(direction.x(), direction.y()));

    Canvas together;
    if (!clip.isNull())
        together.p.setClipRect(clip);
    const qint64 before = LineStamp::visited();
    half.draw(&together.p, &together.cc, &together.bb, highlight, true);
    const qint64 visitedTogether = LineStamp::visited() - before;

    Canvas apart;
    if (!clip.isNull())
        apart.p.setClipRect(clip);
    const qint64 middle = LineStamp::visited();
    carrier.draw(&apart.p, &apart.cc, &apart.bb, highlight, true);
    half.draw(&apart.p, &apart.cc, &apart.bb, highlight, false);
    const qint64 visitedApart = LineStamp::visited() - middle;

    const QImage picture = together.finish();
    QVERIFY(ImageProbe::inkIn(picture) > 0);
    QCOMPARE(picture, apart.finish());
    if (saves)
        QVERIFY2(visitedTogether < visitedApart,
                 qPrintable(QStringLiteral("%1 against %2").arg(visitedTogether).arg(visitedApart)));
    else
        QCOMPARE(visitedTogether, visitedApart);
}

KIRONDEL_PAINT_TEST_MAIN(TestShapeDrawing)
#include "tst_shapedrawing.moc"
