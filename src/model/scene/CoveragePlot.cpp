#include "model/scene/CoveragePlot.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QHash>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "model/geometry/PainterImage.h"
#include "model/physics/EnergyCoverage.h"
#include "model/plot/ChCoord.h"
#include "model/plot/DrawText.h"
#include "model/plot/Grid.h"
#include "model/plot/PixelClamp.h"

namespace CoveragePlot {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("CoveragePlot", text);
}

const QColor kTextColour(40, 40, 40);
const QColor kFrameColour(160, 160, 160);
const QColor kPatchColour(255, 255, 255);
// Pixels between the texts and the labels, and from the canvas's edges.
constexpr double kGap = Grid::kLabelGap;
constexpr double kInset = 4;
// Inside a patch: the margin around its text, and the legend's sample lines.
constexpr double kPadding = 3;
constexpr double kSampleLength = 24;
constexpr double kSampleGap = 6;

// A run of pixel columns, first to last inclusive.
struct Columns {
    int first = 0;
    int last = -1;
    bool empty() const { return last < first; }
};

// The pixel column an x pixel position falls in; none when not finite.
std::optional<int> columnOf(double px)
{
    return std::isfinite(px) ? PixelClamp::toPixel(std::floor(px)) : std::nullopt;
}

// Wider than any canvas: PixelClamp keeps every pixel within it.
constexpr Columns kEverywhere{-2 * static_cast<int>(PixelClamp::kLimit), 2 * static_cast<int>(PixelClamp::kLimit)};

Columns viewColumns(const ChCoord& cc)
{
    const auto first = columnOf(std::min(cc.pixX0, cc.pixX1));
    const auto end = columnOf(std::ceil(std::max(cc.pixX0, cc.pixX1)));
    if (!first || !end)
        return {};
    return {*first, *end - 1};
}

// The columns that energies from lower to upper fall in, within the view.
Columns columnsOf(const ChCoord& cc, double lower, double upper, const Columns& view)
{
    const double a = cc.toPixelX(lower);
    const double b = cc.toPixelX(upper);
    const auto first = columnOf(std::min(a, b));
    const auto last = columnOf(std::max(a, b));
    if (!first || !last)
        return {};
    return {std::max(*first, view.first), std::min(*last, view.last)};
}

// The energy at the middle of a column.
double energyAt(const ChCoord& cc, int column)
{
    return cc.toRealX(column + 0.5);
}

std::optional<int> rowOf(const ChCoord& cc, double reflectivity)
{
    const double py = cc.toPixelY(reflectivity);
    return std::isfinite(py) ? PixelClamp::toPixel(std::floor(py)) : std::nullopt;
}

bool reflects(const Physics::CrystalCurve& c)
{
    return c.peak() > 0 && std::isfinite(c.windowLower()) && std::isfinite(c.windowUpper());
}

double peakEnergy(const Physics::CrystalCurve& c)
{
    return c.energy() + c.figures().peakAt * c.evPerRad();
}

// The rows a line takes in one pixel column, top to bottom; none when top
// lies below bottom.
struct Span {
    int top = 1;
    int bottom = 0;
    bool none() const { return top > bottom; }
    void add(int row)
    {
        top = none() ? row : std::min(top, row);
        bottom = none() ? row : std::max(bottom, row);
    }
    void add(const Span& s)
    {
        if (!s.none()) {
            add(s.top);
            add(s.bottom);
        }
    }
};

constexpr int kNoRow = std::numeric_limits<int>::min();

// A line in pixels, one row to a column from `first` on (kNoRow: none in
// that column). It comes down to the feet, R = 0, at its first and last
// columns when they are the ends of a curve's window rather than the view's
// edges, and on either side of a column without a row.
struct Trace {
    int first = 0;
    std::vector<int> rows;
    bool feetFirst = false;
    bool feetLast = false;
    bool feetAtGaps = false;
};

