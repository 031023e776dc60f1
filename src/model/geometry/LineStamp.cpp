#include "model/geometry/LineStamp.h"

#include <QMutex>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <memory>

#include "model/geometry/DrawingRecord.h"
#include "model/plot/PixelClamp.h"

namespace {

thread_local qint64 visitedPixels = 0;

// Beyond this, coordinates are not drawn at all: far past any canvas.
constexpr double kFar = 1e9;
// Wider pens are left to the toolkit.
constexpr double kWidest = 16;
// The dash patterns kept at most; pens of others are left to the toolkit.
constexpr size_t kMostPatterns = 256;

bool near(double v)
{
    return std::isfinite(v) && std::fabs(v) < kFar;
}

// The pixel coordinate v falls in, for |v| < kFar.
qint64 lower(double v)
{
    return static_cast<qint64>(PixelClamp::pixelOf(v));
}

// A line's coordinates along its major axis (the one it runs along more)
// and across it: the area's bounds, the anchor's and the ends'.
struct Axes {
    Axes(bool xMajor, const QRect& area, const QPointF& anchor, const QPointF& a, const QPointF& b)
        : xMajor(xMajor), majorLo(xMajor ? area.left() : area.top()), majorHi(xMajor ? area.right() : area.bottom()),
          minorLo(xMajor ? area.top() : area.left()), minorHi(xMajor ? area.bottom() : area.right()),
          am(xMajor ? anchor.x() : anchor.y()), an(xMajor ? anchor.y() : anchor.x()), ma(xMajor ? a.x() : a.y()),
          mb(xMajor ? b.x() : b.y())
    { }
    bool xMajor;
    int majorLo, majorHi, minorLo, minorHi;
    double am, an, ma, mb;
};

}

LineStamp::LineStamp(QPainter* p) : LineStamp(p, p->pen()) {}

LineStamp::LineStamp(QPainter* p, const QPen& pen)
{
    width = pen.widthF() > 1 ? pen.widthF() : 1;
    if (!(width <= kWidest) || pen.brush().style() != Qt::SolidPattern || pen.color().alpha() != 255
        || p->compositionMode() != QPainter::CompositionMode_SourceOver || p->opacity() != 1.0
        || p->testRenderHint(QPainter::Antialiasing))
        return;
    if (pen.style() == Qt::NoPen)
        return;
    if (pen.style() != Qt::SolidLine) {
        // A dash pattern of whole pen widths, started at its beginning.
        if (pen.dashOffset() != 0 || (width > 1 && width != std::floor(width)))
            return;
        dashes = DashTable::of(pen.dashPattern());
        if (!dashes)
            return;
    }
    const std::optional<PainterImage> image = PainterImage::of(p);
    if (!image || !image->areaKnown)
        return;
    target = *image;
    pixel = pen.color().rgb() | 0xff000000u;
}

LineStamp::LineStamp(const PainterImage& target, const Ink& ink)
    : target(target), width(ink.width), pixel(ink.pixel), dashes(ink.dashes)
{ }

std::unique_ptr<const LineStamp::DashTable> LineStamp::DashTable::built(const QList<qreal>& pattern)
{
    if (pattern.isEmpty() || pattern.size() % 2 != 0)
        return nullptr;
    auto table = std::make_unique<DashTable>();
    for (qsizetype k = 0; k < pattern.size(); ++k) {
        const qreal length = pattern[k];
        if (!(length >= 1 && length <= 64) || length != std::floor(length))
            return nullptr;
        table->drawn.insert(table->drawn.end(), static_cast<size_t>(length), k % 2 == 0 ? 1 : 0);
    }
    table->sameFrom.assign(table->drawn.size(), 1);
    for (size_t k = table->drawn.size() - 1; k-- > 0;) {
        if (table->drawn[k] == table->drawn[k + 1])
            table->sameFrom[k] = table->sameFrom[k + 1] + 1;
    }
    return table;
}

const LineStamp::DashTable* LineStamp::DashTable::of(const QList<qreal>& pattern)
{
    // The few patterns of a paint, looked up on each thread without a lock
    // for each of thousands of lines; the tables themselves are shared.
    thread_local std::vector<std::pair<QList<qreal>, const DashTable*>> seen;
    for (const auto& entry : seen) {
        if (entry.first == pattern)
            return entry.second;
    }
    static QMutex mutex;
    static std::vector<std::pair<QList<qreal>, std::unique_ptr<const DashTable>>> made;
    const DashTable* found = nullptr;
    {
        const QMutexLocker lock(&mutex);
        const auto known = std::find_if(made.begin(), made.end(), [&](const auto& e) { return e.first == pattern; });
        if (known != made.end()) {
            found = known->second.get();
        } else if (made.size() < kMostPatterns) {
            made.emplace_back(pattern, built(pattern));
            found = made.back().second.get();
        }
    }
    if (seen.size() >= 16)
        seen.erase(seen.begin());
    seen.emplace_back(pattern, found);
    return found;
}

