#include "model/geometry/Points.h"

#include <QFont>
#include <QFontMetricsF>
#include <QStaticText>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <limits>
#include <optional>
#include <vector>

#include "model/geometry/DotCoverage.h"
#include "model/geometry/Ray.h"
#include "model/plot/ChCoord.h"
#include "model/plot/PixelClamp.h"

namespace {

constexpr int kLabelFlags = Qt::AlignLeft | Qt::AlignVCenter;
constexpr double kLabelWidth = 200;
constexpr double kLabelHeight = 20;
constexpr double kLabelMaxPointSize = 10;

// Draws point labels exactly as DrawText::drawInRect does with fitting, but
// measures every distinct text only once per paint: a trail repeats the same
// few labels over thousands of points.
class LabelPainter {
public:
    explicit LabelPainter(QPainter* p) : p(p) {}

    void draw(double px, double py, const QString& text)
    {
        used = true;
        // A box that would leave the painter's safe range is not drawn.
        const auto left = PixelClamp::clamp(px);
        const auto top = PixelClamp::clamp(py);
        if (!left || !top || *left != px || *top != py)
            return;
        const QRectF box(px, py, kLabelWidth, kLabelHeight);
        // A label wholly outside the device cannot be seen (a fitted text
        // stays within its box; the margin covers glyph overhang).
        if (!Point::onDevice(p, box.adjusted(-20, -20, 20, 20)))
            return;
        const Layout& layout = layoutOf(box, text);
        // Install a font only when the size changes; measuring a new text
        // installs a font of its own and so forces a fresh one.
        if (!fontSet || layout.size != currentSize) {
            QFont work(font);
            work.setPointSizeF(layout.size);
            p->setFont(work);
            currentSize = layout.size;
            fontSet = true;
        }
        if (layout.single) {
            // The laid-out text at the place where drawText would put it,
            // vertically centred in the box: the same glyphs on the same pixels.
            p->drawStaticText(QPointF(px, py + layout.yOffset), layout.text);
        } else {
            p->drawText(box, kLabelFlags, text);
        }
    }

    // The painter leaves with the default font, as after drawInRect.
    void finish()
    {
        if (used)
            p->setFont(font);
    }

private:
    struct Layout {
        double size = 10;
        bool single = false; // one plain line, drawn from the cached layout
        double yOffset = 0;
        QStaticText text;
    };

    const Layout& layoutOf(const QRectF& box, const QString& text)
    {
        auto it = layouts.constFind(text);
        if (it == layouts.constEnd()) {
            Layout layout;
            layout.size = DrawText::fittedPointSize(p, box, font, kLabelFlags, text, kLabelMaxPointSize);
            // The toolkit ignores a point size of 0 or less and keeps 10.
            if (!(layout.size > 0))
                layout.size = 10;
            QFont work(font);
            work.setPointSizeF(layout.size);
            layout.single = !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\t'))
                            && !text.contains(QChar::LineSeparator);
            if (layout.single) {
                layout.text.setText(text);
                layout.text.setTextFormat(Qt::PlainText);
                layout.text.prepare(QTransform(), work);
                layout.yOffset = (kLabelHeight - QFontMetricsF(work, p->device()).height()) / 2;
            }
            it = layouts.insert(text, layout);
            fontSet = false;
        }
        return it.value();
    }

    QPainter* p;
    const QFont font;
    QHash<QString, Layout> layouts;
    bool used = false;
    // The fitted font now on the painter, if any.
    bool fontSet = false;
    double currentSize = 0;
};

}

Points::Points() : Shape(3), sum(0, 0) {}

namespace {
// Whether the segment between two pixel positions, with its end dots, lies
// wholly beyond one edge of the device, so that nothing of it can be seen.
bool offDevice(const QPainter* p, double ax, double ay, double bx, double by)
{
    const QPaintDevice* device = p->device();
    if (!device || !p->transform().isIdentity())
        return false;
    constexpr double margin = 5; // the end dots and a widened pen
    const double w = device->width(), h = device->height();
    return (ax < -margin && bx < -margin) || (ay < -margin && by < -margin)
           || (ax > w + margin && bx > w + margin) || (ay > h + margin && by > h + margin);
}
}

