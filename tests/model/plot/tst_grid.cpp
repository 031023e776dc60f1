// The tick rule and the grid drawn over a canvas: line positions, pens and
// labels on an ordinary view, and bounded work on degenerate or extreme views.

#include <QElapsedTimer>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>

#include <cmath>
#include <limits>

#include "model/plot/ChCoord.h"
#include "model/plot/DrawText.h"
#include "model/plot/Grid.h"
#include "support/TestSupport.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A paint engine that keeps every line and text item it is given, with the
// pen in force at the time, so that a drawing can be checked call by call.
class RecordingEngine : public QPaintEngine {
public:
    struct Line {
        QLineF line;
        QPen pen;
    };
    struct Text {
        QPointF at;
        QString text;
        QPen pen;
    };

    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }
    void updateState(const QPaintEngineState& state) override
    {
        if (state.state() & DirtyPen)
            pen = state.pen();
    }
    void drawLines(const QLine* l, int count) override
    {
        for (int i = 0; i < count; ++i)
            lines.append({QLineF(l[i]), pen});
    }
    void drawLines(const QLineF* l, int count) override
    {
        for (int i = 0; i < count; ++i)
            lines.append({l[i], pen});
    }
    void drawTextItem(const QPointF& at, const QTextItem& item) override { texts.append({at, item.text(), pen}); }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawRects(const QRectF*, int) override {}

    QPen pen;
    QList<Line> lines;
    QList<Text> texts;
};

class RecordingDevice : public QPaintDevice {
public:
    explicit RecordingDevice(QSize size) : size(size) {}
    QPaintEngine* paintEngine() const override { return &engine; }

    mutable RecordingEngine engine;
    QSize size;

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
            return size.width();
        case PdmHeight:
            return size.height();
        case PdmWidthMM:
            return size.width() * 254 / 960;
        case PdmHeightMM:
            return size.height() * 254 / 960;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return std::numeric_limits<int>::max();
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
        default:
            // Metrics that newer Qt versions add are answered by the base.
            return QPaintDevice::metric(m);
        }
    }
};

// The grid of one canvas for a real range, recorded call by call.
struct GridRecording {
    QList<RecordingEngine::Line> majorVertical, minorVertical, majorHorizontal, minorHorizontal;
    QList<RecordingEngine::Text> texts;
};

GridRecording recordGrid(QSize canvas, double x0, double x1, double y0, double y1)
{
    RecordingDevice device(canvas);
    ChCoord cc;
    cc.setPixelRect(0, canvas.height(), canvas.width(), 0);
    cc.setRealRect(x0, y0, x1, y1);
    DrawText textDrawer;
    {
        QPainter painter(&device);
        Grid::draw(&painter, &cc, textDrawer);
    }
    GridRecording r;
    for (const auto& l : device.engine.lines) {
        const bool vertical = l.line.x1() == l.line.x2();
        const bool major = l.pen.width() == 2;
        (vertical ? (major ? r.majorVertical : r.minorVertical) : (major ? r.majorHorizontal : r.minorHorizontal))
            .append(l);
    }
    r.texts = device.engine.texts;
    return r;
}

QStringList textsOf(const QList<RecordingEngine::Text>& texts)
{
    QStringList out;
    for (const auto& t : texts)
        out << t.text;
    return out;
}

}

class GridTest : public KirondelTest {
    Q_OBJECT
private Q_SLOTS:
    void tickRule_data();
    void tickRule();
    void tickRuleRejectsEmptyRanges_data();
    void tickRuleRejectsEmptyRanges();
    void linesAndLabelsOnStandardView();
    void paintedPixels();
    void labelsShowTheRunningSum();
    void axisWithoutRangeDrawsNothing_data();
    void axisWithoutRangeDrawsNothing();
    void extremeRangesStayBounded_data();
    void extremeRangesStayBounded();
};