qint64 LineStamp::visited()
{
    return visitedPixels;
}

void LineStamp::countVisited(qint64 pixels)
{
    visitedPixels += pixels;
}

void LineStamp::draw(const QPointF& anchor, const QPointF& direction, const QPointF& a, const QPointF& b,
                     const QLineF* drawnNext)
{
    if (!target || target->area.isEmpty())
        return;
    if (DrawingRecord* record = DrawingRecord::active()) {
        record->addLine(ink(), anchor, direction, a, b, drawnNext);
        return;
    }
    if (width > 1) {
        drawWide(anchor, direction, a, b);
        return;
    }
    const double dx = direction.x(), dy = direction.y();
    if (!near(anchor.x()) || !near(anchor.y()) || !near(a.x()) || !near(a.y()) || !near(b.x()) || !near(b.y())
        || !std::isfinite(dx) || !std::isfinite(dy))
        return;
    const Axes axes(std::fabs(dx) >= std::fabs(dy), target->area, anchor, a, b);
    const bool xMajor = axes.xMajor;
    const int majorLo = axes.majorLo, majorHi = axes.majorHi, minorLo = axes.minorLo, minorHi = axes.minorHi;
    const double am = axes.am, an = axes.an, ma = axes.ma, mb = axes.mb;
    const qint64 from = std::max<qint64>(lower(std::min(ma, mb)), majorLo);
    const qint64 to = std::min<qint64>(lower(std::max(ma, mb)), majorHi);
    if (from > to)
        return;
    // A line of no direction is the pixel of its anchor.
    const double slope = dx == 0 && dy == 0 ? 0 : xMajor ? dy / dx : dx / dy;
    // The minor coordinate, less minorLo, at major coordinate m + 0.5 where
    // the line climbs along the minor axis, at m where it falls.
    const double start = an + ((slope > 0 ? 0.5 : 0) - am) * slope - minorLo + PixelClamp::kEdgeSnap;
    const double span = static_cast<double>(minorHi) - minorLo + 1;
    // Pixel (m, n) of an x-major line lies n rows below the first; of a
    // y-major one n pixels along row m.
    const qsizetype majorStep = xMajor ? 1 : target->stride / 4;
    const qsizetype minorStep = xMajor ? target->stride / 4 : 1;
    auto* const pixels = reinterpret_cast<quint32*>(target->bits);
    const qsizetype origin =
        static_cast<qsizetype>(target->offset.y()) * (target->stride / 4) + target->offset.x() + minorLo * minorStep;
    // Only where the line crosses the area's minor range (a pan draws thin
    // strips): with a pixel to spare, the test below decides.
    qint64 first = from, last = to;
    if (slope != 0) {
        const double m0 = -start / slope, m1 = (span - start) / slope;
        const double lo = std::min(m0, m1) - 1, hi = std::max(m0, m1) + 1;
        if (!(hi >= static_cast<double>(from)) || !(lo <= static_cast<double>(to)))
            return;
        first = std::max<qint64>(from, static_cast<qint64>(std::max(lo, static_cast<double>(from))));
        last = std::min<qint64>(to, static_cast<qint64>(std::min(hi, static_cast<double>(to))));
    } else if (!(start >= 0 && start < span)) {
        return;
    }
    // The pixels of major coordinates m0 to m1.
    const quint32 colour = pixel;
    const auto plot = [=](qint64 m0, qint64 m1) {
        visitedPixels += std::max<qint64>(0, m1 - m0 + 1);
        for (qint64 m = m0; m <= m1; ++m) {
            const double v = start + static_cast<double>(m) * slope;
            if (v >= 0 && v < span)
                pixels[origin + m * majorStep + static_cast<qsizetype>(v) * minorStep] = colour;
        }
    };
    const qint64 period = dashes ? static_cast<qint64>(dashes->drawn.size()) : 0;
    // The pixels from m0 to m1, dash by dash: the gaps cost nothing.
    const auto plotDashed = [&](qint64 m0, qint64 m1) {
        if (period == 0) {
            plot(m0, m1);
            return;
        }
        qint64 phase = ((m0 - lower(am)) % period + period) % period;
        for (qint64 m = m0; m <= m1;) {
            const size_t at = static_cast<size_t>(phase);
            const qint64 run = std::min<qint64>(dashes->sameFrom[at], m1 - m + 1);
            if (dashes->drawn[at])
                plot(m, m + run - 1);
            m += run;
            phase += run;
            if (phase == period)
                phase = 0;
        }
    };
    // The major coordinates that the next line draws on every pixel of this
    // one are left to it: the same carrier gives the same pixel there.
    if (drawnNext && near(drawnNext->x1()) && near(drawnNext->y1()) && near(drawnNext->x2()) && near(drawnNext->y2())) {
        const double na = xMajor ? drawnNext->x1() : drawnNext->y1();
        const double nb = xMajor ? drawnNext->x2() : drawnNext->y2();
        const qint64 skipFrom = std::max<qint64>(lower(std::min(na, nb)), majorLo);
        const qint64 skipTo = std::min<qint64>(lower(std::max(na, nb)), majorHi);
        if (skipFrom <= skipTo) {
            plotDashed(first, std::min(last, skipFrom - 1));
            plotDashed(std::max(first, skipTo + 1), last);
            return;
        }
    }
    plotDashed(first, last);
}

