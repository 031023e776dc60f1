#include "model/scene/BandedPaint.h"

#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QPaintDevice>
#include <QPainter>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

#include "model/geometry/LineStamp.h"
#include "model/geometry/PainterImage.h"
#include "model/scene/BandSplit.h"
#include "model/scene/CoreWork.h"

namespace {

std::atomic<bool> splitting{true};
std::atomic<int> bandLimit{0};
std::atomic<qint64> paintsSplit{0};

// How the rows of each area were best cut at its last paints, by the area's
// place and size: each plot view learns its own.
class Splits {
public:
    std::vector<int> cuts(const QRect& area, int count, const std::optional<BandedPaint::RowPlace>& rows)
    {
        const QMutexLocker lock(&mutex);
        Learnt& learnt = splits[keyOf(area)];
        // The work moves with the scene: row c of the area showed what now
        // lies on row c * scale + shift.
        if (rows && learnt.rows && !(*rows == *learnt.rows)) {
            const BandedPaint::RowPlace& was = *learnt.rows;
            const double scale = was.step / rows->step;
            const double shift = (was.origin + was.step * area.top() - rows->origin) / rows->step - area.top();
            learnt.split.remap(scale, shift, area.height());
            learnt.rows = rows;
        }
        return learnt.split.cuts(area.height(), count, BandedPaint::kLeastRows);
    }
    void learn(const QRect& area, const std::vector<int>& cuts, const std::vector<qint64>& nanos,
               const std::optional<BandedPaint::RowPlace>& rows)
    {
        const QMutexLocker lock(&mutex);
        // A few views at a time: one resized again and again must not pile
        // up sizes.
        if (splits.size() > 64)
            splits.clear();
        Learnt& learnt = splits[keyOf(area)];
        learnt.split.learn(cuts, nanos);
        learnt.rows = rows;
    }

private:
    static quint64 keyOf(const QRect& area)
    {
        return (quint64(quint16(area.top())) << 48) | (quint64(quint16(area.left())) << 32)
            | (quint64(quint16(area.height())) << 16) | quint64(quint16(area.width()));
    }
    struct Learnt {
        BandSplit split;
        // What the rows showed when it learnt.
        std::optional<BandedPaint::RowPlace> rows;
    };
    QMutex mutex;
    QHash<quint64, Learnt> splits;
};

Splits& splits()
{
    static Splits s;
    return s;
}

// Beyond six bands each band's share of the work no longer pays for the
// setting up of every shape that each band repeats.
constexpr int kDefaultMost = 6;

// What a band's painter takes over from the caller's.
struct PainterState {
    explicit PainterState(const QPainter& p)
        : pen(p.pen()), brush(p.brush()), font(p.font()), background(p.background()), brushOrigin(p.brushOrigin()),
          hints(p.renderHints()), mode(p.compositionMode()), backgroundMode(p.backgroundMode()),
          direction(p.layoutDirection()), opacity(p.opacity())
    { }
    void applyTo(QPainter& q) const
    {
        q.setPen(pen);
        q.setBrush(brush);
        q.setFont(font);
        q.setBackground(background);
        q.setBrushOrigin(brushOrigin);
        q.setRenderHints(hints);
        q.setCompositionMode(mode);
        q.setBackgroundMode(backgroundMode);
        q.setLayoutDirection(direction);
        q.setOpacity(opacity);
    }
    QPen pen;
    QBrush brush;
    QFont font;
    QBrush background;
    QPointF brushOrigin;
    QPainter::RenderHints hints;
    QPainter::CompositionMode mode;
    Qt::BGMode backgroundMode;
    Qt::LayoutDirection direction;
    qreal opacity;
};

// The dots per metre of the caller's device, asked on the caller's thread.
struct Resolution {
    int x = 0;
    int y = 0;
};

// One band's rows, and what drawing it left and took.
struct Band {
    QRect rows;
    QPen pen;
    QBrush brush;
    QFont font;
    qint64 nanos = 0;
    qint64 linePixels = 0;
};

// Draws one band through an image of its own over the caller's pixels, from
// the caller's painter pixel (0, 0) on, laid out for the caller's device.
void drawBand(const PainterImage& target, Resolution resolution, const PainterState& start, Band& band,
              const std::function<void(QPainter*, const QRect&)>& draw)
{
    QElapsedTimer clock;
    clock.start();
    const qint64 pixelsBefore = LineStamp::visited();
    QImage view = target.fromOrigin(resolution.x, resolution.y);
    {
        QPainter q(&view);
        q.setClipRect(band.rows);
        start.applyTo(q);
        draw(&q, band.rows);
        band.pen = q.pen();
        band.brush = q.brush();
        band.font = q.font();
    }
    band.linePixels = LineStamp::visited() - pixelsBefore;
    // Whichever thread drew the band, its work is handed to the caller
    // below, once: the caller may draw any band itself.
    LineStamp::countVisited(-band.linePixels);
    band.nanos = clock.nsecsElapsed();
}

}

void BandedPaint::setEnabled(bool on)
{
    splitting = on;
}

bool BandedPaint::enabled()
{
    return splitting;
}

void BandedPaint::setBands(int bands)
{
    bandLimit = bands <= 0 ? 0 : std::min(bands, kMostBands);
}

int BandedPaint::bands()
{
    const int limit = bandLimit;
    return limit > 0 ? limit : std::clamp(QThread::idealThreadCount(), 1, kDefaultMost);
}

qint64 BandedPaint::splitPaints()
{
    return paintsSplit;
}

bool BandedPaint::run(QPainter* p, const std::function<void(QPainter*, const QRect&)>& draw,
                      std::optional<RowPlace> rows)
{
    if (!splitting || !p->device())
        return false;
    const std::optional<PainterImage> target = PainterImage::of(p);
    // The bands' images start at the painter's pixel (0, 0).
    if (!target || !target->fromOriginReachesArea())
        return false;
    const QRect& area = target->area;
    // Not numbers, the rows' places tell nothing.
    if (rows && !(std::isfinite(rows->origin) && std::isfinite(rows->step) && rows->step != 0))
        rows.reset();
    const std::vector<int> cuts = splits().cuts(area, bands(), rows);
    const int count = static_cast<int>(cuts.size()) - 1;
    if (count < 2)
        return false;

    std::vector<Band> parts(static_cast<size_t>(count));
    for (size_t k = 0; k < parts.size(); ++k)
        parts[k].rows = QRect(area.left(), area.top() + cuts[k], area.width(), cuts[k + 1] - cuts[k]);
    const PainterState start(*p);
    const QPaintDevice& device = *p->device();
    const Resolution resolution{qRound(device.logicalDpiX() / 0.0254), qRound(device.logicalDpiY() / 0.0254)};
    CoreWork::run(count, [&](int k) { drawBand(*target, resolution, start, parts[static_cast<size_t>(k)], draw); });

    std::vector<qint64> nanos;
    nanos.reserve(parts.size());
    for (size_t k = 0; k < parts.size(); ++k) {
        nanos.push_back(parts[k].nanos);
        LineStamp::countVisited(parts[k].linePixels);
    }
    splits().learn(area, cuts, nanos, rows);
    p->setPen(parts.front().pen);
    p->setBrush(parts.front().brush);
    p->setFont(parts.front().font);
    ++paintsSplit;
    return true;
}
