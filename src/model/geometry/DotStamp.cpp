/*
 * Turns a dot into one run of pixels per row, then writes the runs into the image, sets them in a
 * mask, or both. When a mask is kept, fill() first asks painted() whether the pixels the dot may
 * touch are already set, and passes over the dot if so. The marks can be taken out and painted
 * later by another stamp through fillMarked().
 */
#include "model/geometry/DotStamp.h"

#include <QPainter>

#include "model/geometry/DotPixels.h"

DotStamp::DotStamp(QPainter* p, const QColor& colour)
{
    if (colour.alpha() != 255 || p->compositionMode() != QPainter::CompositionMode_SourceOver || p->opacity() != 1.0)
        return;
    // A clip of more than one rectangle is left to the toolkit.
    const std::optional<PainterImage> image = PainterImage::of(p);
    if (!image || !image->areaKnown)
        return;
    target = *image;
    bounds = image->area;
    active = true;
    pixel = colour.rgb() | 0xff000000u;
}

DotStamp::DotStamp(const QRect& area) : active(true), bounds(area)
{
    mask.emplace(area);
}

DotStamp::~DotStamp() = default;

void DotStamp::skipPainted()
{
    // Dots painted before this call are not in the new mask; a repeated call keeps the marks
    // already made.
    if (active && !mask)
        mask.emplace(bounds);
}

bool DotStamp::painted(const DotPixels::Ellipse& e)
{
    if (!DotPixels::Footprints::fits(e.rx, e.ry))
        return false;
    // Footprints hold for one dot size, so a new size rebuilds them and clears the remembered
    // squares, whose keys tell only the position.
    if (!footprints || !footprints->sizeOf(e.rx, e.ry)) {
        footprints = std::make_unique<DotPixels::Footprints>(e.rx, e.ry);
        coveredSquares.assign(kCoveredSlots, 0);
    }
    const QRect& area = bounds;
    const int ci = DotPixels::floorToInt(e.cx), cj = DotPixels::floorToInt(e.cy);
    // A centre at x = 10.3 gives ci = 10 and a = 9, since 0.3 * 32 = 9.6 is cut to 9.
    const int a = DotPixels::Footprints::cellOf(e.cx - ci), b = DotPixels::Footprints::cellOf(e.cy - cj);
    // Crossings that pile up fall into the same small square again and
    // again; the mask only grows, so a square once covered stays covered.
    // Its key is never 0: |ci|, |cj| < 2^20 for a near dot.
    const quint64 key =
        (quint64(ci + (1 << 20)) << 31) | (quint64(cj + (1 << 20)) << 10) | (quint64(a) << 5) | quint64(b);
    // The product's top 12 bits choose one of the 4096 slots. Squares that share a slot replace
    // each other, which costs only a new look at the mask, as the whole key is compared.
    quint64& slot = coveredSquares[static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 52) & (kCoveredSlots - 1)];
    if (slot == key) {
        ++done.remembered;
        return true;
    }
    const signed char* spans = footprints->spansOf(a, b);
    const int top = cj + footprints->top();
    // Only rows inside the area matter, since nothing is painted beyond it; if none remain, the
    // loop is passed over and the dot counts as painted.
    const int k0 = std::max(footprints->firstRow(a, b), area.top() - top);
    const int k1 = std::min(footprints->lastRow(a, b), area.bottom() - top);
    for (int k = k0; k <= k1; ++k) {
        const int i0 = std::max(area.left(), ci + spans[2 * k]);
        const int i1 = std::min(area.right(), ci + spans[2 * k + 1]);
        if (!mask->allSet(top + k, i0, i1))
            return false;
    }
    slot = key;
    return true;
}

void DotStamp::fill(const QRectF& dot)
{
    if (!active || !DotPixels::near(dot))
        return;
    // A dot wholly beside the area paints nothing there (a pan draws thin
    // strips of the canvas).
    const QRect& area = bounds;
    // Pixel n spans n to n + 1, so an area whose last column is 99 reaches to 100.
    if (dot.right() < area.left() || dot.left() > area.right() + 1 || dot.bottom() < area.top()
        || dot.top() > area.bottom() + 1)
        return;
    const DotPixels::Ellipse e(dot, 0);
    if (e.empty() || area.isEmpty())
        return;
    if (mask && painted(e)) {
        ++done.skipped;
        return;
    }
    const int j1 = e.lastRow(area);
    for (int j = e.firstRow(area); j <= j1; ++j) {
        int i0 = 0, i1 = -1;
        if (!e.span(j, area, i0, i1) || i0 > i1)
            continue;
        if (target) {
            quint32* run = target->pixelAt(i0, j);
            for (int i = 0; i <= i1 - i0; ++i)
                run[i] = pixel;
        }
        if (mask)
            mask->set(j, i0, i1);
    }
    ++done.stamped;
}

PixelMask DotStamp::takeMarks()
{
    PixelMask marks = mask ? std::move(*mask) : PixelMask(QRect());
    // Moving out leaves the optional engaged, so this reset is what makes marks() return null and
    // stops fill() from asking painted().
    mask.reset();
    return marks;
}

void DotStamp::fillMarked(const PixelMask& marks)
{
    if (!target)
        return;
    const QRect rows = bounds.intersected(marks.area());
    for (int j = rows.top(); j <= rows.bottom(); ++j) {
        marks.forEachRun(j, rows.left(), rows.right(), [j, this](int i0, int i1) {
            quint32* run = target->pixelAt(i0, j);
            for (int i = 0; i <= i1 - i0; ++i)
                run[i] = pixel;
        });
    }
}
