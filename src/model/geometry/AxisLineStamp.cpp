/*
 * Paints grid lines as pixel rectangles. The constructor settles once whether painter and pen
 * qualify and leaves the target empty if not; draw() then handles each line or returns false, so
 * that the caller can draw it otherwise.
 */
#include "model/geometry/AxisLineStamp.h"

#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cstdlib>

#include "model/geometry/LineStamp.h"

AxisLineStamp::AxisLineStamp(QPainter* p, const QPen& pen)
{
    if (pen.style() != Qt::SolidLine || pen.capStyle() != Qt::SquareCap
        || !(pen.widthF() == 1 || pen.widthF() == 2))
        return;
    // The painter and pen conditions of the one-pixel lines hold as well.
    if (!LineStamp(p, pen).usable())
        return;
    const std::optional<PainterImage> image = PainterImage::of(p);
    if (!image || !image->areaKnown)
        return;
    target = *image;
    width = pen.widthF() == 2 ? 2 : 1;
    pixel = pen.color().rgb() | 0xff000000u;
}

bool AxisLineStamp::draw(const QLine& line)
{
    // Far ends (beyond any canvas) are left to the toolkit, which clips them.
    constexpr int kFar = 1 << 28;
    // The limit also keeps the rectangle's int arithmetic below from overflowing.
    if (!target || line.p1() == line.p2() || std::abs(line.x1()) > kFar || std::abs(line.y1()) > kFar
        || std::abs(line.x2()) > kFar || std::abs(line.y2()) > kFar)
        return false;
    QRect pixels;
    if (line.x1() == line.x2()) {
        const int lo = std::min(line.y1(), line.y2()), hi = std::max(line.y1(), line.y2());
        // With width 2, a line from (5,2) to (5,6) fills columns 4 to 5 and rows 1 to 6.
        pixels = QRect(QPoint(line.x1() - (width - 1), lo - (width - 1)), QPoint(line.x1(), hi));
    } else if (line.y1() == line.y2()) {
        const int lo = std::min(line.x1(), line.x2()), hi = std::max(line.x1(), line.x2());
        pixels = QRect(QPoint(lo - (width - 1), line.y1() - (width - 1)), QPoint(hi, line.y1()));
    } else {
        return false;
    }
    // A line wholly outside leaves an empty rectangle: the loop does not run, yet the line counts
    // as drawn.
    pixels &= target->area;
    for (int j = pixels.top(); j <= pixels.bottom(); ++j)
        std::fill_n(target->pixelAt(pixels.left(), j), pixels.width(), pixel);
    return true;
}