void LineStamp::drawWide(const QPointF& anchor, const QPointF& direction, const QPointF& a, const QPointF& b)
{
    const double dx = direction.x(), dy = direction.y();
    const double length = std::hypot(dx, dy);
    if (!near(anchor.x()) || !near(anchor.y()) || !near(a.x()) || !near(a.y()) || !near(b.x()) || !near(b.y())
        || !(length > 0) || !std::isfinite(length))
        return;
    const Axes axes(std::fabs(dx) >= std::fabs(dy), target->area, anchor, a, b);
    const bool xMajor = axes.xMajor;
    const int majorLo = axes.majorLo, majorHi = axes.majorHi, minorLo = axes.minorLo, minorHi = axes.minorHi;
    const double am = axes.am, an = axes.an, ma = axes.ma, mb = axes.mb;
    const double slope = xMajor ? dy / dx : dx / dy;
    // As the toolkit's aliased strokes do, pixel (i, j) stands for the point
    // (i, j) of the line's coordinates. Along the major axis the band covers
    // the pixels within half a width (the square caps) beyond the ends;
    // across it, those within half a width of the line, square to it.
    const double cosine = std::fabs(xMajor ? dx : dy) / length;
    const double half = width / 2;
    const double across = half / cosine;
    const qint64 from = std::max<qint64>(-lower(half * cosine - std::min(ma, mb)), majorLo);
    const qint64 to = std::min<qint64>(lower(std::max(ma, mb) + half * cosine), majorHi);
    // Dashes of whole pen widths along the line, as the major axis sees them.
    const double dash = width * cosine;
    const qint64 period = dashes ? static_cast<qint64>(dashes->drawn.size()) : 0;
    const qsizetype rowStep = target->stride / 4;
    auto* const pixels = reinterpret_cast<quint32*>(target->bits);
    const qsizetype origin = static_cast<qsizetype>(target->offset.y()) * rowStep + target->offset.x();
    for (qint64 m = from; m <= to; ++m) {
        const double centre = static_cast<double>(m);
        if (period > 0) {
            const double units = std::floor((centre - am) / dash + PixelClamp::kEdgeSnap);
            const qint64 phase = (static_cast<qint64>(std::fmod(units, static_cast<double>(period))) + period) % period;
            if (!dashes->drawn[static_cast<size_t>(phase)])
                continue;
        }
        // The minor pixels n in [c - across, c + across).
        const double c = an + (centre - am) * slope;
        const double lo = std::max<double>(std::ceil(c - across - PixelClamp::kEdgeSnap), minorLo);
        const double hi = std::min<double>(std::ceil(c + across - PixelClamp::kEdgeSnap) - 1, minorHi);
        for (double n = lo; n <= hi; ++n) {
            const qsizetype i = xMajor ? static_cast<qsizetype>(m) : static_cast<qsizetype>(n);
            const qsizetype j = xMajor ? static_cast<qsizetype>(n) : static_cast<qsizetype>(m);
            pixels[origin + j * rowStep + i] = pixel;
        }
    }
}
