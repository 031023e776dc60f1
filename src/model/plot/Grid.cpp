#include "model/plot/Grid.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPen>
#include <QRectF>
#include <QString>

#include <QFontMetricsF>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "model/plot/ChCoord.h"
#include "model/plot/DrawText.h"
#include "model/plot/PixelClamp.h"

namespace {

const QColor kLineColour(239, 239, 239);
const QColor kLabelColour(92, 92, 92);
// Plain white under each label: over a dense scene any colour showing
// through would blur the glyphs.
const QColor kPatchColour(255, 255, 255);
constexpr int kTopFlags = Qt::AlignLeft | Qt::AlignVCenter;
constexpr int kSideFlags = Qt::AlignLeft | Qt::AlignTop;
// The box a label's text is drawn in, and the patch's margin beside it.
constexpr double kBoxWidth = 100;
constexpr double kBoxHeight = 20;
constexpr double kPatchMargin = 2;

// Calls visit(v) for v = start, start + increment, ... while v <= end. The
// value is advanced by addition, so labels show the running sum. The walk
// also ends when an addition no longer moves the value, and after maxCount
// values. An end that overflowed to infinity still ends by the count.
template <typename Visit>
void walk(double start, double end, double increment, int maxCount, Visit visit)
{
    if (!std::isfinite(start) || !std::isfinite(increment) || !(increment > 0))
        return;
    double v = start;
    for (int count = 0; count < maxCount && v <= end; ++count) {
        visit(v);
        const double next = v + increment;
        if (!(next > v))
            break;
        v = next;
    }
}

}

void Grid::tickRange(double lo, double hi, double& step, double& first, double& last)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    step = first = last = nan;

    const double span = hi - lo;
    if (!std::isfinite(span) || !(span > 0))
        return;
    const double unit = std::pow(10.0, std::floor(std::log10(span)));
    if (!std::isfinite(unit) || !(unit > 0))
        return;
    // span / unit lies in [1, 10) up to rounding; anything else takes the
    // default factor, as 1 and 2 do.
    const double ratio = span / unit;
    const int n = ratio >= 0 && ratio < 100 ? static_cast<int>(ratio) : 0;
    double factor = 0.2;
    switch (n) {
    case 3:
    case 4:
        factor = 0.5;
        break;
    case 5:
    case 6:
    case 7:
        factor = 1.0;
        break;
    case 8:
    case 9:
        factor = 2.0;
        break;
    default:
        break;
    }
    const double s = unit * factor;
    if (!std::isfinite(s) || !(s > 0))
        return; // a subnormal unit times 0.2 can vanish
    step = s;

    first = std::floor(lo / step) * step;
    if (lo > first)
        first = first + step;
    last = std::ceil(hi / step) * step;
    if (last > hi)
        last = last - step;
}

void Grid::draw(QPainter* p, ChCoord* cc, const DrawText& textDrawer)
{
    drawLines(p, cc);
    drawLabels(p, cc, textDrawer);
}

QPen Grid::linePen(int width)
{
    QPen pen(kLineColour);
    pen.setWidth(width);
    return pen;
}

std::vector<Grid::Line> Grid::lines(const ChCoord* cc)
{
    const double left = cc->pixX0;
    const double right = cc->pixX1;
    const double bottom = cc->pixY0;
    const double top = cc->pixY1;

    std::vector<Line> out;
    int width = 2;
    // A line lies on the pixel its value falls in: a pan by whole pixels
    // moves it by as many, also across the canvas's left and top edges.
    auto verticalLine = [&](double x) {
        const double px = PixelClamp::pixelOf(cc->toPixelX(x));
        if (const auto l = PixelClamp::line(px, bottom, px, top))
            out.push_back({*l, width});
    };
    auto horizontalLine = [&](double y) {
        const double py = PixelClamp::pixelOf(cc->toPixelY(y));
        if (const auto l = PixelClamp::line(left, py, right, py))
            out.push_back({*l, width});
    };

    double step = 0, first = 0, last = 0;
    tickRange(cc->realX0, cc->realX1, step, first, last);
    walk(first, last, step, kMaxMajorLines, verticalLine);
    width = 1;
    // One major interval beyond each end, so the minor lines reach the edges.
    walk(first - step, last + step, step * 0.1, kMaxMinorLines, verticalLine);

    tickRange(cc->realY0, cc->realY1, step, first, last);
    width = 2;
    walk(first, last, step, kMaxMajorLines, horizontalLine);
    width = 1;
    walk(first - step, last + step, step * 0.1, kMaxMinorLines, horizontalLine);
    return out;
}

void Grid::drawLines(QPainter* p, ChCoord* cc)
{
    int width = 0;
    for (const Line& line : lines(cc)) {
        if (line.width != width) {
            width = line.width;
            p->setPen(linePen(width));
        }
        p->drawLine(line.pixels);
    }
    // The painter is left with the minor lines' pen, lines or none.
    p->setPen(linePen(1));
}

void Grid::drawLabels(QPainter* p, ChCoord* cc, const DrawText& textDrawer)
{
    const QFont font;
    const QList<Label> placed = labels(*cc, QFontMetricsF(font, p->device()));
    if (placed.isEmpty())
        return;
    p->setPen(kLabelColour);
    for (const Label& label : placed) {
        p->fillRect(label.patch, kPatchColour);
        QRectF box = label.box;
        textDrawer.drawInRect(p, box, font, label.flags, 0, label.text, 10);
    }
}

