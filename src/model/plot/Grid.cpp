#include "model/plot/Grid.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPen>
#include <QRectF>
#include <QString>

#include <cmath>
#include <limits>

#include "model/plot/ChCoord.h"
#include "model/plot/DrawText.h"
#include "model/plot/PixelClamp.h"

namespace {

const QColor kLineColour(239, 239, 239);
const QColor kLabelColour(92, 92, 92);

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

void Grid::drawLines(QPainter* p, ChCoord* cc)
{
    const double left = cc->pixX0;
    const double right = cc->pixX1;
    const double bottom = cc->pixY0;
    const double top = cc->pixY1;

    // A line lies on the pixel its value falls in: a pan by whole pixels
    // moves it by as many, also across the canvas's left and top edges.
    auto verticalLine = [&](double x) {
        const double px = PixelClamp::pixelOf(cc->toPixelX(x));
        if (const auto l = PixelClamp::line(px, bottom, px, top))
            p->drawLine(*l);
    };
    auto horizontalLine = [&](double y) {
        const double py = PixelClamp::pixelOf(cc->toPixelY(y));
        if (const auto l = PixelClamp::line(left, py, right, py))
            p->drawLine(*l);
    };

    QPen pen(kLineColour);
    pen.setWidth(2);
    p->setPen(pen);

    double step = 0, first = 0, last = 0;
    tickRange(cc->realX0, cc->realX1, step, first, last);
    walk(first, last, step, kMaxMajorLines, verticalLine);
    pen.setWidth(1);
    p->setPen(pen);
    // One major interval beyond each end, so the minor lines reach the edges.
    walk(first - step, last + step, step * 0.1, kMaxMinorLines, verticalLine);

    tickRange(cc->realY0, cc->realY1, step, first, last);
    pen.setColor(kLineColour);
    pen.setWidth(2);
    p->setPen(pen);
    walk(first, last, step, kMaxMajorLines, horizontalLine);
    pen.setWidth(1);
    p->setPen(pen);
    walk(first - step, last + step, step * 0.1, kMaxMinorLines, horizontalLine);
}

void Grid::drawLabels(QPainter* p, ChCoord* cc, const DrawText& textDrawer)
{
    const double left = cc->pixX0;
    const double top = cc->pixY1;
    double step = 0, first = 0, last = 0;
    p->setPen(kLabelColour);
    const QFont font;
    const auto topPixel = PixelClamp::toPixel(top);
    const auto leftPixel = PixelClamp::toPixel(left);

    tickRange(cc->realX0, cc->realX1, step, first, last);
    if (topPixel) {
        walk(first, last, step, kMaxMajorLines, [&](double x) {
            const auto px = PixelClamp::toPixel(PixelClamp::pixelOf(cc->toPixelX(x)));
            if (!px)
                return;
            QRectF box(*px + 5, *topPixel - 2, 100, 20);
            textDrawer.drawInRect(p, box, font, Qt::AlignLeft | Qt::AlignVCenter, 0, QString::number(x, 'g', 6),
                                  10);
        });
    }

    tickRange(cc->realY0, cc->realY1, step, first, last);
    if (leftPixel) {
        walk(first, last, step, kMaxMajorLines, [&](double y) {
            const auto py = PixelClamp::toPixel(PixelClamp::pixelOf(cc->toPixelY(y)));
            if (!py)
                return;
            QRectF box(*leftPixel + 5, *py, 100, 20);
            textDrawer.drawInRect(p, box, font, Qt::AlignLeft | Qt::AlignTop, 0, QString::number(y, 'g', 6), 10);
        });
    }
}