void GridTest::tickRule_data()
{
    QTest::addColumn<double>("lo");
    QTest::addColumn<double>("hi");
    QTest::addColumn<double>("step");
    QTest::addColumn<double>("first");
    QTest::addColumn<double>("last");

    QTest::newRow("span 20") << -10.0 << 10.0 << 2.0 << -10.0 << 10.0;
    QTest::newRow("span 5") << 0.0 << 5.0 << 1.0 << 0.0 << 5.0;
    QTest::newRow("span 90") << 0.0 << 90.0 << 20.0 << 0.0 << 80.0;
    QTest::newRow("span 100") << 0.0 << 100.0 << 20.0 << 0.0 << 100.0;
    QTest::newRow("span 0.35") << 0.1 << 0.45 << 0.05 << 0.1 << 0.45;
    QTest::newRow("span 2.4, ends between ticks") << 0.3 << 2.7 << 0.2 << 0.4 << 2.6;
    QTest::newRow("span 3") << 0.0 << 3.0 << 0.5 << 0.0 << 3.0;
    QTest::newRow("span 8") << 0.0 << 8.0 << 2.0 << 0.0 << 8.0;
    QTest::newRow("span 1") << 0.0 << 1.0 << 0.2 << 0.0 << 1.0;
    QTest::newRow("negative range") << -7.3 << -2.1 << 1.0 << -7.0 << -3.0;
    QTest::newRow("far from the origin") << 1e6 << 1e6 + 20 << 2.0 << 1e6 << 1e6 + 20;
    QTest::newRow("span 2e300") << -1e300 << 1e300 << 2e299 << -1e300 << 1e300;
}

void GridTest::tickRule()
{
    QFETCH(double, lo);
    QFETCH(double, hi);
    QFETCH(double, step);
    QFETCH(double, first);
    QFETCH(double, last);

    double s = 0, f = 0, l = 0;
    Grid::tickRange(lo, hi, s, f, l);
    QCOMPARE(s, step);
    QCOMPARE(f, first);
    QCOMPARE(l, last);
}

void GridTest::tickRuleRejectsEmptyRanges_data()
{
    QTest::addColumn<double>("lo");
    QTest::addColumn<double>("hi");

    QTest::newRow("mirrored") << 10.0 << -10.0;
    QTest::newRow("zero span") << 5.0 << 5.0;
    QTest::newRow("NaN low end") << kNaN << 1.0;
    QTest::newRow("NaN high end") << 0.0 << kNaN;
    QTest::newRow("infinite high end") << 0.0 << kInf;
    QTest::newRow("infinite low end") << -kInf << 0.0;
    QTest::newRow("span overflows") << -1e308 << 1e308;
    QTest::newRow("smallest subnormal span") << 0.0 << std::numeric_limits<double>::denorm_min();
}

void GridTest::tickRuleRejectsEmptyRanges()
{
    QFETCH(double, lo);
    QFETCH(double, hi);

    double s = 0, f = 0, l = 0;
    Grid::tickRange(lo, hi, s, f, l);
    QVERIFY(std::isnan(s));
    QVERIFY(std::isnan(f));
    QVERIFY(std::isnan(l));
}

