#include "model/geometry/Points.h"

#include <QFont>
#include <QFontMetricsF>
#include <QStaticText>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <atomic>
#include <limits>
#include <optional>
#include <vector>

#include "model/geometry/Distance.h"
#include "model/geometry/DotCoverage.h"
#include "model/geometry/DotStamp.h"
#include "model/geometry/Ray.h"
#include "model/plot/ChCoord.h"
#include "model/plot/PixelClamp.h"

namespace {

constexpr int kLabelFlags = Qt::AlignLeft | Qt::AlignVCenter;
constexpr double kLabelWidth = 200;
constexpr double kLabelHeight = 20;
constexpr double kLabelMaxPointSize = 10;
// How far glyphs may reach beyond their label's box.
constexpr double kLabelMargin = 20;
// How far a join's end dots and a widened pen reach beyond its ends.
constexpr double kJoinMargin = 5;

// Draws point labels exactly as DrawText::drawInRect does with fitting, but
// measures every distinct text only once per paint: a trail repeats the same
// few labels over thousands of points.
class LabelPainter {
public:
    explicit LabelPainter(QPainter* p) : p(p) { }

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
        if (!Point::onDevice(p, box.adjusted(-kLabelMargin, -kLabelMargin, kLabelMargin, kLabelMargin)))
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

