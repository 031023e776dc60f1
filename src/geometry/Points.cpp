#include "geometry/Points.h"

#include <QFont>
#include <QHash>
#include <QPainter>

#include "geometry/Ray.h"
#include "plot/ChCoord.h"
#include "plot/PixelClamp.h"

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
        const double size = fittedSize(box, text);
        // Install a font only when the size changes; measuring a new text
        // installs a font of its own and so forces a fresh one.
        if (!fontSet || size != currentSize) {
            QFont work(font);
            work.setPointSizeF(size);
            p->setFont(work);
            currentSize = size;
            fontSet = true;
        }
        p->drawText(box, kLabelFlags, text);
    }

    // The painter leaves with the default font, as after drawInRect.
    void finish()
    {
        if (used)
            p->setFont(font);
    }

private:
    double fittedSize(const QRectF& box, const QString& text)
    {
        auto it = sizes.constFind(text);
        if (it == sizes.constEnd()) {
            double size = DrawText::fittedPointSize(p, box, font, kLabelFlags, text, kLabelMaxPointSize);
            // The toolkit ignores a point size of 0 or less and keeps 10.
            if (!(size > 0))
                size = 10;
            it = sizes.insert(text, size);
            fontSet = false;
        }
        return it.value();
    }

    QPainter* p;
    const QFont font;
    QHash<QString, double> sizes;
    bool used = false;
    // The fitted font now on the painter, if any.
    bool fontSet = false;
    double currentSize = 0;
};

}

Points::Points() : Shape(3), sum(0, 0) {}

void Points::draw(QPainter* p, ChCoord* cc, Box* bb, bool highlight, bool) const
{
    const QPen saved = p->pen();
    LabelPainter labels(p);
    for (const Point& q : points) {
        q.draw(p, cc, bb, highlight, true);
        if (showLabels)
            labels.draw(cc->toPixelX(q.x), cc->toPixelY(q.y), q.label);
    }
    labels.finish();
    if (connect) {
        if (useOwnPen)
            p->setPen(pen.pen);
        for (qsizetype i = 0; i + 1 < points.size(); ++i)
            Line(points[i], points[i + 1]).draw(p, cc, bb, highlight, connectExt);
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