// R at each column of a curve's window within the view: at the column's
// middle, kept inside the window, and the peak itself in the column that
// holds it, so that a curve narrower than its pixels still reaches its
// height. each(column, R) sees every value.
template <typename Each>
Trace traceOf(const ChCoord& cc, const Physics::CrystalCurve& c, const Columns& view, Each each)
{
    Trace t;
    if (!reflects(c))
        return t;
    const double lower = c.windowLower();
    const double upper = c.windowUpper();
    const Columns whole = columnsOf(cc, lower, upper, kEverywhere);
    const Columns span = columnsOf(cc, lower, upper, view);
    if (span.empty())
        return t;
    t.first = span.first;
    t.feetFirst = whole.first == span.first;
    t.feetLast = whole.last == span.last;
    t.rows.reserve(static_cast<std::size_t>(span.last - span.first + 1));
    const std::optional<int> peakColumn = columnOf(cc.toPixelX(peakEnergy(c)));
    for (int x = span.first; x <= span.last; ++x) {
        const double r = peakColumn == x ? c.peak() : c.reflectivity(std::clamp(energyAt(cc, x), lower, upper));
        const std::optional<int> row = std::isfinite(r) ? rowOf(cc, r) : std::nullopt;
        t.rows.push_back(row ? *row : kNoRow);
        if (row)
            each(x, r);
    }
    return t;
}

// The pixels of a one-pixel line through a trace: each column from its own
// row half way to each neighbour's, so that steep stretches join up, and
// down to the feet where the trace has them.
std::vector<Span> thinSpans(const Trace& t, std::optional<int> foot)
{
    const auto n = static_cast<int>(t.rows.size());
    std::vector<Span> out(t.rows.size());
    const auto rowAt = [&](int i) { return i >= 0 && i < n ? t.rows[static_cast<std::size_t>(i)] : kNoRow; };
    for (int i = 0; i < n; ++i) {
        const int y = rowAt(i);
        if (y == kNoRow)
            continue;
        Span& s = out[static_cast<std::size_t>(i)];
        s.add(y);
        for (const int k : {i - 1, i + 1}) {
            const int z = rowAt(k);
            if (z != kNoRow)
                s.add(y + (z - y) / 2);
            const bool end = k < 0 ? t.feetFirst : k >= n ? t.feetLast : t.feetAtGaps;
            if (z == kNoRow && end && foot)
                s.add(*foot);
        }
    }
    return out;
}

// The same line `width` pixels wide: each column's pixels with those of its
// neighbours and as many rows above and below, within the stretch of the
// trace that the column belongs to.
std::vector<Span> wideSpans(const std::vector<Span>& thin, int width)
{
    const int half = (width - 1) / 2;
    std::vector<Span> out(thin.size());
    for (std::size_t i = 0; i < thin.size(); ++i) {
        if (thin[i].none())
            continue;
        Span& s = out[i];
        s.add(thin[i]);
        if (i > 0)
            s.add(thin[i - 1]);
        if (i + 1 < thin.size())
            s.add(thin[i + 1]);
        s.top -= half;
        s.bottom += half;
    }
    return out;
}

// Puts down the spans of lines in opaque colours: straight into the image
// behind the painter where it can (a thousand curves come to a hundred
// thousand short runs of pixels, which the toolkit's lines would take tens
// of milliseconds for), else through the painter.
class SpanWriter {
public:
    explicit SpanWriter(QPainter* p) : p(p), target(PainterImage::of(p))
    {
        if (target
            && (!target->areaKnown || p->opacity() != 1.0
                || p->compositionMode() != QPainter::CompositionMode_SourceOver))
            target.reset();
    }

    void put(int first, const std::vector<Span>& spans, const QColor& colour) const
    {
        const bool direct = target && colour.alpha() == 255;
        const quint32 pixel = colour.rgba();
        for (std::size_t i = 0; i < spans.size(); ++i) {
            const Span& s = spans[i];
            if (s.none())
                continue;
            const int x = first + static_cast<int>(i);
            if (!direct) {
                p->fillRect(QRect(x, s.top, 1, s.bottom - s.top + 1), colour);
                continue;
            }
            const QRect& area = target->area;
            if (x < area.left() || x > area.right())
                continue;
            for (int y = std::max(s.top, area.top()); y <= std::min(s.bottom, area.bottom()); ++y)
                *target->pixelAt(x, y) = pixel;
        }
    }

private:
    QPainter* p;
    std::optional<PainterImage> target;
};

