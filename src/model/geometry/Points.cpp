#include "model/geometry/Points.h"

#include <QFont>
#include <QFontMetricsF>
#include <QStaticText>
#include <QHash>
#include <QPainter>
#include <QPainterPath>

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
    constexpr int kBatch = 512;
    QPainterPath dots;
    dots.setFillRule(Qt::WindingFill);
    int inBatch = 0;
    const QBrush brush(p->pen().color(), Qt::SolidPattern);
    QRectF rect;
    double x = 0, y = 0;
    for (qsizetype k = 0; k < count; ++k) {
        at(k, x, y);
        if (!Point::dotRect(cc, x, y, highlight, rect) || !Point::onDevice(p, rect))
            continue;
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

void Points::draw(QPainter* p, ChCoord* cc, Box* bb, bool highlight, bool) const
{
    const QPen saved = p->pen();
    if (showLabels) {
        LabelPainter labels(p);
        for (const Point& q : points) {
            q.draw(p, cc, bb, highlight, true);
            labels.draw(cc->toPixelX(q.x), cc->toPixelY(q.y), q.label);
        }
        labels.finish();
    } else {
        fillDots(p, cc, highlight, points.size(), [this](qsizetype k, double& x, double& y) {
            x = points[k].x;
            y = points[k].y;
        });
    }
    if (connect) {
        if (useOwnPen)
            p->setPen(pen.pen);
        for (qsizetype i = 0; i + 1 < points.size(); ++i) {
            const Point& a = points[i];
            const Point& b = points[i + 1];
            if (!connectExt && offDevice(p, cc->toPixelX(a.x), cc->toPixelY(a.y), cc->toPixelX(b.x), cc->toPixelY(b.y)))
                continue;
            Line(a, b).draw(p, cc, bb, highlight, connectExt);
        }
    }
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