void GridTest::linesAndLabelsOnStandardView()
{
    // 600 x 600 pixels showing -10..10 on both axes: 30 pixels per unit.
    const GridRecording r = recordGrid(QSize(600, 600), -10, 10, -10, 10);
    const QColor lineColour(239, 239, 239);

    QCOMPARE(r.majorVertical.size(), 11);
    for (int i = 0; i < 11; ++i) {
        const auto& l = r.majorVertical[i];
        QCOMPARE(l.line, QLineF(60 * i, 600, 60 * i, 0));
        QCOMPARE(l.pen.color(), lineColour);
    }
    QCOMPARE(r.majorHorizontal.size(), 11);
    for (int i = 0; i < 11; ++i) {
        const auto& l = r.majorHorizontal[i];
        QCOMPARE(l.line, QLineF(0, 600 - 60 * i, 600, 600 - 60 * i));
        QCOMPARE(l.pen.color(), lineColour);
    }

    // Minor lines every 0.2 from -12 to 12, i.e. every 6 pixels from -60 to
    // 660; the running sum and the truncation to whole pixels may shift one
    // by a pixel.
    QCOMPARE(r.minorVertical.size(), 121);
    QCOMPARE(r.minorHorizontal.size(), 121);
    for (int k = 0; k < 121; ++k) {
        const auto& v = r.minorVertical[k];
        QVERIFY2(std::abs(v.line.x1() - (-60 + 6 * k)) <= 1, qPrintable(QString::number(v.line.x1())));
        QCOMPARE(v.line.y1(), 600.0);
        QCOMPARE(v.line.y2(), 0.0);
        QCOMPARE(v.pen.color(), lineColour);
        const auto& h = r.minorHorizontal[k];
        QVERIFY2(std::abs(h.line.y1() - (660 - 6 * k)) <= 1, qPrintable(QString::number(h.line.y1())));
        QCOMPARE(h.line.x1(), 0.0);
        QCOMPARE(h.line.x2(), 600.0);
    }

    // Eleven labels along the top, then eleven down the left edge.
    const QStringList values = {"-10", "-8", "-6", "-4", "-2", "0", "2", "4", "6", "8", "10"};
    QCOMPARE(r.texts.size(), 22);
    QCOMPARE(textsOf(r.texts.mid(0, 11)), values);
    QCOMPARE(textsOf(r.texts.mid(11, 11)), values);
    for (int i = 0; i < 11; ++i) {
        const auto& top = r.texts[i];
        QCOMPARE(top.at.x(), 60.0 * i + 5);
        // Centred in the box from y = -2 to 18: the baseline is inside it.
        QVERIFY2(top.at.y() > -2 && top.at.y() < 18, qPrintable(QString::number(top.at.y())));
        QCOMPARE(top.pen.color(), QColor(92, 92, 92));
        const auto& side = r.texts[11 + i];
        QCOMPARE(side.at.x(), 5.0);
        // Hanging below its line, inside the 20-pixel box.
        const double line = 600 - 60 * i;
        QVERIFY2(side.at.y() > line && side.at.y() < line + 20, qPrintable(QString::number(side.at.y())));
    }
}

void GridTest::paintedPixels()
{
    QImage image(600, 600, QImage::Format_RGB32);
    image.fill(Qt::white);
    ChCoord cc;
    cc.setPixelRect(0, 600, 600, 0);
    cc.setRealRect(-10, -10, 10, 10);
    DrawText textDrawer;
    {
        QPainter painter(&image);
        Grid::draw(&painter, &cc, textDrawer);
    }
    const QRgb line = qRgb(239, 239, 239);
    const QRgb white = qRgb(255, 255, 255);
    // Row 303 lies between the horizontal major line at 300 and the minor at 306.
    const int row = 303;
    for (int i = 1; i < 10; ++i) {
        const int x = 60 * i;
        QCOMPARE(image.pixel(x, row), line);
        // A major line is two pixels wide, a minor one a single pixel.
        QVERIFY(image.pixel(x - 1, row) == line || image.pixel(x + 1, row) == line);
        QCOMPARE(image.pixel(x + 3, row), white);
        QCOMPARE(image.pixel(x + 30, 60 * i - 3), white);
    }
    // Between two majors lie nine minor lines, each a single pixel wide.
    int minorColumns = 0;
    for (int x = 62; x < 119; ++x) {
        if (image.pixel(x, row) == line) {
            ++minorColumns;
            QCOMPARE(image.pixel(x + 1, row), white);
        }
    }
    QCOMPARE(minorColumns, 9);
    // Major rows likewise, away from the labels at the left.
    QCOMPARE(image.pixel(303, 300), line);
    // The label "0" of the top edge lies right of the line at 300, in dark grey.
    bool labelInk = false;
    for (int y = 0; y < 18; ++y)
        for (int x = 305; x < 320; ++x)
            labelInk = labelInk || qGray(image.pixel(x, y)) < 160;
    QVERIFY(labelInk);
}

void GridTest::labelsShowTheRunningSum()
{
    // The values are accumulated by adding the step, so on -1..1 (step 0.2)
    // the sixth label is the residue of five additions, not a clean 0.
    const GridRecording r = recordGrid(QSize(600, 600), -1, 1, 0, 100);
    QCOMPARE(r.majorVertical.size(), 11);
    const QString sixth = r.texts.at(5).text;
    QVERIFY2(sixth.contains(QLatin1String("e-17")), qPrintable(sixth));
    QCOMPARE(r.texts.at(0).text, QStringLiteral("-1"));
    QCOMPARE(r.texts.at(4).text, QStringLiteral("-0.2"));
}

