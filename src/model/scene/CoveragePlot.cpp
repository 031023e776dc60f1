#include "model/scene/CoveragePlot.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "model/plot/ChCoord.h"
#include "model/plot/PixelClamp.h"

namespace CoveragePlot {

QColor harmonicColour(const QColor& colour)
{
    // Half way to white: plainly the same hue, plainly not a crystal's own band.
    return QColor((colour.red() + 255) / 2, (colour.green() + 255) / 2, (colour.blue() + 255) / 2);
}

QColor tickColour()
{
    return QColor(40, 40, 40);
}

void Frame::add(const Bar& bar)
{
    if (bar.harmonic)
        return;
    bounds.widen(bar.lower, bar.row - 1);
    bounds.widen(bar.upper, bar.row + 1);
    bounds.widen(bar.energy, bar.row);
    rows = std::max(rows, bar.row);
}

QRectF Frame::fitted() const
{
    if (rows == 0)
        return QRectF(-10, -10, 20, 20);
    return bounds.fitted();
}

QRectF fitted(const QList<Bar>& bars)
{
    Frame frame;
    for (const Bar& bar : bars)
        frame.add(bar);
    return frame.fitted();
}

void draw(QPainter* p, const ChCoord* cc, const QList<Bar>& bars)
{
    p->save();
    p->setRenderHint(QPainter::Antialiasing, false);
    // The ticks first: where a band is narrower than its pixel the bar
    // covers the tick's middle, and the tick still shows above and below it.
    p->setPen(QPen(tickColour(), 1));
    for (const Bar& bar : bars) {
        if (bar.harmonic)
            continue;
        const auto x = PixelClamp::toPixel(std::floor(cc->toPixelX(bar.energy)));
        const auto y0 = PixelClamp::toPixel(std::floor(cc->toPixelY(bar.row + kTickHalfHeight)));
        const auto y1 = PixelClamp::toPixel(std::floor(cc->toPixelY(bar.row - kTickHalfHeight)));
        if (x && y0 && y1)
            p->drawLine(*x, *y0, *x, *y1);
    }
    p->setPen(Qt::NoPen);
    for (const Bar& bar : bars) {
        const auto x0 = PixelClamp::toPixel(std::floor(cc->toPixelX(bar.lower)));
        const auto x1 = PixelClamp::toPixel(std::floor(cc->toPixelX(bar.upper)));
        const auto yTop = PixelClamp::toPixel(std::floor(cc->toPixelY(bar.row + kBarHalfHeight)));
        const auto yBottom = PixelClamp::toPixel(std::floor(cc->toPixelY(bar.row - kBarHalfHeight)));
        if (!x0 || !x1 || !yTop || !yBottom)
            continue;
        // A band narrower than a pixel still shows as one pixel.
        const int left = std::min(*x0, *x1);
        const int width = std::max(1, std::abs(*x1 - *x0));
        const int top = std::min(*yTop, *yBottom);
        const int height = std::max(1, std::abs(*yBottom - *yTop));
        p->fillRect(QRect(left, top, width, height), bar.harmonic ? harmonicColour(bar.colour) : bar.colour);
    }
    p->restore();
}

}
