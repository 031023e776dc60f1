// The tick rule and the grid drawn over a canvas: line positions, pens and
// labels on an ordinary view, and bounded work on degenerate or extreme views.

#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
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

// The labels the grid reports for a canvas and a real range.
QList<Grid::Label> labelsOf(QSize canvas, double x0, double x1, double y0, double y1)
{
    RecordingDevice device(canvas);
    ChCoord cc;
    cc.setPixelRect(0, canvas.height(), canvas.width(), 0);
    cc.setRealRect(x0, y0, x1, y1);
    return Grid::labels(cc, QFontMetricsF(QFont(), &device));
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
    void labels_data();
    void labels();
    void labelsKeepApart_data();
    void labelsKeepApart();
    void labelsLieOnWhitePatches();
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

    // One group per n, the span divided by the power of ten below it and
    // truncated: 1 and 2 take a fifth of that power, 3 and 4 a half, 5 to 7
    // the power itself, 8 and 9 twice it. Each n is tried at its lower border
    // and, where there is room, just below the next one.
    QTest::newRow("n 1, span 1") << 0.0 << 1.0 << 0.2 << 0.0 << 1.0;
    QTest::newRow("n 1, span 1.99") << 0.0 << 1.99 << 0.2 << 0.0 << 1.8;
    QTest::newRow("n 2, span 2") << 0.0 << 2.0 << 0.2 << 0.0 << 2.0;
    QTest::newRow("n 2, span 2.99") << 0.0 << 2.99 << 0.2 << 0.0 << 2.8;
    QTest::newRow("n 3, span 3") << 0.0 << 3.0 << 0.5 << 0.0 << 3.0;
    QTest::newRow("n 3, span 3.99") << 0.0 << 3.99 << 0.5 << 0.0 << 3.5;
    QTest::newRow("n 4, span 4") << 0.0 << 4.0 << 0.5 << 0.0 << 4.0;
    QTest::newRow("n 4, span 4.99") << 0.0 << 4.99 << 0.5 << 0.0 << 4.5;
    QTest::newRow("n 5, span 5") << 0.0 << 5.0 << 1.0 << 0.0 << 5.0;
    QTest::newRow("n 6, span 6") << 0.0 << 6.0 << 1.0 << 0.0 << 6.0;
    QTest::newRow("n 7, span 7") << 0.0 << 7.0 << 1.0 << 0.0 << 7.0;
    QTest::newRow("n 7, span 7.99") << 0.0 << 7.99 << 1.0 << 0.0 << 7.0;
    QTest::newRow("n 8, span 8") << 0.0 << 8.0 << 2.0 << 0.0 << 8.0;
    QTest::newRow("n 9, span 9") << 0.0 << 9.0 << 2.0 << 0.0 << 8.0;
    QTest::newRow("n 9, span 9.99") << 0.0 << 9.99 << 2.0 << 0.0 << 8.0;
    // Ten is n = 1 of the next decade.
    QTest::newRow("n 1 again, span 10") << 0.0 << 10.0 << 2.0 << 0.0 << 10.0;
    // Just below 100 the decimal logarithm rounds up to 2: the unit is 100,
    // n is 0, and 0 takes the fifth as every n outside 3 to 9 does.
    QTest::newRow("n 0 by rounding, span just below 100")
        << 0.0 << std::nextafter(100.0, 0.0) << 20.0 << 0.0 << 80.0;

    // Other decades, and ends that are not multiples of the step.
    QTest::newRow("span 20") << -10.0 << 10.0 << 2.0 << -10.0 << 10.0;
    QTest::newRow("span 90") << 0.0 << 90.0 << 20.0 << 0.0 << 80.0;
    QTest::newRow("span 100") << 0.0 << 100.0 << 20.0 << 0.0 << 100.0;
    QTest::newRow("span 0.35") << 0.1 << 0.45 << 0.05 << 0.1 << 0.45;
    QTest::newRow("span 2.4, ends between ticks") << 0.3 << 2.7 << 0.2 << 0.4 << 2.6;
    QTest::newRow("negative range") << -7.3 << -2.1 << 1.0 << -7.0 << -3.0;
    QTest::newRow("far from the origin") << 1e6 << 1e6 + 20 << 2.0 << 1e6 << 1e6 + 20;
    QTest::newRow("span 0.4 at 12345.6") << 12345.6 << 12346.0 << 0.05 << 12345.6 << 12346.0;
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
    // Exact: the lines and labels are placed from these very values.
    QCOMPARE_EQ(s, step);
    QCOMPARE_EQ(f, first);
    QCOMPARE_EQ(l, last);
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
        QCOMPARE(l.pen.width(), 2);
    }
    QCOMPARE(r.majorHorizontal.size(), 11);
    for (int i = 0; i < 11; ++i) {
        const auto& l = r.majorHorizontal[i];
        QCOMPARE(l.line, QLineF(0, 600 - 60 * i, 600, 600 - 60 * i));
        QCOMPARE(l.pen.color(), lineColour);
        QCOMPARE(l.pen.width(), 2);
    }

    // Minor lines every 0.2 from -12 to 12, i.e. every 6 pixels from -60 to
    // 660. The value runs as a sum of 0.2s, which from the second line on
    // falls a hair short of the exact multiple; a line lies on the pixel its
    // value falls in, a hair short of an edge counting as on it: every line
    // keeps its exact column and row.
    QCOMPARE(r.minorVertical.size(), 121);
    QCOMPARE(r.minorHorizontal.size(), 121);
    for (int k = 0; k < 121; ++k) {
        const auto& v = r.minorVertical[k];
        const int column = -60 + 6 * k;
        QVERIFY2(v.line.x1() == column && v.line.x2() == column,
                 qPrintable(QStringLiteral("line %1 at column %2 instead of %3").arg(k).arg(v.line.x1()).arg(column)));
        QCOMPARE_EQ(v.line.y1(), 600.0);
        QCOMPARE_EQ(v.line.y2(), 0.0);
        QCOMPARE(v.pen.color(), lineColour);
        QCOMPARE(v.pen.width(), 1);
        const auto& h = r.minorHorizontal[k];
        const int row = 660 - 6 * k;
        QVERIFY2(h.line.y1() == row && h.line.y2() == row,
                 qPrintable(QStringLiteral("line %1 at row %2 instead of %3").arg(k).arg(h.line.y1()).arg(row)));
        QCOMPARE_EQ(h.line.x1(), 0.0);
        QCOMPARE_EQ(h.line.x2(), 600.0);
        QCOMPARE(h.pen.color(), lineColour);
    }

    // Ten labels along the top (the "10" would begin beyond the right
    // edge), then nine up the left edge: the "-10" would hang below the
    // bottom, the "10" would sit on the "-10" of the top.
    const QStringList values = {"-10", "-8", "-6", "-4", "-2", "0", "2", "4", "6", "8", "10"};
    QCOMPARE(r.texts.size(), 19);
    QCOMPARE(textsOf(r.texts.mid(0, 10)), values.mid(0, 10));
    QCOMPARE(textsOf(r.texts.mid(10, 9)), values.mid(1, 9));
    for (int i = 0; i < 10; ++i) {
        const auto& top = r.texts[i];
        QCOMPARE_EQ(top.at.x(), 60.0 * i + 5);
        // Centred in the box from y = -2 to 18: the baseline is inside it.
        QVERIFY2(top.at.y() > -2 && top.at.y() < 18, qPrintable(QString::number(top.at.y())));
        QCOMPARE(top.pen.color(), QColor(92, 92, 92));
    }
    for (int i = 1; i < 10; ++i) {
        const auto& side = r.texts[9 + i];
        QCOMPARE_EQ(side.at.x(), 5.0);
        QCOMPARE(side.pen.color(), QColor(92, 92, 92));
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
        QCOMPARE(image.pixel(x + 33, 60 * i - 3), white); // between minor lines both ways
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

void GridTest::labels_data()
{
    QTest::addColumn<double>("x0");
    QTest::addColumn<double>("x1");
    QTest::addColumn<double>("y0");
    QTest::addColumn<double>("y1");
    QTest::addColumn<QStringList>("xLabels");
    QTest::addColumn<QStringList>("yLabels");

    // Six significant digits, whatever the magnitude. "1.00001e+06" is
    // wider than the 60 pixels between lines of 2, so the labels go to
    // every other line; the label of 1e6 + 20 would begin at the right edge.
    // Six-digit integers show every digit; the lowest hangs below the
    // bottom, the highest would run into the top's first label.
    QTest::newRow("a million; six-digit integers")
        << 1e6 << 1e6 + 20 << 123456.0 << 123476.0
        << QStringList{"1e+06", "1e+06", "1.00001e+06", "1.00001e+06", "1.00002e+06"}
        << QStringList{"123458", "123460", "123462", "123464", "123466", "123468", "123470", "123472", "123474"};
    // The running sum of 0.05s from 12345.6 drifts below the decimal values:
    // 12345.75 shows as 12345.7. Seven-digit integers lose the last digit.
    QTest::newRow("12345.6 to 12346; seven-digit integers")
        << 12345.6 << 12346.0 << 1234560.0 << 1234580.0
        << QStringList{"12345.6", "12345.6", "12345.7", "12345.7", "12345.8", "12345.8", "12345.9", "12345.9"}
        << QStringList{"1.23456e+06", "1.23456e+06", "1.23457e+06", "1.23457e+06", "1.23457e+06",
                       "1.23457e+06", "1.23457e+06", "1.23458e+06", "1.23458e+06"};
    // From -1 by steps of 0.2 the sixth value is the residue of five
    // additions, not a clean 0, and its text is wider than the lines are
    // apart: labels on every other line, the multiples of 0.4. A range
    // starting between ticks keeps every label.
    QTest::newRow("residue near zero; 0.3 to 2.7")
        << -1.0 << 1.0 << 0.3 << 2.7 << QStringList{"-0.8", "-0.4", "-5.55112e-17", "0.4", "0.8"}
        << QStringList{"0.4", "0.6", "0.8", "1", "1.2", "1.4", "1.6", "1.8", "2", "2.2", "2.4", "2.6"};
    // Lines of 2 forty pixels apart hold three-digit labels, not five-digit
    // ones, which would run together ("900069000890010..."): those go to
    // every other line.
    QTest::newRow("five digits 40 pixels apart")
        << 90000.0 << 90029.9 << 0.0 << 100.0
        << QStringList{"90000", "90004", "90008", "90012", "90016", "90020", "90024"}
        << QStringList{"20", "40", "60", "80"};
    // A left label at the very top reads as one of the top's values ("12
    // 7860" in the energy coverage), however far from them: left out.
    QTest::newRow("top band is the top's")
        << 7851.0 << 8011.0 << 0.0 << 12.05
        << QStringList{"7860", "7880", "7900", "7920", "7940", "7960", "7980", "8000"}
        << QStringList{"2", "4", "6", "8", "10"};
    QTest::newRow("three digits 40 pixels apart")
        << 900.0 << 929.9 << 0.0 << 100.0 << QStringList{"900", "902", "904", "906", "908", "910", "912", "914",
                                                         "916", "918", "920", "922", "924", "926", "928"}
        << QStringList{"20", "40", "60", "80"};
}

void GridTest::labels()
{
    QFETCH(double, x0);
    QFETCH(double, x1);
    QFETCH(double, y0);
    QFETCH(double, y1);
    QFETCH(QStringList, xLabels);
    QFETCH(QStringList, yLabels);

    const GridRecording r = recordGrid(QSize(600, 600), x0, x1, y0, y1);
    QCOMPARE(r.texts.size(), xLabels.size() + yLabels.size());
    QCOMPARE(textsOf(r.texts.mid(0, xLabels.size())), xLabels);
    QCOMPARE(textsOf(r.texts.mid(xLabels.size())), yLabels);
    // Each label starts 5 pixels right of a major line along the top, and
    // hangs below one at the left edge.
    for (qsizetype i = 0; i < xLabels.size(); ++i) {
        const double at = r.texts[i].at.x() - 5;
        QVERIFY2(std::any_of(r.majorVertical.begin(), r.majorVertical.end(),
                             [&](const auto& l) { return l.line.x1() == at; }),
                 qPrintable(r.texts[i].text));
    }
    for (qsizetype i = 0; i < yLabels.size(); ++i) {
        const auto& side = r.texts[xLabels.size() + i];
        QCOMPARE_EQ(side.at.x(), 5.0);
        QVERIFY2(
            std::any_of(r.majorHorizontal.begin(), r.majorHorizontal.end(),
                        [&](const auto& l) { return side.at.y() > l.line.y1() && side.at.y() < l.line.y1() + 20; }),
            qPrintable(side.text));
    }
}

void GridTest::labelsKeepApart_data()
{
    QTest::addColumn<QSize>("canvas");
    QTest::addColumn<QRectF>("view");

    // Views of the plot windows at their first sizes, and smaller canvases
    // with wide texts, where labels on every line would collide.
    QTest::newRow("focus, 400 x 400") << QSize(400, 400) << QRectF(905.3, -3.1, 12.4, 12.4);
    QTest::newRow("coverage, 600 x 400") << QSize(600, 400) << QRectF(7845, -0.5, 170, 12.7);
    QTest::newRow("graph, 900 x 600") << QSize(900, 600) << QRectF(-1200, -800, 2400, 1600);
    QTest::newRow("residues, 320 x 240") << QSize(320, 240) << QRectF(-1, -1, 2, 2);
    QTest::newRow("a million, 320 x 240") << QSize(320, 240) << QRectF(1e6, 1e6, 23, 17);
    QTest::newRow("tiny canvas") << QSize(60, 40) << QRectF(123456, 0, 19, 7);
}

void GridTest::labelsKeepApart()
{
    REQUIRE_TEST_FONT();
    QFETCH(QSize, canvas);
    QFETCH(QRectF, view);

    const QList<Grid::Label> labels = labelsOf(canvas, view.left(), view.right(), view.top(), view.bottom());
    const GridRecording r = recordGrid(canvas, view.left(), view.right(), view.top(), view.bottom());
    // What the grid reports is what it draws.
    QStringList reported;
    for (const Grid::Label& l : labels)
        reported << l.text;
    QCOMPARE(textsOf(r.texts), reported);
    QVERIFY(!labels.isEmpty());

    const QRectF area(QPointF(0, 0), canvas);
    for (qsizetype i = 0; i < labels.size(); ++i) {
        const QRectF& a = labels[i].patch;
        QVERIFY2(area.contains(a), qPrintable(labels[i].text));
        for (qsizetype j = i + 1; j < labels.size(); ++j) {
            // Apart by the gap, not only not touching.
            const QRectF grown =
                a.adjusted(-Grid::kLabelGap + 1, -Grid::kLabelGap + 1, Grid::kLabelGap - 1, Grid::kLabelGap - 1);
            QVERIFY2(!grown.intersects(labels[j].patch),
                     qPrintable(QStringLiteral("%1 and %2").arg(labels[i].text, labels[j].text)));
        }
    }
}

void GridTest::labelsLieOnWhitePatches()
{
    // Over a dark scene each label keeps a white patch about its text.
    REQUIRE_TEST_FONT();
    QImage image(600, 600, QImage::Format_RGB32);
    image.fill(QColor(0, 0, 128));
    ChCoord cc;
    cc.setPixelRect(0, 600, 600, 0);
    cc.setRealRect(-10, -10, 10, 10);
    DrawText textDrawer;
    {
        QPainter painter(&image);
        Grid::draw(&painter, &cc, textDrawer);
    }
    const QList<Grid::Label> labels = Grid::labels(cc, QFontMetricsF(QFont(), &image));
    QCOMPARE(labels.size(), 19);
    const QRgb white = qRgb(255, 255, 255);
    for (const Grid::Label& l : labels) {
        const QRect patch = l.patch.toRect();
        QCOMPARE(image.pixel(patch.topLeft()), white);
        QCOMPARE(image.pixel(patch.bottomRight() - QPoint(1, 1)), white);
        // Dark ink in the middle, and no white beyond the patch.
        bool ink = false;
        for (int x = patch.left(); x < patch.right(); ++x)
            ink = ink || qGray(image.pixel(x, patch.center().y())) < 160;
        QVERIFY2(ink, qPrintable(l.text));
        QVERIFY(image.pixel(patch.right() + 1, patch.center().y()) != white);
    }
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
    // Ten labels along the top when the x axis has a grid; the left edge
    // loses its top label to the top's first, so nine there, ten alone.
    QCOMPARE(r.texts.size(), (xDrawn ? 10 : 0) + (yDrawn ? (xDrawn ? 9 : 10) : 0));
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

KIRONDEL_PAINT_TEST_MAIN(GridTest)
#include "tst_grid.moc"
