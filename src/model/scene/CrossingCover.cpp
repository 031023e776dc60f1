#include "model/scene/CrossingCover.h"

#include <QPainter>
#include <algorithm>
#include <atomic>
#include <vector>

#include "model/geometry/DotStamp.h"
#include "model/geometry/PainterImage.h"
#include "model/geometry/Points.h"
#include "model/scene/CoreWork.h"
#include "model/scene/CrossPoints.h"

namespace {

std::atomic<qint64> covers{0};

// The crossings a share takes at a time.
constexpr qsizetype kBlock = 2048;

}

CrossingCover::CrossingCover(PixelMask marks) : marks(std::move(marks)) {}

std::optional<CrossingCover> CrossingCover::mark(QPainter* p, const ChCoord* cc, const CrossPoints& crossings,
                                                 int parts)
{
    const std::optional<PainterImage> target = PainterImage::of(p);
    if (!target || !target->areaKnown)
        return std::nullopt;
    const QRect area = target->area;
    const qsizetype n = crossings.size();
    parts = static_cast<int>(std::clamp<qsizetype>((n + kBlock - 1) / kBlock, 1, std::max(parts, 1)));
    std::vector<std::optional<PixelMask>> shares(static_cast<size_t>(parts));
    CoreWork::run(parts, [&](int k) {
        // Each share's stamp lives on its own thread's stack: stamps side
        // by side would share the cache lines of their counters.
        DotStamp stamp(area);
        // Blocks dealt in turn: the crossings near the focus, which cost
        // the most, come from every crystal and so fall to every share.
        for (qsizetype from = qsizetype(k) * kBlock; from < n; from += qsizetype(parts) * kBlock)
            Points::markDotsOf(stamp, cc, false, crossings.x, crossings.y, from, std::min(n, from + kBlock));
        shares[static_cast<size_t>(k)] = stamp.takeMarks();
    });
    PixelMask all = std::move(*shares.front());
    for (size_t k = 1; k < shares.size(); ++k)
        all.unite(*shares[k]);
    ++covers;
    return CrossingCover(std::move(all));
}

bool CrossingCover::paint(QPainter* p) const
{
    DotStamp stamp(p, p->pen().color());
    // Pixels beyond the marked area would be missed.
    if (!stamp.usable() || !marks.area().contains(stamp.area()))
        return false;
    stamp.fillMarked(marks);
    return true;
}

qint64 CrossingCover::made()
{
    return covers;
}