void Points::fillDots(QPainter* p, const ChCoord* cc, bool highlight, qsizetype count,
                      const std::function<void(qsizetype, double&, double&)>& at)
{
    // Every dot has the same opaque colour, so filling their union at once
    // paints exactly the pixels that filling them one by one would. The
    // union is filled in batches, so that a long list never builds one huge
    // path; batches of one colour may be filled in any order.
    constexpr int kBatch = 256;
    QPainterPath dots;
    dots.setFillRule(Qt::WindingFill);
    int inBatch = 0;
    const QBrush brush(p->pen().color(), Qt::SolidPattern);
    QRectF rect;
    double x = 0, y = 0;
    // Dots that can only paint pixels that already show their colour are
    // skipped.
    std::optional<DotCoverage> coverage;
    if (count > kBatch)
        coverage.emplace(p, brush.color());
    for (qsizetype k = 0; k < count; ++k) {
        at(k, x, y);
        if (!Point::dotRect(cc, x, y, highlight, rect) || !Point::onDevice(p, rect))
            continue;
        if (coverage) {
            if (coverage->covers(rect))
                continue;
            coverage->add(rect);
        }
        dots.addEllipse(rect);
        if (++inBatch == kBatch) {
            p->fillPath(dots, brush);
            dots.clear();
            dots.setFillRule(Qt::WindingFill);
            inBatch = 0;
        }
    }
    if (inBatch > 0)
        p->fillPath(dots, brush);
}

namespace {

// A small direct-mapped memory of what has been drawn: a repeat of one of
// its entries draws the same pixels in the same pen once more and can be
// left out. Only exact repeats are found; a miss only costs the drawing.
template <typename Key, typename Hash>
class RecentlyDrawn {
public:
    explicit RecentlyDrawn(Hash hash) : hash(hash), entries(kSlots), used(kSlots, 0) {}

    // True when key was drawn already; otherwise remembers it.
    bool seen(const Key& key)
    {
        const size_t s = hash(key) & (kSlots - 1);
        if (used[s] && entries[s] == key)
            return true;
        entries[s] = key;
        used[s] = 1;
        return false;
    }

private:
    static constexpr size_t kSlots = 4096;
    Hash hash;
    std::vector<Key> entries;
    std::vector<unsigned char> used;
};

struct LineKey {
    int x1, y1, x2, y2;
    bool operator==(const LineKey& o) const { return x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2; }
};

size_t lineHash(const LineKey& k)
{
    return static_cast<size_t>(k.x1) * 73856093u ^ static_cast<size_t>(k.y1) * 19349663u
           ^ static_cast<size_t>(k.x2) * 83492791u ^ static_cast<size_t>(k.y2) * 2654435761u;
}

struct PointKey {
    double x, y;
    bool operator==(const PointKey& o) const { return x == o.x && y == o.y; }
};

size_t pointHash(const PointKey& k)
{
    return qHash(k.x) ^ (qHash(k.y) * 31u);
}

}

void Points::drawJoins(QPainter* p, ChCoord* cc, Box* bb, bool highlight, const std::vector<char>& drawn) const
{
    if (useOwnPen)
        p->setPen(pen.pen);
    if (connectExt) {
        // Each join with its carrier line: drawn one by one, as they overlap
        // in other pens.
        for (qsizetype i = 0; i + 1 < points.size(); ++i) {
            if (drawn[static_cast<size_t>(i)])
                Line(points[i], points[i + 1]).draw(p, cc, bb, highlight, true);
        }
        return;
    }
    // Every join is a segment of the trail's pen with a dot at each end in
    // the same colour: the segments and the dots may be drawn in any order,
    // and each one only once.
    const QPen saved = p->pen();
    QPen work(saved);
    if (highlight)
        work.setWidthF(saved.widthF() * 2);
    p->setPen(work);
    RecentlyDrawn<LineKey, size_t (*)(const LineKey&)> segments(lineHash);
    RecentlyDrawn<PointKey, size_t (*)(const PointKey&)> dotsSeen(pointHash);
    std::vector<Point> dots;
    const auto addDot = [&](double x, double y) {
        if (!dotsSeen.seen({x, y}))
            dots.emplace_back(x, y);
    };
    for (qsizetype i = 0; i + 1 < points.size(); ++i) {
        if (!drawn[static_cast<size_t>(i)])
            continue;
        const Line join(points[i], points[i + 1]);
        const Point e = join.end();
        const auto line = PixelClamp::line(cc->toPixelX(join.x), cc->toPixelY(join.y), cc->toPixelX(e.x),
                                           cc->toPixelY(e.y));
        if (line && !segments.seen({line->x1(), line->y1(), line->x2(), line->y2()}))
            p->drawLines(&*line, 1);
        addDot(e.x, e.y);
        addDot(join.x, join.y);
    }
    // The end dots are small: never highlighted.
    fillDots(p, cc, false, static_cast<qsizetype>(dots.size()), [&dots](qsizetype k, double& x, double& y) {
        x = dots[static_cast<size_t>(k)].x;
        y = dots[static_cast<size_t>(k)].y;
    });
    p->setPen(saved);
}