// The legend's sample of a curve.
QPen curvePen(const QColor& colour)
{
    QPen pen(colour, 1);
    pen.setCosmetic(true);
    return pen;
}

// The canvas in pixels.
QRectF canvasOf(const ChCoord& cc)
{
    return QRectF(QPointF(std::min(cc.pixX0, cc.pixX1), std::min(cc.pixY0, cc.pixY1)),
                  QPointF(std::max(cc.pixX0, cc.pixX1), std::max(cc.pixY0, cc.pixY1)));
}

// A rectangle out to whole pixels.
QRectF outToPixels(const QRectF& r)
{
    return QRectF(QPointF(std::floor(r.left()), std::floor(r.top())),
                  QPointF(std::ceil(r.right()), std::ceil(r.bottom())));
}

QString energyTitle()
{
    return tr("Energy [eV]");
}

QString reflectivityTitle()
{
    return tr("Reflectivity");
}

QStringList legendTexts(bool withHarmonics)
{
    QStringList texts{tr("each crystal's reflectivity"), tr("envelope: the best crystal")};
    if (withHarmonics)
        texts.append(tr("harmonics of crystal 1"));
    return texts;
}

double widthOf(const QFontMetricsF& metrics, const QString& text)
{
    return metrics.horizontalAdvance(text);
}

void fillPatch(QPainter* p, const QRectF& patch, bool framed)
{
    p->fillRect(patch, kPatchColour);
    if (framed) {
        p->setPen(QPen(kFrameColour, 1));
        p->setBrush(Qt::NoBrush);
        p->drawRect(patch.adjusted(0, 0, -1, -1));
    }
}

} // namespace

QColor harmonicColour(const QColor& colour)
{
    // Half way to white: plainly the same hue, plainly not a crystal's own curve.
    return QColor((colour.red() + 255) / 2, (colour.green() + 255) / 2, (colour.blue() + 255) / 2);
}

QColor envelopeColour()
{
    return QColor(160, 160, 160);
}

void Frame::add(const Physics::CrystalCurve& curve)
{
    const std::optional<Physics::Band> band = Physics::band(curve);
    if (!band || !std::isfinite(band->lower) || !std::isfinite(band->upper))
        return;
    lower = std::min(lower, band->lower);
    upper = std::max(upper, band->upper);
    widest = std::max(widest, band->upper - band->lower);
}

QRectF Frame::fitted() const
{
    const double height = kHighestShown - kLowestShown;
    if (!(lower <= upper))
        return QRectF(-10, kLowestShown, 20, height);
    double margin = std::max(0.1 * (upper - lower), widest);
    // Bands of no width: a little room around them that the energy's own
    // rounding does not swallow.
    if (!(margin > 1e-9 * std::max(std::fabs(lower), std::fabs(upper))))
        margin = std::max(1.0, 1e-6 * std::max(std::fabs(lower), std::fabs(upper)));
    const double x0 = lower - margin;
    const double x1 = upper + margin;
    if (!std::isfinite(x0) || !std::isfinite(x1) || !(x1 - x0 > 0) || !std::isfinite(x1 - x0))
        return QRectF(-10, kLowestShown, 20, height);
    return QRectF(x0, kLowestShown, x1 - x0, height);
}

