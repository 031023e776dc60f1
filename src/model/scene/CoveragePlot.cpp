#include "model/scene/CoveragePlot.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <cmath>
#include <optional>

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
    bool holds(int c) const { return first <= c && c <= last; }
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

// Runs of pixels in consecutive columns, one or more to a column; a column
// without a pixel ends the run.
class Runs {
public:
    void add(int column, std::optional<int> row)
    {
        if (!row) {
            open = false;
            return;
        }
        if (!open || (runs.back().last().x() != column - 1 && runs.back().last().x() != column))
            runs.emplace_back();
        open = true;
        // A repeated pixel would make a segment of no length, which the
        // toolkit's one-pixel lines may leave out at the end of a line.
        const QPoint point(column, *row);
        if (runs.back().isEmpty() || runs.back().last() != point)
            runs.back().append(point);
    }
    // A one-pixel line through the pixels.
    void drawThin(QPainter* p) const
    {
        for (const QPolygon& r : runs) {
            if (r.size() == 1)
                p->drawPoint(r.first());
            else
                p->drawPolyline(r);
        }
    }
    // A wide line through the pixels' middles, from the left edge of the
    // run's first column to the right edge of its last, cut to those
    // columns: its width and joins reach no column beyond the run.
    void drawWide(QPainter* p) const
    {
        constexpr int kTall = static_cast<int>(PixelClamp::kLimit);
        for (const QPolygon& r : runs) {
            QPolygonF line;
            line.reserve(r.size() + 2);
            line.append(QPointF(r.first().x(), r.first().y() + 0.5));
            for (const QPoint& point : r)
                line.append(QPointF(point.x() + 0.5, point.y() + 0.5));
            line.append(QPointF(r.last().x() + 1, r.last().y() + 0.5));
            p->save();
            p->setClipRect(QRect(r.first().x(), -kTall, r.last().x() - r.first().x() + 1, 2 * kTall),
                           Qt::IntersectClip);
            p->drawPolyline(line);
            p->restore();
        }
    }

private:
    std::vector<QPolygon> runs;
    bool open = false;
};

// One curve over the columns of its window: R at each column's middle (kept
// inside the window), and the peak itself in the column that holds it, so
// that a curve narrower than its pixels still reaches its height. Where the
// view does not cut it, it starts and ends at its feet, R = 0 within a pixel
// at ten widths from its centre: a window narrower than a pixel is one
// upright stroke from the feet to the peak.
void drawCurve(QPainter* p, const ChCoord& cc, const Physics::CrystalCurve& c, const Columns& view)
{
    if (!reflects(c))
        return;
    const double lower = c.windowLower();
    const double upper = c.windowUpper();
    const Columns whole = columnsOf(cc, lower, upper, kEverywhere);
    const Columns span = columnsOf(cc, lower, upper, view);
    if (span.empty())
        return;
    const std::optional<int> peakColumn = columnOf(cc.toPixelX(peakEnergy(c)));
    const std::optional<int> foot = rowOf(cc, 0);
    Runs runs;
    if (whole.first == span.first)
        runs.add(span.first, foot);
    for (int x = span.first; x <= span.last; ++x) {
        const double r = peakColumn == x ? c.peak() : c.reflectivity(std::clamp(energyAt(cc, x), lower, upper));
        runs.add(x, rowOf(cc, r));
    }
    if (whole.last == span.last)
        runs.add(span.last, foot);
    runs.drawThin(p);
}