namespace {

// A major line that may carry a label: its value, its pixel column or row,
// and its number in steps from zero (a whole number).
struct Tick {
    double value;
    int pixel;
    double index;
};

std::vector<Tick> majorTicks(double lo, double hi, const std::function<double(double)>& toPixel)
{
    std::vector<Tick> ticks;
    double step = 0, first = 0, last = 0;
    Grid::tickRange(lo, hi, step, first, last);
    const double firstIndex = std::round(first / step);
    double i = 0;
    walk(first, last, step, Grid::kMaxMajorLines, [&](double v) {
        if (const auto px = PixelClamp::toPixel(PixelClamp::pixelOf(toPixel(v))))
            ticks.push_back({v, *px, firstIndex + i});
        i += 1;
    });
    return ticks;
}

// The multiples of a step of 1, 2 or 5 times a power of ten that labels may
// thin out to, closest first: again such steps, and every other line of 2s
// (labels every 4 read more easily than every 10 on a short axis).
const std::vector<int>& thinnings(double step)
{
    static const std::vector<int> ofOne{1, 2, 5, 10, 20}, ofTwo{1, 2, 5, 10, 25}, ofFive{1, 2, 4, 10, 20};
    const double mantissa = step / std::pow(10.0, std::floor(std::log10(step)));
    if (mantissa > 1.5 && mantissa < 3.5)
        return ofTwo;
    if (mantissa >= 3.5 && mantissa < 7.5)
        return ofFive;
    return ofOne;
}

// The patch under a text: its rectangle widened a little, out to whole pixels.
QRectF patchOf(const QRectF& text)
{
    return QRectF(QPointF(std::floor(text.left() - kPatchMargin), std::floor(text.top())),
                  QPointF(std::ceil(text.right() + kPatchMargin), std::ceil(text.bottom())));
}

// Labels on every k-th tick (counted from zero), those that pass keep; the
// first thinning whose neighbours all keep the gap (apart(a, b)).
template <typename Make, typename Keep, typename Apart>
QList<Grid::Label> thinned(const std::vector<Tick>& ticks, const std::vector<int>& ks, Make make, Keep keep,
                           Apart apart)
{
    QList<Grid::Label> out;
    for (const int k : ks) {
        out.clear();
        bool fits = true;
        for (const Tick& t : ticks) {
            if (std::fmod(t.index, k) != 0)
                continue;
            Grid::Label label = make(t);
            if (!keep(label))
                continue;
            if (!out.isEmpty() && !apart(out.last(), label)) {
                fits = false;
                break;
            }
            out.append(label);
        }
        if (fits)
            return out;
    }
    return out;
}

}

QList<Grid::Label> Grid::labels(const ChCoord& cc, const QFontMetricsF& metrics)
{
    QList<Label> out;
    const double right = std::max(cc.pixX0, cc.pixX1);
    const double bottom = std::max(cc.pixY0, cc.pixY1);
    const double height = metrics.height();
    QHash<QString, double> widths;
    const auto widthOf = [&](const QString& text) {
        auto it = widths.constFind(text);
        if (it == widths.constEnd())
            it = widths.insert(text, metrics.horizontalAdvance(text));
        return it.value();
    };
    const auto textOf = [](double v) { return QString::number(v, 'g', 6); };

    // Along the top, right of each line; a label that the right edge would
    // cut is left out.
    if (const auto top = PixelClamp::toPixel(cc.pixY1)) {
        const std::vector<Tick> ticks = majorTicks(cc.realX0, cc.realX1, [&](double x) { return cc.toPixelX(x); });
        double step = 0, first = 0, last = 0;
        tickRange(cc.realX0, cc.realX1, step, first, last);
        const auto make = [&](const Tick& t) {
            Label label;
            label.box = QRectF(t.pixel + 5, *top - 2, kBoxWidth, kBoxHeight);
            label.flags = kTopFlags;
            label.text = textOf(t.value);
            label.patch = patchOf(
                QRectF(label.box.left(), label.box.top() + (kBoxHeight - height) / 2, widthOf(label.text), height));
            return label;
        };
        const auto inside = [&](const Label& l) { return l.patch.right() <= right; };
        const auto apart = [](const Label& a, const Label& b) { return b.patch.left() - a.patch.right() >= kLabelGap; };
        if (!ticks.empty())
            out = thinned(ticks, thinnings(step), make, inside, apart);
    }
    // The band along the top that its labels take, and the gap below it.
    double topBand = -std::numeric_limits<double>::infinity();
    for (const Label& l : out)
        topBand = std::max(topBand, l.patch.bottom() + kLabelGap);

    // Down the left edge, below each line; a label that the bottom edge
    // would cut, or that would sit in the top's band (where it would read as
    // one of the top's values), is left out.
    if (const auto left = PixelClamp::toPixel(cc.pixX0)) {
        const std::vector<Tick> ticks = majorTicks(cc.realY0, cc.realY1, [&](double y) { return cc.toPixelY(y); });
        double step = 0, first = 0, last = 0;
        tickRange(cc.realY0, cc.realY1, step, first, last);
        const auto make = [&](const Tick& t) {
            Label label;
            label.box = QRectF(*left + 5, t.pixel, kBoxWidth, kBoxHeight);
            label.flags = kSideFlags;
            label.text = textOf(t.value);
            label.patch = patchOf(QRectF(label.box.topLeft(), QSizeF(widthOf(label.text), height)));
            return label;
        };
        const auto inside = [&](const Label& l) { return l.patch.bottom() <= bottom && l.patch.top() >= topBand; };
        // From the bottom up: the next label lies above the last.
        const auto apart = [](const Label& a, const Label& b) { return a.patch.top() - b.patch.bottom() >= kLabelGap; };
        if (!ticks.empty())
            out += thinned(ticks, thinnings(step), make, inside, apart);
    }
    return out;
}