void draw(QPainter* p, const ChCoord* cc, const QList<Curve>& curves, const std::vector<Physics::CrystalCurve>& row)
{
    const Columns view = viewColumns(*cc);
    // A view of no extent in energy or reflectivity shows nothing.
    const double width = cc->realX1 - cc->realX0;
    const double height = cc->realY1 - cc->realY0;
    if (view.empty() || !std::isfinite(width) || width == 0 || !std::isfinite(height) || height == 0)
        return;
    const std::optional<int> foot = rowOf(*cc, 0);

    // The row's curves are sampled once: the envelope takes the highest of
    // their values in each column, and those of them that are drawn are
    // drawn from the same samples.
    Trace envelope;
    envelope.first = view.first;
    envelope.feetAtGaps = true;
    std::vector<double> best(static_cast<std::size_t>(view.last - view.first + 1), -1);
    const auto highest = [&](int column, double r) {
        double& b = best[static_cast<std::size_t>(column - view.first)];
        b = std::max(b, r);
    };
    std::vector<Trace> traces;
    traces.reserve(row.size());
    QHash<const Physics::CrystalCurve*, std::size_t> traced;
    traced.reserve(static_cast<qsizetype>(row.size()));
    for (std::size_t i = 0; i < row.size(); ++i) {
        traces.push_back(traceOf(*cc, row[i], view, highest));
        traced.insert(&row[i], i);
    }
    envelope.rows.reserve(best.size());
    for (const double b : best) {
        const std::optional<int> y = b >= 0 ? rowOf(*cc, b) : std::nullopt;
        envelope.rows.push_back(y ? *y : kNoRow);
    }

    const SpanWriter writer(p);
    writer.put(envelope.first, wideSpans(thinSpans(envelope, foot), kEnvelopeWidth), envelopeColour());
    for (const bool harmonics : {true, false}) {
        for (const Curve& c : curves) {
            if (!c.curve || c.harmonic != harmonics)
                continue;
            const auto it = traced.constFind(c.curve);
            const Trace own = it == traced.constEnd() ? traceOf(*cc, *c.curve, view, [](int, double) {}) : Trace();
            const Trace& t = it == traced.constEnd() ? own : traces[it.value()];
            writer.put(t.first, thinSpans(t, foot), c.harmonic ? harmonicColour(c.colour) : c.colour);
        }
    }
}

Places placesOf(const ChCoord& cc, const QFontMetricsF& metrics, bool withHarmonics, const QString& hover)
{
    const QRectF canvas = canvasOf(cc);
    const double line = std::ceil(metrics.height());

    // The x axis's labels run along the top in one band; the y axis's go
    // down the left edge below it.
    double band = canvas.top();
    double labelsRight = canvas.left();
    const QList<Grid::Label> labels = Grid::labels(cc, metrics);
    for (const Grid::Label& l : labels) {
        if (l.patch.top() < canvas.top() + line)
            band = std::max(band, l.patch.bottom());
    }
    for (const Grid::Label& l : labels) {
        if (l.patch.top() >= band)
            labelsRight = std::max(labelsRight, l.patch.right());
    }

    Places places;
    // The titles stand in the margin above R = 1, clear of the curves: the
    // reflectivity's at the left beside the y axis's labels, the energy's in
    // the middle, moved right where the two would meet.
    const double reflectivityWidth = widthOf(metrics, reflectivityTitle()) + 2 * kPadding;
    places.reflectivityTitle = outToPixels(QRectF(labelsRight + kGap, band + kGap, reflectivityWidth, line));
    const double energyWidth = widthOf(metrics, energyTitle()) + 2 * kPadding;
    QRectF energy(canvas.center().x() - energyWidth / 2, band + kGap, energyWidth, line);
    if (outToPixels(energy).intersects(places.reflectivityTitle))
        energy.moveLeft(places.reflectivityTitle.right() + kGap);
    places.energyTitle = outToPixels(energy);

    double legendWidth = 0;
    const QStringList texts = legendTexts(withHarmonics);
    for (const QString& t : texts)
        legendWidth = std::max(legendWidth, widthOf(metrics, t));
    legendWidth += 2 * kPadding + kSampleLength + kSampleGap;
    const double legendHeight = 2 * kPadding + line * static_cast<double>(texts.size());
    QRectF legend(canvas.right() - kInset - legendWidth, band + kGap, legendWidth, legendHeight);
    if (outToPixels(legend).intersects(places.energyTitle))
        legend.moveTop(places.energyTitle.bottom() + kGap);
    // Where the margin above R = 1 has no room for it, the legend goes to
    // the lower left, over the curves' feet rather than their peaks.
    const double unity = cc.toPixelY(1.0);
    const bool below = std::isfinite(unity) && legend.bottom() > unity && unity > canvas.top();
    if (below)
        legend.moveTopLeft(QPointF(labelsRight + kGap, canvas.bottom() - kInset - legendHeight));
    places.legend = outToPixels(legend);

    if (!hover.isEmpty()) {
        const double hoverWidth = widthOf(metrics, hover) + 2 * kPadding;
        QRectF box(canvas.right() - kInset - hoverWidth, canvas.bottom() - kInset - line, hoverWidth, line);
        // Above the legend where both want the bottom of a narrow canvas.
        if (below && outToPixels(box).intersects(places.legend))
            box.moveBottom(places.legend.top() - kGap);
        places.hover = outToPixels(box);
    }
    return places;
}