void Points::draw(QPainter* p, ChCoord* cc, Box* bb, bool highlight, bool) const
{
    const QPen saved = p->pen();
    const qsizetype n = points.size();
    // The joins that can reach the device.
    std::vector<char> joined;
    if (connect) {
        joined.assign(static_cast<size_t>(std::max<qsizetype>(n - 1, 0)), 0);
        for (qsizetype i = 0; i + 1 < n; ++i) {
            const Point& a = points[i];
            const Point& b = points[i + 1];
            joined[static_cast<size_t>(i)] =
                connectExt || !offDevice(p, cc->toPixelX(a.x), cc->toPixelY(a.y), cc->toPixelX(b.x), cc->toPixelY(b.y));
        }
    }
    if (showLabels) {
        // A point whose pixel and label a later point shares adds next to
        // nothing: the later one is drawn in its place. Points of a trail pile
        // up on a few pixels when edits move the focus by little, and each
        // label drawn over itself again only darkens its glyphs' edges.
        std::vector<char> keep(static_cast<size_t>(n), 1);
        labelCells(p, cc, keep);
        LabelPainter labels(p);
        for (qsizetype i = 0; i < n; ++i) {
            if (!keep[static_cast<size_t>(i)])
                continue;
            const Point& q = points[i];
            // The join that starts at a point fills the same dot over it,
            // in the join's pen: this one would not be seen.
            if (!(connect && i + 1 < n && joined[static_cast<size_t>(i)] && !highlight))
                q.draw(p, cc, bb, highlight, true);
            labels.draw(cc->toPixelX(q.x), cc->toPixelY(q.y), q.label);
        }
        labels.finish();
    } else {
        fillDots(p, cc, highlight, n, [this](qsizetype k, double& x, double& y) {
            x = points[k].x;
            y = points[k].y;
        });
    }
    if (connect)
        drawJoins(p, cc, bb, highlight, joined);
    p->setPen(saved);
}

void Points::labelCells(const QPainter* p, const ChCoord* cc, std::vector<char>& keep) const
{
    const QPaintDevice* device = p->device();
    if (!device || !p->transform().isIdentity())
        return;
    const int w = device->width(), h = device->height();
    if (w <= 0 || h <= 0)
        return;
    // Labels as small numbers: a trail holds few distinct ones, usually the
    // same text from point to point.
    QList<QString> distinct;
    QHash<QString, qint64> ids;
    qint64 previousId = -1;
    const QString* previous = nullptr;
    const auto idOf = [&](const QString& label) -> qint64 {
        if (previous && *previous == label)
            return previousId;
        previous = &label;
        for (qsizetype k = 0; k < distinct.size() && k < 16; ++k) {
            if (distinct[k] == label)
                return previousId = k;
        }
        const auto it = ids.constFind(label);
        if (it != ids.constEnd())
            return previousId = it.value();
        distinct.append(label);
        ids.insert(label, distinct.size() - 1);
        return previousId = distinct.size() - 1;
    };
    // The last point seen for each device pixel and label (an open-address
    // table); points off the device keep their own place.
    size_t capacity = 1024;
    while (capacity < static_cast<size_t>(points.size()) * 2)
        capacity *= 2;
    std::vector<quint64> keys(capacity, ~quint64(0));
    std::vector<qint32> last(capacity, -1);
    for (qsizetype i = 0; i < points.size() && i < std::numeric_limits<qint32>::max(); ++i) {
        const Point& q = points[i];
        const double px = cc->toPixelX(q.x), py = cc->toPixelY(q.y);
        if (!(px >= 0 && py >= 0 && px < w && py < h))
            continue;
        const quint64 cellIndex = static_cast<quint64>(static_cast<int>(py)) * static_cast<quint64>(w)
                                  + static_cast<quint64>(static_cast<int>(px));
        const quint64 key = (cellIndex << 24) ^ static_cast<quint64>(idOf(q.label));
        size_t slot = static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 20) & (capacity - 1);
        while (keys[slot] != ~quint64(0) && keys[slot] != key)
            slot = (slot + 1) & (capacity - 1);
        if (keys[slot] == key)
            keep[static_cast<size_t>(last[slot])] = 0;
        keys[slot] = key;
        last[slot] = static_cast<qint32>(i);
    }
}

Point Points::centre() const
{
    const qsizetype n = points.size();
    if (n == 0)
        return sum;
    return Point(sum.x / static_cast<double>(n), sum.y / static_cast<double>(n));
}

double Points::distanceTo(const Point& q) const
{
    return centre().Point::distanceTo(q);
}

void Points::add(const Point& q)
{
    points.append(q);
    sum.x += q.x;
    sum.y += q.y;
}

void Points::clear()
{
    points.clear();
    sum = Point(0, 0);
}