// The envelope at the middle of each column of the view that some crystal's
// window reaches, lifted to the highest peak that the column holds.
void drawEnvelope(QPainter* p, const ChCoord& cc, const std::vector<Physics::CrystalCurve>& row, const Columns& view)
{
    if (row.empty() || view.empty())
        return;
    const int n = view.last - view.first + 1;
    std::vector<double> best(static_cast<std::size_t>(n), -1);
    const double e0 = energyAt(cc, view.first);
    const double e1 = energyAt(cc, view.last);
    if (n == 1) {
        const Physics::EnvelopePoint point = Physics::envelopeAt(row, e0);
        if (point.crystal >= 0)
            best[0] = point.reflectivity;
    } else {
        // The sweep runs up in energy; a view whose x runs the other way
        // reads the points backwards.
        const bool upwards = e0 <= e1;
        const std::vector<Physics::EnvelopePoint> points =
            Physics::envelope(row, std::min(e0, e1), std::max(e0, e1), n);
        for (int i = 0; i < n; ++i) {
            const Physics::EnvelopePoint& point = points[static_cast<std::size_t>(upwards ? i : n - 1 - i)];
            if (point.crystal >= 0)
                best[static_cast<std::size_t>(i)] = point.reflectivity;
        }
    }
    for (const Physics::CrystalCurve& c : row) {
        if (!reflects(c))
            continue;
        const std::optional<int> column = columnOf(cc.toPixelX(peakEnergy(c)));
        if (column && view.holds(*column)) {
            double& b = best[static_cast<std::size_t>(*column - view.first)];
            b = std::max(b, c.peak());
        }
    }
    // Each stretch of the envelope starts and ends at the feet of the
    // curves whose windows begin and end there, unless the view cuts it.
    const std::optional<int> foot = rowOf(cc, 0);
    Runs runs;
    for (int i = 0; i < n; ++i) {
        const double b = best[static_cast<std::size_t>(i)];
        const bool on = b >= 0;
        const bool before = i > 0 && best[static_cast<std::size_t>(i - 1)] >= 0;
        const bool after = i + 1 < n && best[static_cast<std::size_t>(i + 1)] >= 0;
        if (!on) {
            runs.add(view.first + i, std::nullopt);
            continue;
        }
        if (!before && i > 0)
            runs.add(view.first + i, foot);
        runs.add(view.first + i, rowOf(cc, b));
        if (!after && i + 1 < n)
            runs.add(view.first + i, foot);
    }
    // Round joins keep the rim over a sharp peak as wide as along a flank.
    p->setPen(QPen(envelopeColour(), kEnvelopeWidth, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    runs.drawWide(p);
}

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
QRectF whole(const QRectF& r)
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
    return QColor(30, 30, 30);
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
    p->save();
    p->setRenderHint(QPainter::Antialiasing, false);
    p->setBrush(Qt::NoBrush);
    drawEnvelope(p, *cc, row, view);
    for (const bool harmonics : {true, false}) {
        for (const Curve& c : curves) {
            if (!c.curve || c.harmonic != harmonics)
                continue;
            p->setPen(curvePen(c.harmonic ? harmonicColour(c.colour) : c.colour));
            drawCurve(p, *cc, *c.curve, view);
        }
    }
    p->restore();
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
    const double energyWidth = widthOf(metrics, energyTitle()) + 2 * kPadding;
    places.energyTitle = whole(QRectF(canvas.center().x() - energyWidth / 2, band + kGap, energyWidth, line));

    const double reflectivityLength = widthOf(metrics, reflectivityTitle()) + 2 * kPadding;
    const double below = band + kGap;
    const double middle = (below + canvas.bottom()) / 2;
    places.reflectivityTitle =
        whole(QRectF(labelsRight + kGap, std::max(below, middle - reflectivityLength / 2), line, reflectivityLength));

    double legendWidth = 0;
    const QStringList texts = legendTexts(withHarmonics);
    for (const QString& t : texts)
        legendWidth = std::max(legendWidth, widthOf(metrics, t));
    legendWidth += 2 * kPadding + kSampleLength + kSampleGap;
    const double legendHeight = 2 * kPadding + line * static_cast<double>(texts.size());
    QRectF legend(canvas.right() - kInset - legendWidth, band + kGap, legendWidth, legendHeight);
    if (whole(legend).intersects(places.energyTitle))
        legend.moveTop(places.energyTitle.bottom() + kGap);
    places.legend = whole(legend);

    if (!hover.isEmpty()) {
        const double hoverWidth = widthOf(metrics, hover) + 2 * kPadding;
        places.hover =
            whole(QRectF(canvas.right() - kInset - hoverWidth, canvas.bottom() - kInset - line, hoverWidth, line));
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
        const int y = static_cast<int>(top + line / 2);
        const int x0 = static_cast<int>(legend.left() + kPadding);
        QPen pen = pens[i];
        pen.setCapStyle(Qt::FlatCap);
        p->setPen(pen);
        p->drawLine(x0, y, x0 + static_cast<int>(kSampleLength), y);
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
    // Reading upwards: turned a quarter turn about the title's lower left corner.
    const QRectF r = places.reflectivityTitle;
    p->translate(r.left(), r.bottom());
    p->rotate(-90);
    QRectF turned(0, 0, r.height(), r.width());
    text.drawInRect(p, turned, font, Qt::AlignCenter, 0, reflectivityTitle(), 10);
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

void drawHover(QPainter* p, const ChCoord* cc, const DrawText& text, const QString& hover)
{
    if (hover.isEmpty())
        return;
    const QFont font;
    QRectF box = placesOf(*cc, QFontMetricsF(font, p->device()), false, hover).hover;
    p->save();
    fillPatch(p, box, false);
    p->setPen(kTextColour);
    text.drawInRect(p, box, font, Qt::AlignCenter, 0, hover, 10);
    p->restore();
}

}