void GridTest::axisWithoutRangeDrawsNothing_data()
{
    QTest::addColumn<double>("x0");
    QTest::addColumn<double>("x1");
    QTest::addColumn<double>("y0");
    QTest::addColumn<double>("y1");
    QTest::addColumn<bool>("xDrawn");
    QTest::addColumn<bool>("yDrawn");

    QTest::newRow("x mirrored") << 10.0 << -10.0 << -10.0 << 10.0 << false << true;
    QTest::newRow("y mirrored") << -10.0 << 10.0 << 10.0 << -10.0 << true << false;
    QTest::newRow("both mirrored") << 10.0 << -10.0 << 10.0 << -10.0 << false << false;
    QTest::newRow("x zero span") << 3.0 << 3.0 << -10.0 << 10.0 << false << true;
    QTest::newRow("y NaN end") << -10.0 << 10.0 << kNaN << 10.0 << true << false;
    QTest::newRow("x infinite end") << -10.0 << kInf << -10.0 << 10.0 << false << true;
    QTest::newRow("all NaN") << kNaN << kNaN << kNaN << kNaN << false << false;
}

void GridTest::axisWithoutRangeDrawsNothing()
{
    QFETCH(double, x0);
    QFETCH(double, x1);
    QFETCH(double, y0);
    QFETCH(double, y1);
    QFETCH(bool, xDrawn);
    QFETCH(bool, yDrawn);

    const GridRecording r = recordGrid(QSize(600, 600), x0, x1, y0, y1);
    QCOMPARE(r.majorVertical.isEmpty(), !xDrawn);
    QCOMPARE(r.minorVertical.isEmpty(), !xDrawn);
    QCOMPARE(r.majorHorizontal.isEmpty(), !yDrawn);
    QCOMPARE(r.minorHorizontal.isEmpty(), !yDrawn);
    // Eleven labels for each axis that has a grid.
    QCOMPARE(r.texts.size(), (xDrawn ? 11 : 0) + (yDrawn ? 11 : 0));
}

void GridTest::extremeRangesStayBounded_data()
{
    QTest::addColumn<double>("lo");
    QTest::addColumn<double>("hi");

    const double far = 1e6;
    const double ulp = std::nextafter(far, kInf) - far;
    // Steps below half a unit in the last place are lost in the running sum.
    QTest::newRow("one ulp around 1e6") << far << far + ulp;
    QTest::newRow("five ulps around 1e6") << far << far + 5 * ulp;
    QTest::newRow("span 1e-300 around 1e6") << far << far + 1e-300;
    QTest::newRow("span 1e-300 around 0") << 0.0 << 1e-300;
    QTest::newRow("subnormal span") << 0.0 << 1e-320;
    QTest::newRow("-1e300 to 1e300") << -1e300 << 1e300;
    QTest::newRow("near the largest double") << 1.7e308 << std::numeric_limits<double>::max();
    QTest::newRow("huge values, small span") << 1e300 << 1e300 + 1e285;
}

void GridTest::extremeRangesStayBounded()
{
    QFETCH(double, lo);
    QFETCH(double, hi);

    QElapsedTimer timer;
    timer.start();
    const GridRecording r = recordGrid(QSize(600, 400), lo, hi, lo, hi);
    QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));

    QVERIFY(r.majorVertical.size() <= Grid::kMaxMajorLines);
    QVERIFY(r.majorHorizontal.size() <= Grid::kMaxMajorLines);
    QVERIFY(r.minorVertical.size() <= Grid::kMaxMinorLines);
    QVERIFY(r.minorHorizontal.size() <= Grid::kMaxMinorLines);
    QVERIFY(r.texts.size() <= 2 * Grid::kMaxMajorLines);
    for (const auto* lines : {&r.majorVertical, &r.minorVertical, &r.majorHorizontal, &r.minorHorizontal}) {
        for (const auto& l : *lines) {
            for (double c : {l.line.x1(), l.line.y1(), l.line.x2(), l.line.y2()})
                QVERIFY2(std::abs(c) <= 1e7, qPrintable(QString::number(c)));
        }
    }
}

KIRONDEL_TEST_MAIN(GridTest)
#include "tst_grid.moc"