void drawLegend(QPainter* p, const ChCoord* cc, const DrawText& text, const QColor& crystalColour, bool withHarmonics)
{
    const QFont font;
    const QFontMetricsF metrics(font, p->device());
    const QRectF legend = placesOf(*cc, metrics, withHarmonics, QString()).legend;
    const double line = std::ceil(metrics.height());
    const QStringList texts = legendTexts(withHarmonics);
    const QPen pens[3] = {curvePen(crystalColour), QPen(envelopeColour(), kEnvelopeWidth),
                          curvePen(harmonicColour(crystalColour))};

    p->save();
    p->setRenderHint(QPainter::Antialiasing, false);
    fillPatch(p, legend, true);
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const double top = legend.top() + kPadding + line * static_cast<double>(i);
        const double y = std::floor(top + line / 2);
        const double x0 = legend.left() + kPadding;
        QPen pen = pens[i];
        pen.setCapStyle(Qt::FlatCap);
        p->setPen(pen);
        p->drawLine(QLineF(x0, y, x0 + kSampleLength, y));
        p->setPen(kTextColour);
        const double left = legend.left() + kPadding + kSampleLength + kSampleGap;
        QRectF box(left, top, legend.right() - kPadding - left, line);
        text.drawInRect(p, box, font, Qt::AlignLeft | Qt::AlignVCenter, 0, texts[i], 10);
    }
    p->restore();
}

void drawAxisTitles(QPainter* p, const ChCoord* cc, const DrawText& text)
{
    const QFont font;
    const Places places = placesOf(*cc, QFontMetricsF(font, p->device()), false, QString());
    p->save();
    fillPatch(p, places.energyTitle, false);
    fillPatch(p, places.reflectivityTitle, false);
    p->setPen(kTextColour);
    QRectF box = places.energyTitle;
    text.drawInRect(p, box, font, Qt::AlignCenter, 0, energyTitle(), 10);
    box = places.reflectivityTitle;
    text.drawInRect(p, box, font, Qt::AlignCenter, 0, reflectivityTitle(), 10);
    p->restore();
}

QString hoverText(const std::vector<Physics::CrystalCurve>& row, const std::vector<int>& numbers, double energy)
{
    const Physics::EnvelopePoint point = Physics::envelopeAt(row, energy);
    const QString e = QString::number(energy, 'f', 2);
    if (point.crystal < 0 || !(point.reflectivity > 0))
        return tr("%1 eV: no crystal reflects").arg(e);
    const auto i = static_cast<std::size_t>(point.crystal);
    const int number = i < numbers.size() ? numbers[i] : point.crystal + 1;
    return tr("%1 eV: crystal %2 reflects %3 %")
        .arg(e, QString::number(number), QString::number(100 * point.reflectivity, 'f', 1));
}

void drawHover(QPainter* p, const ChCoord* cc, const DrawText& text, const QString& hover, bool withHarmonics)
{
    if (hover.isEmpty())
        return;
    const QFont font;
    QRectF box = placesOf(*cc, QFontMetricsF(font, p->device()), withHarmonics, hover).hover;
    p->save();
    fillPatch(p, box, false);
    p->setPen(kTextColour);
    text.drawInRect(p, box, font, Qt::AlignCenter, 0, hover, 10);
    p->restore();
}

}