    // The rectangle a label's text takes when its box starts at the origin.
    QRectF textRect(const QString& text)
    {
        const Layout& layout = layoutOf(QRectF(0, 0, kLabelWidth, kLabelHeight), text);
        return QRectF(0, (kLabelHeight - layout.height) / 2, layout.width, layout.height);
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
        double width = 0; // of the text at its fitted size
        double height = 0; // of a line of the fitted font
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
            const QRectF place(QPointF(), box.size());
            p->setFont(work);
            const QRectF measured = p->boundingRect(place, kLabelFlags, text);
            layout.width = std::min(measured.width(), kLabelWidth);
            layout.height = std::min(measured.height(), kLabelHeight);
            // drawText clips a text that overflows its box, as a fitted one
            // may by a fraction of a pixel in a font whose widths do not
            // scale exactly with its size; such a text is drawn as drawText
            // draws it.
            layout.single = layout.single && place.contains(measured);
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

// The labels already placed on a canvas, kept by bands of rows, so that a
// new one is checked only against those near it.
class LabelPlaces {
public:
    explicit LabelPlaces(double height)
        : bands(static_cast<size_t>(std::max(1.0, std::ceil(height / kLabelHeight))) + 1)
    { }

    // Takes the rectangle unless it would cover one taken before.
    bool take(const QRectF& r)
    {
        const size_t first = band(r.top()), last = band(r.bottom());
        for (size_t b = first; b <= last; ++b) {
            for (const QRectF& other : bands[b]) {
                if (other.intersects(r))
                    return false;
            }
        }
        for (size_t b = first; b <= last; ++b)
            bands[b].push_back(r);
        return true;
    }

private:
    size_t band(double y) const
    {
        const double b = std::floor(std::max(0.0, y) / kLabelHeight);
        return b < double(bands.size() - 1) ? static_cast<size_t>(b) : bands.size() - 1;
    }
    std::vector<std::vector<QRectF>> bands;
};

// Where each kept label of the points goes (at), and which are shown.
void placeLabels(const QList<Point>& points, LabelPainter& labels, const Points::DeviceArea& area, const ChCoord* cc,
                 std::vector<char>& shown, std::vector<QPointF>& at)
{
    const qsizetype n = static_cast<qsizetype>(shown.size());
    if (!area.known) {
        for (qsizetype i = 0; i < n; ++i)
            at[static_cast<size_t>(i)] = QPointF(cc->toPixelX(points[i].x), cc->toPixelY(points[i].y));
        return;
    }
    // The newest labels first: a label goes right of and about its point,
    // moved back inside the canvas where it would leave it, and is left out
    // where it would cover a newer one or its point lies off the canvas.
    LabelPlaces places(area.height);
    for (qsizetype i = n - 1; i >= 0; --i) {
        const size_t u = static_cast<size_t>(i);
        if (!shown[u])
            continue;
        const double px = cc->toPixelX(points[i].x), py = cc->toPixelY(points[i].y);
        if (!(px >= 0 && py >= 0 && px < area.width && py < area.height)) {
            shown[u] = 0;
            continue;
        }
        const QRectF text = labels.textRect(points[i].label);
        const double x = std::max(0.0, std::min(px, area.width - text.width()));
        const double y = std::max(-text.top(), std::min(py, area.height - text.bottom()));
        const QPointF box(x, y);
        if (!places.take(text.translated(box)))
            shown[u] = 0;
        else
            at[u] = box;
    }
}
}

Points::Points() : Shape(3), sum(0, 0)
{ }

Points::DeviceArea::DeviceArea(const QPainter* p)
{
    // Nothing drawn wholly outside the paint device can reach a pixel.
    const QPaintDevice* device = p->device();
    known = device && p->transform().isIdentity();
    if (known) {
        width = device->width();
        height = device->height();
    }
}

namespace {
// Whether the segment between two pixel positions, with its end dots, lies
// wholly beyond one edge of the device, so that nothing of it can be seen.
bool offDevice(const QPainter* p, double ax, double ay, double bx, double by)
{
    const QPaintDevice* device = p->device();
    if (!device || !p->transform().isIdentity())
        return false;
    constexpr double margin = kJoinMargin;
    const double w = device->width(), h = device->height();
    return (ax < -margin && bx < -margin) || (ay < -margin && by < -margin) || (ax > w + margin && bx > w + margin)
        || (ay > h + margin && by > h + margin);
}
}

namespace {

// Point k of a list: at(k, x, y) gives both coordinates, y(k) the y
// coordinate alone and then xAfterY(k) the x coordinate of the same point.
// A dot beside the rows that a fill may paint is passed over having read its
// y alone: where half a million crossings are scanned for a strip of rows (a
// pan's, or the view's share of dots off the canvas), the x coordinates are
// then read for the few dots that reach them only.
template <typename At> class PointsOf {
public:
    PointsOf(qsizetype count, At at) : count(count), give(at) { }
    void at(qsizetype k, double& x, double& y) const { give(k, x, y); }
    double y(qsizetype k)
    {
        double y = 0;
        give(k, lastX, y);
        return y;
    }
    double xAfterY(qsizetype) const { return lastX; }
    const qsizetype count;

private:
    At give;
    double lastX = 0;
};

class CoordinateLists {
public:
    CoordinateLists(const std::vector<double>& xs, const std::vector<double>& ys, const std::vector<qsizetype>* chosen)
        : count(chosen ? static_cast<qsizetype>(chosen->size()) : static_cast<qsizetype>(std::min(xs.size(), ys.size()))),
          xs(xs), ys(ys), chosen(chosen)
    { }
    void at(qsizetype k, double& x, double& y) const
    {
        const size_t s = slot(k);
        x = xs[s];
        y = ys[s];
    }
    double y(qsizetype k) const { return ys[slot(k)]; }
    double xAfterY(qsizetype k) const { return xs[slot(k)]; }
    const qsizetype count;

private:
    size_t slot(qsizetype k) const
    {
        return chosen ? static_cast<size_t>((*chosen)[static_cast<size_t>(k)]) : static_cast<size_t>(k);
    }
    const std::vector<double>& xs;
    const std::vector<double>& ys;
    const std::vector<qsizetype>* chosen;
};

// Points looked at by stamps, over all threads.
std::atomic<qint64> dotsLooked{0};

// The dots of points [from, to) of a list (PointsOf or CoordinateLists)
// written, or marked, by a usable stamp. The pixel position is the canvas
// mapping's, worked out as it does (the same bits); within the area it needs
// no clamp, and the area lies within the device.
template <typename List>
void stampDots(DotStamp& stamp, const ChCoord* cc, bool highlight, List& points, qsizetype from, qsizetype to)
{
    dotsLooked += std::max<qsizetype>(0, to - from);
    const QRect area = stamp.area();
    const double reach = (highlight ? 4.5 : 2.5) + 1;
    const double sx = (cc->pixX1 - cc->pixX0) / (cc->realX1 - cc->realX0);
    const double sy = (cc->pixY1 - cc->pixY0) / (cc->realY1 - cc->realY0);
    const double left = area.left() - reach, right = area.right() + 1 + reach;
    const double top = area.top() - reach, bottom = area.bottom() + 1 + reach;
    for (qsizetype k = from; k < to; ++k) {
        const double py = sy * (points.y(k) - cc->realY0) + cc->pixY0;
        if (!(py >= top && py <= bottom))
            continue;
        const double px = sx * (points.xAfterY(k) - cc->realX0) + cc->pixX0;
        if (px >= left && px <= right)
            stamp.fill(Point::dotRectAt(px, py, highlight));
    }
}

// The dots of the points of a list (PointsOf or CoordinateLists).
template <typename List> DotStamp::Work fillDotsWith(QPainter* p, const ChCoord* cc, bool highlight, List& points)
{
    const qsizetype count = points.count;
    const QBrush brush(p->pen().color(), Qt::SolidPattern);
    QRectF rect;
    double x = 0, y = 0;
    const Points::DeviceArea device(p);
    // Into an image, each dot is written pixel by pixel; dots wholly beside
    // the area it may paint (a pan paints thin strips) are passed over
    // before anything else is worked out for them.
    constexpr int kBatch = 256;
    DotStamp stamp(p, brush.color());
    if (stamp.usable()) {
        if (count > kBatch)
            stamp.skipPainted();
        stampDots(stamp, cc, highlight, points, 0, count);
        return stamp.work();
    }
    // Elsewhere the toolkit fills them. Every dot has the same opaque
    // colour, so filling their union at once paints exactly the pixels that
    // filling them one by one would. The union is filled in batches, so that
    // a long list never builds one huge path; batches of one colour may be
    // filled in any order.
    QPainterPath dots;
    dots.setFillRule(Qt::WindingFill);
    int inBatch = 0;
    // Dots that can only paint pixels that already show their colour are
    // skipped.
    std::optional<DotCoverage> coverage;
    if (count > kBatch)
        coverage.emplace(p, brush.color());
    for (qsizetype k = 0; k < count; ++k) {
        points.at(k, x, y);
        if (!Point::dotRect(cc, x, y, highlight, rect) || !device.reaches(rect))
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
    return {};
}

}

DotStamp::Work Points::fillDots(QPainter* p, const ChCoord* cc, bool highlight, qsizetype count,
                                const std::function<void(qsizetype, double&, double&)>& at)
{
    PointsOf points(count, std::cref(at));
    return fillDotsWith(p, cc, highlight, points);
}

DotStamp::Work Points::fillDotsOf(QPainter* p, const ChCoord* cc, bool highlight, const std::vector<double>& xs,
                                  const std::vector<double>& ys, const std::vector<qsizetype>* chosen)
{
    CoordinateLists points(xs, ys, chosen);
    return fillDotsWith(p, cc, highlight, points);
}

void Points::markDotsOf(DotStamp& stamp, const ChCoord* cc, bool highlight, const std::vector<double>& xs,
                        const std::vector<double>& ys, qsizetype from, qsizetype to)
{
    if (!stamp.usable())
        return;
    CoordinateLists points(xs, ys, nullptr);
    stampDots(stamp, cc, highlight, points, std::max<qsizetype>(0, from), std::min(to, points.count));
}

qint64 Points::dotsLookedAt()
{
    return dotsLooked;
}

namespace {

// A small direct-mapped memory of what has been drawn: a repeat of one of
// its entries draws the same pixels in the same pen once more and can be
// left out. Only exact repeats are found; a miss only costs the drawing.
template <typename Key, typename Hash> class RecentlyDrawn {
public:
    explicit RecentlyDrawn(Hash hash) : hash(hash), entries(kSlots), used(kSlots, 0) { }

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
    double x1, y1, x2, y2;
    bool operator==(const LineKey& o) const { return x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2; }
};

size_t lineHash(const LineKey& k)
{
    return qHash(k.x1) ^ qHash(k.y1) * 31u ^ qHash(k.x2) * 131u ^ qHash(k.y2) * 1031u;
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

void Points::drawJoins(QPainter* p, ChCoord* cc, Box* bb, bool highlight, const std::vector<qint32>& path,
                       const std::vector<char>& drawn) const
{
    if (useOwnPen)
        p->setPen(pen.pen);
    if (connectExt) {
        // Each join with its carrier line: drawn one by one, as they overlap
        // in other pens.
        for (size_t k = 0; k + 1 < path.size(); ++k) {
            if (drawn[k])
                Line(points[path[k]], points[path[k + 1]]).draw(p, cc, bb, highlight, true);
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
    std::vector<PointKey> dots;
    dots.reserve(path.size() * 2);
    const auto addDot = [&](double x, double y) {
        if (!dotsSeen.seen({x, y}))
            dots.push_back({x, y});
    };
    for (size_t k = 0; k + 1 < path.size(); ++k) {
        if (!drawn[k])
            continue;
        // The segment Line(a, b) and its end, computed as that segment does:
        // origin a, unit vector along b - a (+x for none), length |b - a|.
        const Point& a = points[path[k]];
        const Point& b = points[path[k + 1]];
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double length = Geom::length(dx, dy);
        double ux = 1, uy = 0;
        if (!(dx == 0 && dy == 0)) {
            ux = dx / length;
            uy = dy / length;
        }
        const double ex = a.x + length * ux, ey = a.y + length * uy;
        if (!segments.seen({a.x, a.y, ex, ey}))
            CarrierLine::draw(p, cc, a.x, a.y, ux, uy, a.x, a.y, ex, ey);
        addDot(ex, ey);
        addDot(a.x, a.y);
    }
    // The end dots are small: never highlighted.
    fillDots(p, cc, false, static_cast<qsizetype>(dots.size()), [&dots](qsizetype k, double& x, double& y) {
        x = dots[static_cast<size_t>(k)].x;
        y = dots[static_cast<size_t>(k)].y;
    });
    p->setPen(saved);
}

namespace {

// Labels as small numbers: a trail holds few distinct ones, and points in a
// row share one string while the label stays the same.
class LabelIds {
public:
    qint64 idOf(const QString& label)
    {
        if (previous && previous->constData() == label.constData())
            return previousId;
        previous = &label;
        // Labels of one text share their string as a rule: by address first.
        for (qsizetype k = 0; k < distinct.size() && k < 16; ++k) {
            if (distinct[k].constData() == label.constData())
                return previousId = k;
        }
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
    }

private:
    QList<QString> distinct;
    QHash<QString, qint64> ids;
    qint64 previousId = -1;
    const QString* previous = nullptr;
};

// The last point seen for each device pixel and label: an open-address
// table with one entry per distinct pixel and label (far fewer than points,
// so that the table stays in the cache), kept from one paint to the next;
// entries of an older paint do not count.
class LastInCell {
public:
    LastInCell()
    {
        Table& t = table();
        if (t.entries.empty() || ++t.current == 0) {
            t.entries.assign(1024, Entry());
            t.current = 1;
        }
        t.used = 0;
    }

    // The point seen before with this key, or -1; i takes its place.
    qint32 replace(quint64 key, qint32 i)
    {
        Table& t = table();
        // Points in a row repeat a few keys (a label that alternates, a
        // pixel that the trail stays on): those are found without a lookup.
        for (Recent& r : recent) {
            if (r.entry && r.key == key) {
                const qint32 before = r.entry->last;
                r.entry->last = i;
                return before;
            }
        }
        if (2 * (t.used + 1) > t.entries.size()) {
            grow(t);
            for (Recent& r : recent)
                r.entry = nullptr;
        }
        Entry& e = find(t, key);
        const qint32 before = e.stamp == t.current ? e.last : -1;
        if (before < 0)
            ++t.used;
        e = {key, i, t.current};
        recent[next] = {key, &e};
        next = (next + 1) % kRecent;
        return before;
    }

private:
    struct Entry {
        quint64 key = 0;
        qint32 last = -1;
        quint32 stamp = 0;
    };
    struct Table {
        std::vector<Entry> entries;
        quint32 current = 0;
        size_t used = 0;
    };
    struct Recent {
        quint64 key = 0;
        Entry* entry = nullptr;
    };
    static constexpr int kRecent = 4;
    Recent recent[kRecent];
    int next = 0;
    static Table& table()
    {
        static Table t;
        return t;
    }
    static Entry& find(Table& t, quint64 key)
    {
        const size_t mask = t.entries.size() - 1;
        size_t slot = static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 20) & mask;
        while (t.entries[slot].stamp == t.current && t.entries[slot].key != key)
            slot = (slot + 1) & mask;
        return t.entries[slot];
    }
    static void grow(Table& t)
    {
        std::vector<Entry> old;
        old.swap(t.entries);
        t.entries.assign(old.size() * 2, Entry());
        for (const Entry& e : old) {
            if (e.stamp == t.current)
                find(t, e.key) = e;
        }
    }
};

}

void Points::markTrailCells(const ChCoord* cc, const DeviceArea& area, std::vector<qint64>& cells,
                            std::vector<char>& keep) const
{
    // The device pixel of each point (from the canvas mapping, for choosing
    // only), and which labels a later point in the same pixel with the same
    // label draws over: that later one is drawn in their place (each label
    // drawn over itself again only darkens its glyphs' edges).
    const qsizetype n = static_cast<qsizetype>(keep.size());
    cells.resize(static_cast<size_t>(n));
    const qint64 w = static_cast<qint64>(area.width), h = static_cast<qint64>(area.height);
    const double sx = (cc->pixX1 - cc->pixX0) / (cc->realX1 - cc->realX0);
    const double sy = (cc->pixY1 - cc->pixY0) / (cc->realY1 - cc->realY0);
    LabelIds labels;
    LastInCell last;
    for (qsizetype i = 0; i < n; ++i) {
        const Point& q = points[i];
        const double px = sx * (q.x - cc->realX0) + cc->pixX0;
        const double py = sy * (q.y - cc->realY0) + cc->pixY0;
        if (!(px >= 0 && py >= 0 && px < double(w) && py < double(h))) {
            // Points well beyond one edge of the device share that edge as
            // their place: joins between them cannot reach the device.
            // Others keep a place of their own.
            constexpr double m = kJoinMargin;
            cells[static_cast<size_t>(i)] = px < -m ? -1
                : px > double(w) + m                ? -2
                : py < -m                           ? -3
                : py > double(h) + m                ? -4
                                                    : -5 - static_cast<qint64>(i);
            // Off the device, a point's label may still reach into it (it
            // lies to the right of and around the point); else nothing of
            // the point is seen.
            if (!(px >= -kLabelWidth - kLabelMargin && px <= double(w) + kLabelMargin
                  && py >= -kLabelHeight - kLabelMargin && py <= double(h) + kLabelMargin))
                keep[static_cast<size_t>(i)] = 0;
            continue;
        }
        const qint64 cell = static_cast<qint64>(py) * w + static_cast<qint64>(px);
        cells[static_cast<size_t>(i)] = cell;
        const quint64 key = (static_cast<quint64>(cell) << 24) ^ static_cast<quint64>(labels.idOf(q.label));
        const qint32 before = last.replace(key, static_cast<qint32>(i));
        if (before >= 0)
            keep[static_cast<size_t>(before)] = 0;
    }
}

std::vector<qint32> Points::joinPath(const std::vector<qint64>& cells, qsizetype n)
{
    // A trail runs through the last of each stretch of points that fall on
    // one device pixel: edits that move the focus by little pile thousands
    // of points onto a few pixels, and a stretch within one pixel draws next
    // to nothing beyond what its last point's dot and joins do (a difference
    // only where those points' labels overlap one another anyway). Any other
    // list joins every point.
    std::vector<qint32> path;
    path.reserve(static_cast<size_t>(n));
    for (qsizetype i = 0; i < n; ++i) {
        if (cells.empty() || i + 1 == n || cells[static_cast<size_t>(i)] != cells[static_cast<size_t>(i) + 1])
            path.push_back(static_cast<qint32>(i));
    }
    return path;
}

std::vector<char> Points::joinsReaching(const QPainter* p, const ChCoord* cc, const std::vector<qint32>& path) const
{
    std::vector<char> joined(path.size() > 0 ? path.size() - 1 : 0, 0);
    for (size_t k = 0; k + 1 < path.size(); ++k) {
        const Point& a = points[path[k]];
        const Point& b = points[path[k + 1]];
        joined[k] =
            connectExt || !offDevice(p, cc->toPixelX(a.x), cc->toPixelY(a.y), cc->toPixelX(b.x), cc->toPixelY(b.y));
    }
    return joined;
}

void Points::drawLabelledDots(QPainter* p, ChCoord* cc, Box* bb, bool highlight, const std::vector<qint32>& path,
                              const std::vector<char>& joined, const std::vector<char>& keep) const
{
    // The join that starts at a point of the path fills the same dot over it
    // in the join's pen, and a point off the path lies within its stretch's
    // last point's joins: only the other dots are seen.
    const qsizetype n = static_cast<qsizetype>(keep.size());
    std::vector<char> ownDot(static_cast<size_t>(n), connect ? 0 : 1);
    if (connect) {
        for (size_t k = 0; k < path.size(); ++k) {
            if (k + 1 == path.size() || !joined[k] || highlight)
                ownDot[static_cast<size_t>(path[k])] = 1;
        }
    }
    LabelPainter labels(p);
    std::vector<char> shown(keep);
    std::vector<QPointF> at(static_cast<size_t>(n));
    placeLabels(points, labels, DeviceArea(p), cc, shown, at);
    for (qsizetype i = 0; i < n; ++i) {
        const size_t u = static_cast<size_t>(i);
        if (!shown[u] && !ownDot[u])
            continue;
        const Point& q = points[i];
        if (ownDot[u])
            q.draw(p, cc, bb, highlight, true);
        if (shown[u])
            labels.draw(at[u].x(), at[u].y(), q.label);
    }
    labels.finish();
}

void Points::draw(QPainter* p, ChCoord* cc, Box* bb, bool highlight, bool) const
{
    const QPen saved = p->pen();
    const qsizetype n = std::min<qsizetype>(points.size(), std::numeric_limits<qint32>::max());
    const DeviceArea area(p);
    const bool trail = showLabels && area.known && area.width > 0 && area.height > 0;

    std::vector<qint64> cells;
    std::vector<char> keep(showLabels ? static_cast<size_t>(n) : 0, 1);
    if (trail)
        markTrailCells(cc, area, cells, keep);
    const std::vector<qint32> path = joinPath(cells, n);
    const std::vector<char> joined = connect ? joinsReaching(p, cc, path) : std::vector<char>();
    if (showLabels) {
        drawLabelledDots(p, cc, bb, highlight, path, joined, keep);
    } else {
        fillDots(p, cc, highlight, n, [this](qsizetype k, double& x, double& y) {
            x = points[k].x;
            y = points[k].y;
        });
    }
    if (connect)
        drawJoins(p, cc, bb, highlight, path, joined);
    p->setPen(saved);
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
