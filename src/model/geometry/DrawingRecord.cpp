/*
 * Stores lines and dots as ops, beside a parallel list of the rows each may touch, and later draws
 * them through LineStamp and DotStamp. A Recording makes its record the thread's current one,
 * which active() hands out and refuse() flags as incomplete. replay() does not look at that flag,
 * so a caller has to ask complete() itself.
 */
#include "model/geometry/DrawingRecord.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>

#include "model/geometry/DotStamp.h"
#include "model/geometry/PainterImage.h"

namespace {

// Each thread has its own pointer, so several can record at once, each into its own record.
thread_local DrawingRecord* current = nullptr;

// The rows from lo to hi widened by reach, as whole rows; all rows where
// the numbers are not finite.
void rowsOf(double lo, double hi, double reach, int& top, int& bottom)
{
    // Keeps the widened rows within an int; beyond it the full int range makes replay() try the op
    // in every band.
    constexpr double kLimit = 1e9;
    if (!(std::isfinite(lo) && std::isfinite(hi) && std::fabs(lo) < kLimit && std::fabs(hi) < kLimit)) {
        top = std::numeric_limits<int>::min();
        bottom = std::numeric_limits<int>::max();
        return;
    }
    top = static_cast<int>(std::floor(std::min(lo, hi) - reach));
    bottom = static_cast<int>(std::ceil(std::max(lo, hi) + reach));
}

}

DrawingRecord::Recording::Recording(DrawingRecord& record) : outer(current)
{
    current = &record;
}

DrawingRecord::Recording::~Recording()
{
    // Recordings on a thread must end in the reverse order of their making, or a wrong record
    // becomes current.
    current = outer;
}

DrawingRecord* DrawingRecord::active()
{
    return current;
}

bool DrawingRecord::refuse()
{
    if (!current)
        return false;
    current->missed = true;
    return true;
}

void DrawingRecord::addLine(const LineStamp::Ink& ink, const QPointF& anchor, const QPointF& direction,
                            const QPointF& a, const QPointF& b, const QLineF* drawnNext)
{
    Op op;
    op.ink = ink;
    op.anchor = anchor;
    op.direction = direction;
    op.a = a;
    op.b = b;
    if (drawnNext) {
        op.hasNext = true;
        op.next = *drawnNext;
    }
    // A line writes its pixels between its ends' rows, and a wide one half
    // its width beyond them; a row to spare on each side.
    Rows r;
    // A width of 4 between y = 10.2 and 20.7 gives a reach of 4 and rows 6 to 25.
    rowsOf(a.y(), b.y(), ink.width / 2 + 2, r.top, r.bottom);
    ops.push_back(op);
    rows.push_back(r);
}

void DrawingRecord::addDot(const QRectF& dot, unsigned int rgb)
{
    Op op;
    op.dot = true;
    op.a = dot.topLeft();
    op.direction = QPointF(dot.width(), dot.height());
    op.ink.pixel = rgb;
    Rows r;
    rowsOf(dot.top(), dot.bottom(), 2, r.top, r.bottom);
    ops.push_back(op);
    rows.push_back(r);
}

void DrawingRecord::replay(QPainter* p) const
{
    const PainterImageHold hold(p);
    const std::optional<PainterImage> target = PainterImage::of(p);
    if (!target || !target->areaKnown || target->area.isEmpty())
        return;
    const int top = target->area.top(), bottom = target->area.bottom();
    // Keeps the recorded order, since a later op may write over an earlier one's pixels.
    for (size_t k = 0; k < ops.size(); ++k) {
        if (rows[k].bottom < top || rows[k].top > bottom)
            continue;
        const Op& op = ops[k];
        if (op.dot) {
            // fromRgb ignores alpha and gives an opaque colour, without which the stamp would stay
            // inactive.
            DotStamp stamp(p, QColor::fromRgb(op.ink.pixel));
            stamp.fill(QRectF(op.a.x(), op.a.y(), op.direction.x(), op.direction.y()));
            continue;
        }
        LineStamp stamp(*target, op.ink);
        stamp.draw(op.anchor, op.direction, op.a, op.b, op.hasNext ? &op.next : nullptr);
    }
}
