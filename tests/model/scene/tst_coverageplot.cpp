// What a row of crystals delivers, as a picture: each crystal's reflectivity
// curve in its colour over its window, the envelope of the row as a dark
// line that follows the best crystal, the harmonics lighter, a default view
// of the FWHM bands from 0 to 1, what hovering reads, and the legend and
// axis titles in their places.

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QRegularExpression>
#include <QTranslator>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "model/physics/CurveSupport.h"
#include "model/physics/EnergyCoverage.h"
#include "model/plot/ChCoord.h"
#include "model/plot/DrawText.h"
#include "model/plot/Grid.h"
#include "model/scene/CoveragePlot.h"
#include "support/TestSupport.h"

using CrystalPresets::Structure;
using Physics::CrystalCurve;

namespace {

CrystalCurve curveOf(Structure structure, int h, int k, int l, double energy, double mosaic = 0, double thickness = 0)
{
    return Physics::crystalCurve(CurveSupport::beamOf(structure, h, k, l, energy, thickness), mosaic,
                                 CrystalPresets::of(Structure::Graphite).blockUm, Physics::Polarisation::Sigma);
}

double peakEnergy(const CrystalCurve& c)
{
    return c.energy() + c.figures().peakAt * c.evPerRad();
}

// Three Si(111) crystals 15 eV apart at 8 keV, about 1.1 eV wide each, and
// a graphite (HOPG, 0.4 degrees, 1 mm) crystal some 300 eV wide among them:
// it is the best crystal between the silicon peaks, and they above it.
// Their numbers in the row are 4 to 7.
struct Row {
    std::vector<CrystalCurve> curves{curveOf(Structure::Si, 1, 1, 1, 8000), curveOf(Structure::Si, 1, 1, 1, 7985),
                                     curveOf(Structure::Si, 1, 1, 1, 7970),
                                     curveOf(Structure::Graphite, 0, 0, 2, 7985, 0.4, 1000)};
    std::vector<int> numbers{4, 5, 6, 7};
    QList<QColor> colours{QColor(0, 160, 0), QColor(0, 0, 255), QColor(200, 0, 0), QColor(200, 120, 0)};

    QList<CoveragePlot::Curve> drawn(std::size_t from = 0, std::size_t to = 4) const
    {
        QList<CoveragePlot::Curve> out;
        for (std::size_t i = from; i < to; ++i)
            out.append({&curves[i], numbers[i], colours[static_cast<qsizetype>(i)], false});
        return out;
    }
    std::vector<CrystalCurve> silicon() const { return {curves[0], curves[1], curves[2]}; }
};

const Row& theRow()
{
    static const Row row;
    return row;
}

// A canvas of w x h pixels over energies e0 to e1 and the reflectivities of
// the fitted view.
struct Canvas {
    QImage image;
    ChCoord cc;

    Canvas(int w, int h, double e0, double e1) : image(w, h, QImage::Format_RGB32)
    {
        image.fill(Qt::white);
        cc.setPixelRect(0, h, w, 0);
        cc.setRealRect(e0, CoveragePlot::kLowestShown, e1, CoveragePlot::kHighestShown);
    }
    int column(double energy) const { return static_cast<int>(std::floor(cc.toPixelX(energy))); }
    int row(double reflectivity) const { return static_cast<int>(std::floor(cc.toPixelY(reflectivity))); }
    double middle(int column) const { return cc.toRealX(column + 0.5); }
    void draw(const QList<CoveragePlot::Curve>& curves, const std::vector<CrystalCurve>& row)
    {
        QPainter p(&image);
        CoveragePlot::draw(&p, &cc, curves, row);
    }
    // The rows of column x in a colour, top to bottom.
    std::vector<int> rowsIn(int x, const QColor& colour) const
    {
        std::vector<int> out;
        for (int y = 0; y < image.height(); ++y) {
            if (image.pixelColor(x, y) == colour)
                out.push_back(y);
        }
        return out;
    }
    // The columns that hold a colour, left to right.
    std::vector<int> columnsIn(const QColor& colour) const
    {
        std::vector<int> out;
        for (int x = 0; x < image.width(); ++x) {
            if (!rowsIn(x, colour).empty())
                out.push_back(x);
        }
        return out;
    }
    // The bounding box of every pixel that is not white.
    QRect ink(const QRect& within) const
    {
        QRect box;
        for (int y = within.top(); y <= within.bottom(); ++y)
            for (int x = within.left(); x <= within.right(); ++x)
                if (image.pixelColor(x, y) != QColor(Qt::white))
                    box |= QRect(x, y, 1, 1);
        return box;
    }
};

// What a crystal's curve shows in pixel column x: R at the column's middle
// kept inside the window, its peak in the peak's column; nothing in the
// columns its window does not reach.
std::optional<double> shownAt(const Canvas& canvas, const CrystalCurve& c, int x)
{
    if (x < canvas.column(c.windowLower()) || x > canvas.column(c.windowUpper()))
        return std::nullopt;
    if (canvas.column(peakEnergy(c)) == x)
        return c.peak();
    return c.reflectivity(std::clamp(canvas.middle(x), c.windowLower(), c.windowUpper()));
}

// The rows a line reaches in one column, top to bottom; none when empty.
struct Reach {
    int top = -1, bottom = -1;
    bool none() const { return top < 0; }
    void add(int row)
    {
        top = none() ? row : std::min(top, row);
        bottom = std::max(bottom, row);
    }
};

// Checks that a line in a colour follows the rows `expected`. In each
// column it fills every row from the expected top to the expected bottom,
// and those of its neighbours up to `cover` columns either side; it runs no
// further than its neighbours' rows `reach` columns either side, give or take
// `slack` rows; neighbouring columns' pixels touch, so that the line has no
// gap; and it is absent where none is expected.
void checkTrace(const Canvas& canvas, const QColor& colour, const std::vector<Reach>& expected, int cover, int reach,
                int slack)
{
    const int n = static_cast<int>(expected.size());
    const auto around = [&](int x, int by) {
        Reach r;
        for (int k = x - by; k <= x + by; ++k) {
            const Reach& other = k >= 0 && k < n ? expected[static_cast<std::size_t>(k)] : Reach();
            if (!other.none()) {
                r.add(other.top);
                r.add(other.bottom);
            }
        }
        return r;
    };
    Reach previous;
    for (int x = 0; x < n; ++x) {
        const Reach& e = expected[static_cast<std::size_t>(x)];
        const std::vector<int> rows = canvas.rowsIn(x, colour);
        const QByteArray where = "column " + QByteArray::number(x) + ", rows " + QByteArray::number(e.top) + " to "
            + QByteArray::number(e.bottom);
        if (e.none()) {
            QVERIFY2(rows.empty(), where.constData());
            previous = Reach();
            continue;
        }
        const Reach filled = around(x, cover);
        for (int y = filled.top; y <= filled.bottom; ++y)
            QVERIFY2(std::binary_search(rows.begin(), rows.end(), y),
                     (where + ": " + QByteArray::number(y)).constData());
        const Reach bound = around(x, reach);
        QVERIFY2(rows.front() >= bound.top - slack && rows.back() <= bound.bottom + slack, where.constData());
        if (!previous.none())
            QVERIFY2(rows.front() <= previous.bottom + 1 && previous.top <= rows.back() + 1, where.constData());
        previous = Reach();
        previous.add(rows.front());
        previous.add(rows.back());
    }
}

// The views of the tests, over 450 pixel columns.
struct View {
    double lower, upper;
};
const View kWholeRow{7940, 8030}; // 5 columns to the eV: a silicon curve spans 5 columns
const View kZoomedOut{7000, 9000}; // 4.4 eV to the column: a silicon curve is narrower than one
const View kFarOut{0, 20000}; // 44 eV to the column: a silicon window is narrower than one
const View kOnePeak{7999, 8002}; // the first crystal's top alone, its window far beyond the view
const View kFarAway{5000, 5100}; // no silicon window reaches it; the graphite's does

// A curve that counts how often R is evaluated, over a real one.
class Counted : public Physics::Reflectivity {
public:
    Counted(const Physics::Reflectivity& inner, long long& count) : inner(inner), count(count) { }
    double at(double deviation) const override
    {
        ++count;
        return inner.at(deviation);
    }
    double tail(double from, bool upwards) const override { return inner.tail(from, upwards); }
    double searchLower() const override { return inner.searchLower(); }
    double searchUpper() const override { return inner.searchUpper(); }

private:
    const Physics::Reflectivity& inner;
    long long& count;
};

CrystalCurve counted(const CrystalCurve& c, long long& count)
{
    return CrystalCurve(std::make_shared<Counted>(c.curve(), count), c.figures(), c.energy(),
                        std::atan2(c.energy(), c.evPerRad()));
}

// A crystal that reflects nothing: R = 0 everywhere, figures of zero.
class Nothing : public Physics::Reflectivity {
public:
    double at(double) const override { return 0; }
    double tail(double, bool) const override { return 0; }
    double searchLower() const override { return -1; }
    double searchUpper() const override { return 1; }
};

CrystalCurve nothing()
{
    return CrystalCurve(std::make_shared<Nothing>(), Physics::CurveFigures(), 8000, 0.5);
}

// Every pair of rectangles apart.
bool disjoint(const QList<QRectF>& rects, QByteArray& which)
{
    for (qsizetype i = 0; i < rects.size(); ++i)
        for (qsizetype j = i + 1; j < rects.size(); ++j)
            if (rects[i].intersects(rects[j])) {
                which = QByteArray::number(i) + " and " + QByteArray::number(j);
                return false;
            }
    return true;
}

} // namespace

Q_DECLARE_METATYPE(View)

class TestCoveragePlot : public KirondelTest {
    Q_OBJECT
private Q_SLOTS:
    void views_data()
    {
        QTest::addColumn<View>("view");
        QTest::newRow("the whole row") << kWholeRow;
        QTest::newRow("zoomed out: curves narrower than a pixel") << kZoomedOut;
        QTest::newRow("far out: windows narrower than a pixel") << kFarOut;
        QTest::newRow("zoomed in on one peak") << kOnePeak;
        QTest::newRow("far from the silicon") << kFarAway;
        // Columns of 40 eV, the first crystal's peak at the right end of one
        // of them and the rest of its window in the next.
        const double edge = peakEnergy(theRow().curves[0]) + 1;
        QTest::newRow("a window across two pixels") << View{edge - 40 * 200, edge + 40 * 250};
    }

    void aCurvePeaksInItsColour_data() { views_data(); }
    void aCurvePeaksInItsColour()
    {
        // Each crystal, drawn over the row's envelope, reaches its peak at
        // the row where R = peak, in the column of the peak's energy, also
        // where its whole window is narrower than a pixel; nothing of it
        // lies above.
        QFETCH(View, view);
        const Row& row = theRow();
        for (std::size_t i = 0; i < row.curves.size(); ++i) {
            const CrystalCurve& c = row.curves[i];
            Canvas canvas(450, 270, view.lower, view.upper);
            canvas.draw(row.drawn(i, i + 1), row.curves);
            const int x = canvas.column(peakEnergy(c));
            if (x < 0 || x >= 450)
                continue;
            const QColor colour = row.colours[static_cast<qsizetype>(i)];
            const std::vector<int> rows = canvas.rowsIn(x, colour);
            QVERIFY2(!rows.empty() && rows.front() == canvas.row(c.peak()), QByteArray::number(int(i)));
        }
    }

    void nothingIsDrawnOutsideACurvesWindow_data() { views_data(); }
    void nothingIsDrawnOutsideACurvesWindow()
    {
        // Each curve covers the columns of its window within the view, from
        // the first to the last, and no other.
        QFETCH(View, view);
        const Row& row = theRow();
        for (std::size_t i = 0; i < row.curves.size(); ++i) {
            const CrystalCurve& c = row.curves[i];
            Canvas canvas(450, 270, view.lower, view.upper);
            canvas.draw(row.drawn(i, i + 1), {});
            const int first = std::max(0, canvas.column(c.windowLower()));
            const int last = std::min(449, canvas.column(c.windowUpper()));
            const std::vector<int> columns = canvas.columnsIn(row.colours[static_cast<qsizetype>(i)]);
            if (first > last) {
                QVERIFY(columns.empty());
                continue;
            }
            QVERIFY2(!columns.empty(), QByteArray::number(int(i)));
            QCOMPARE(columns.front(), first);
            QCOMPARE(columns.back(), last);
            QCOMPARE(columns.size(), std::size_t(last - first + 1));
        }
    }

    void theEnvelopeFollowsTheBestCrystal_data() { views_data(); }
    void theEnvelopeFollowsTheBestCrystal()
    {
        // In each column the envelope lies at the row of the highest of
        // what the crystals' curves show there (every crystal looked at, the
        // slow way). Three pixels wide, it fills the rows of its neighbours
        // either side too and a row more, and no further; it comes down to
        // the feet at the ends of each stretch. Where no crystal's window
        // reaches, there is none.
        QFETCH(View, view);
        // With the graphite, which is the best crystal between the peaks,
        // and without, where the silicon's windows leave gaps.
        for (const std::vector<CrystalCurve>& curves : {theRow().curves, theRow().silicon()}) {
            Canvas canvas(450, 270, view.lower, view.upper);
            canvas.draw({}, curves);
            std::vector<Reach> expected(450);
            for (int x = 0; x < 450; ++x) {
                double best = -1;
                for (const CrystalCurve& c : curves)
                    best = std::max(best, shownAt(canvas, c, x).value_or(-1));
                if (best >= 0)
                    expected[static_cast<std::size_t>(x)].add(canvas.row(best));
            }
            // Each stretch starts and ends at the feet, unless the view cuts it.
            std::vector<Reach> withFeet = expected;
            const auto has = [&](int k) { return k >= 0 && k < 450 && !expected[static_cast<std::size_t>(k)].none(); };
            for (int x = 0; x < 450; ++x) {
                if (has(x) && ((x > 0 && !has(x - 1)) || (x < 449 && !has(x + 1))))
                    withFeet[static_cast<std::size_t>(x)].add(canvas.row(0));
            }
            CHECKED(checkTrace(canvas, CoveragePlot::envelopeColour(), withFeet, 1, 2, 1));
        }
    }

    void aCurveFollowsItsReflectivity_data() { views_data(); }
    void aCurveFollowsItsReflectivity()
    {
        // Drawn alone, a curve lies in each column of its window at the row
        // of R at the column's middle, of its peak in the peak's column, and
        // joins its neighbours without a gap and without running past their
        // rows; it starts and ends at its feet.
        QFETCH(View, view);
        const Row& row = theRow();
        for (std::size_t i = 0; i < row.curves.size(); ++i) {
            const CrystalCurve& c = row.curves[i];
            Canvas canvas(450, 270, view.lower, view.upper);
            canvas.draw(row.drawn(i, i + 1), {});
            std::vector<Reach> expected(450);
            const int first = canvas.column(c.windowLower());
            const int last = canvas.column(c.windowUpper());
            for (int x = std::max(0, first); x <= std::min(449, last); ++x)
                expected[static_cast<std::size_t>(x)].add(canvas.row(*shownAt(canvas, c, x)));
            // The feet, at the window's own ends.
            for (const int x : {first, last}) {
                if (x >= 0 && x < 450)
                    expected[static_cast<std::size_t>(x)].add(canvas.row(0));
            }
            CHECKED(checkTrace(canvas, row.colours[static_cast<qsizetype>(i)], expected, 0, 1, 0));
        }
    }

    void theBestCrystalShowsItsColourInsideTheEnvelope()
    {
        // The curves go over the envelope: on each silicon peak, where that
        // crystal is the best, its colour shows with the dark rim around it;
        // between the peaks the graphite's colour shows in the rim.
        const Row& row = theRow();
        Canvas canvas(450, 270, kWholeRow.lower, kWholeRow.upper);
        canvas.draw(row.drawn(), row.curves);
        const QColor dark = CoveragePlot::envelopeColour();
        for (std::size_t i = 0; i < 3; ++i) {
            const int x = canvas.column(peakEnergy(row.curves[i]));
            const int y = canvas.row(row.curves[i].peak());
            QCOMPARE(canvas.image.pixelColor(x, y), row.colours[static_cast<qsizetype>(i)]);
            QCOMPARE(canvas.image.pixelColor(x, y - 1), dark);
        }
        const double between = (peakEnergy(row.curves[0]) + peakEnergy(row.curves[1])) / 2;
        const int x = canvas.column(between);
        const int y = canvas.row(row.curves[3].reflectivity(canvas.middle(x)));
        QCOMPARE(canvas.image.pixelColor(x, y), row.colours[3]);
        QVERIFY(canvas.image.pixelColor(x, y - 1) == dark || canvas.image.pixelColor(x, y + 1) == dark);
    }

    void theToolkitDrawsTheSamePixels_data() { views_data(); }
    void theToolkitDrawsTheSamePixels()
    {
        // Where the pixels cannot be written straight into an image (a
        // recorded picture, as an export makes), the painter's own fills
        // give the same picture.
        QFETCH(View, view);
        const Row& row = theRow();
        Canvas direct(450, 270, view.lower, view.upper);
        direct.draw(row.drawn(), row.curves);
        QPicture recorded;
        {
            QPainter p(&recorded);
            CoveragePlot::draw(&p, &direct.cc, row.drawn(), row.curves);
        }
        Canvas replayed(450, 270, view.lower, view.upper);
        {
            QPainter p(&replayed.image);
            p.drawPicture(0, 0, recorded);
        }
        QCOMPARE(replayed.image, direct.image);
    }

    void aClipKeepsThePictureInside()
    {
        // Painted through a clip (the part of a window that needs it), the
        // picture inside is the same and nothing changes outside, also where
        // the peaks rise far above the canvas.
        const Row& row = theRow();
        for (const double top : {CoveragePlot::kHighestShown, 0.2}) {
            Canvas whole(450, 270, kWholeRow.lower, kWholeRow.upper);
            whole.cc.setRealRect(kWholeRow.lower, CoveragePlot::kLowestShown, kWholeRow.upper, top);
            whole.draw(row.drawn(), row.curves);
            Canvas clipped(450, 270, kWholeRow.lower, kWholeRow.upper);
            clipped.cc.setRealRect(kWholeRow.lower, CoveragePlot::kLowestShown, kWholeRow.upper, top);
            const QRect clip(120, 30, 200, 200);
            {
                QPainter p(&clipped.image);
                p.setClipRect(clip);
                CoveragePlot::draw(&p, &clipped.cc, row.drawn(), row.curves);
            }
            QImage expected(whole.image.size(), whole.image.format());
            expected.fill(Qt::white);
            QPainter(&expected).drawImage(clip.topLeft(), whole.image.copy(clip));
            QCOMPARE(clipped.image, expected);
            QVERIFY(!whole.ink(clip).isEmpty());
        }
    }

    void harmonicsAreLighter()
    {
        // A higher order of the first crystal: its curve in the lighter
        // colour, never in the crystal's own.
        const Row& row = theRow();
        Canvas canvas(450, 270, kWholeRow.lower, kWholeRow.upper);
        QList<CoveragePlot::Curve> curves = row.drawn(0, 1);
        curves[0].harmonic = true;
        canvas.draw(curves, {});
        const QColor own = row.colours[0];
        const QColor light = CoveragePlot::harmonicColour(own);
        QVERIFY(light.red() > own.red() && light.green() > own.green() && light.blue() > own.blue());
        QVERIFY(!canvas.columnsIn(light).empty());
        QVERIFY(canvas.columnsIn(own).empty());

        // Under the crystals' own curves, wherever they are listed.
        Canvas both(450, 270, kWholeRow.lower, kWholeRow.upper);
        both.draw(row.drawn(0, 1) + curves, {});
        QVERIFY(both.columnsIn(light).empty());
        QVERIFY(!both.columnsIn(own).empty());
    }

    void brokenCurvesDrawNothingWrong()
    {
        // A curve that does not reflect, a null entry, a view of no width.
        const CrystalCurve none = nothing();
        Canvas canvas(450, 270, kWholeRow.lower, kWholeRow.upper);
        canvas.draw({{&none, 1, Qt::red, false}, {nullptr, 2, Qt::red, false}}, {none});
        QCOMPARE(canvas.ink(canvas.image.rect()), QRect());
        Canvas flat(450, 270, 8000, 8000);
        flat.draw(theRow().drawn(), theRow().curves);
        QCOMPARE(flat.ink(flat.image.rect()), QRect());
    }

    void theWorkIsBoundedByPixelColumns_data() { views_data(); }
    void theWorkIsBoundedByPixelColumns()
    {
        // Each curve is evaluated at most once per pixel column of its
        // window within the view, alone, for the envelope alone, or both:
        // the envelope takes the values the curves are drawn from. A curve's
        // work never depends on how finely it could be sampled, and a curve
        // outside the view costs nothing.
        QFETCH(View, view);
        const Row& row = theRow();
        std::vector<long long> counts(row.curves.size(), 0);
        std::vector<CrystalCurve> curves;
        for (std::size_t i = 0; i < row.curves.size(); ++i)
            curves.push_back(counted(row.curves[i], counts[i]));
        QList<CoveragePlot::Curve> drawn;
        for (std::size_t i = 0; i < curves.size(); ++i)
            drawn.append({&curves[i], row.numbers[i], row.colours[static_cast<qsizetype>(i)], false});

        Canvas canvas(450, 270, view.lower, view.upper);
        const auto columnsOf = [&](const CrystalCurve& c) {
            const int first = std::max(0, canvas.column(c.windowLower()));
            const int last = std::min(449, canvas.column(c.windowUpper()));
            return std::max(0, last - first + 1);
        };
        const QList<CoveragePlot::Curve> none;
        const std::vector<CrystalCurve> noRow;
        const std::pair<const QList<CoveragePlot::Curve>*, const std::vector<CrystalCurve>*> paints[] = {
            {&drawn, &noRow}, {&none, &curves}, {&drawn, &curves}};
        for (const auto& [which, envelopeOf] : paints) {
            std::fill(counts.begin(), counts.end(), 0);
            canvas.draw(*which, *envelopeOf);
            for (std::size_t i = 0; i < curves.size(); ++i) {
                const long long columns = columnsOf(row.curves[i]);
                QVERIFY2(counts[i] <= columns, QByteArray::number(counts[i]) + " for " + QByteArray::number(columns));
                // And every column but the peak's is sampled.
                QVERIFY(counts[i] >= columns - 1);
            }
        }
    }

    void theFrameSpansTheBandsFromZeroToOne_data()
    {
        QTest::addColumn<QList<int>>("crystals");
        QTest::newRow("one silicon crystal") << QList<int>{1};
        QTest::newRow("three silicon crystals") << QList<int>{0, 1, 2};
        QTest::newRow("with the graphite") << QList<int>{0, 1, 2, 3};
    }
    void theFrameSpansTheBandsFromZeroToOne()
    {
        // x: the FWHM bands' union, and enough beyond it that the outer
        // curves have fallen to a tenth of their peaks at the edges, but not
        // their +-10 FWHM windows; y: 0 to 1 and the room above for the
        // texts.
        QFETCH(QList<int>, crystals);
        const Row& row = theRow();
        CoveragePlot::Frame frame;
        double lower = 1e300, upper = -1e300, widest = 0;
        for (const int i : crystals) {
            const CrystalCurve& c = row.curves[static_cast<std::size_t>(i)];
            frame.add(c);
            lower = std::min(lower, c.lowerHalf());
            upper = std::max(upper, c.upperHalf());
            widest = std::max(widest, c.fwhm());
        }
        const QRectF view = frame.fitted();
        QVERIFY(view.left() < lower && view.right() > upper);
        QVERIFY(view.width() < (upper - lower) + 4 * widest + 0.3 * (upper - lower));
        for (const int i : crystals) {
            const CrystalCurve& c = row.curves[static_cast<std::size_t>(i)];
            QVERIFY(c.reflectivity(view.left()) < 0.1 * c.peak() && c.reflectivity(view.right()) < 0.1 * c.peak());
        }
        QVERIFY(view.top() < 0 && view.top() > -0.1);
        QVERIFY(view.bottom() > 1.05 && view.bottom() < 1.5);
    }

    void aFrameOfNothingIsUsable()
    {
        const CrystalCurve none = nothing();
        CoveragePlot::Frame frame;
        QVERIFY(frame.fitted().isValid());
        frame.add(none);
        QVERIFY(frame.fitted().isValid() && std::isfinite(frame.fitted().left()));
        frame.add(theRow().curves[0]);
        QVERIFY(frame.fitted().left() > 7990);
    }

    void hoverReadsTheBestCrystal_data()
    {
        QTest::addColumn<bool>("withGraphite");
        QTest::addColumn<double>("energy");
        QTest::addColumn<int>("best"); // the index in the row; -1: none
        const Row& row = theRow();
        const double first = peakEnergy(row.curves[0]);
        const double second = peakEnergy(row.curves[1]);
        QTest::newRow("on the second crystal's peak") << false << second << 1;
        QTest::newRow("between two peaks, nearer the first") << false << first - 4.123 << 0;
        QTest::newRow("between two peaks, nearer the second") << false << second + 4.456 << 1;
        QTest::newRow("between peaks, under the graphite") << true << (first + second) / 2 << 3;
        QTest::newRow("on a peak above the graphite") << true << first << 0;
        QTest::newRow("outside every window") << false << 7000.0 << -1;
        QTest::newRow("below zero") << false << -12.345 << -1;
    }
    void hoverReadsTheBestCrystal()
    {
        QFETCH(bool, withGraphite);
        QFETCH(double, energy);
        QFETCH(int, best);
        const Row& row = theRow();
        const std::vector<CrystalCurve> curves = withGraphite ? row.curves : row.silicon();
        const QString e = QString::number(energy, 'f', 2);
        if (best < 0) {
            QCOMPARE(CoveragePlot::hoverText(curves, row.numbers, energy), e + " eV: no crystal reflects");
            return;
        }
        const double r = row.curves[static_cast<std::size_t>(best)].reflectivity(energy);
        for (const CrystalCurve& c : curves)
            QVERIFY(c.reflectivity(energy) <= r);
        QCOMPARE(CoveragePlot::hoverText(curves, row.numbers, energy),
                 QStringLiteral("%1 eV: crystal %2 reflects %3 %")
                     .arg(e)
                     .arg(row.numbers[static_cast<std::size_t>(best)])
                     .arg(100 * r, 0, 'f', 1));
    }

    void hoverTextFormats()
    {
        // Two decimals of the energy, one of the per cent; an empty row
        // reflects nothing; a crystal without a number in the list is
        // counted from 1.
        const CrystalCurve& c = theRow().curves[0];
        const double e = peakEnergy(c);
        const QString text = CoveragePlot::hoverText({c}, {}, e);
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d{4}\\.\\d\\d eV: crystal 1 reflects \\d\\d\\.\\d %$"))
                     .match(text)
                     .hasMatch(),
                 qPrintable(text));
        QCOMPARE(CoveragePlot::hoverText({}, {}, 8000.006), QStringLiteral("8000.01 eV: no crystal reflects"));
    }

    void textsKeepApartAndInside_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<View>("view");
        QTest::addColumn<bool>("withHarmonics");
        const CoveragePlot::Frame frame = [] {
            CoveragePlot::Frame f;
            for (const CrystalCurve& c : theRow().curves)
                f.add(c);
            return f;
        }();
        const View fitted{frame.fitted().left(), frame.fitted().right()};
        QTest::newRow("the window's size, fitted") << QSize(600, 400) << fitted << true;
        QTest::newRow("the window's size, no harmonics") << QSize(600, 400) << fitted << false;
        QTest::newRow("zoomed in") << QSize(600, 400) << kOnePeak << true;
        QTest::newRow("narrow") << QSize(360, 300) << kWholeRow << true;
        QTest::newRow("wide and low") << QSize(1200, 260) << kZoomedOut << true;
    }
    void textsKeepApartAndInside()
    {
        // The titles, the legend and the hover text lie inside the canvas,
        // off each other and off every tick label.
        REQUIRE_TEST_FONT();
        QFETCH(QSize, size);
        QFETCH(View, view);
        QFETCH(bool, withHarmonics);
        Canvas canvas(size.width(), size.height(), view.lower, view.upper);
        const QFontMetricsF metrics(QFont(), &canvas.image);
        const CoveragePlot::Places places =
            CoveragePlot::placesOf(canvas.cc, metrics, withHarmonics, "7985.00 eV: crystal 10 reflects 93.4 %");
        const QList<QRectF> texts{places.energyTitle, places.reflectivityTitle, places.legend, places.hover};
        QList<QRectF> all = texts;
        for (const Grid::Label& l : Grid::labels(canvas.cc, metrics))
            all.append(l.patch);
        const QRectF inside(canvas.image.rect());
        for (const QRectF& r : texts)
            QVERIFY2(!r.isEmpty() && inside.contains(r),
                     qPrintable(QString("%1 %2 %3 %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())));
        QByteArray which;
        QVERIFY2(disjoint(all, which), which.constData());
        // The titles stand above R = 1, the energy's centred unless the
        // reflectivity's is in its way; the legend in the top right corner
        // above R = 1 where it has room there, else in the lower left, off the
        // peaks; the hover text at the lower right.
        const double unity = canvas.cc.toPixelY(1.0);
        const double half = canvas.cc.toPixelY(0.5);
        QVERIFY(places.energyTitle.bottom() <= unity && places.reflectivityTitle.bottom() <= unity);
        QVERIFY(std::abs(places.energyTitle.center().x() - size.width() / 2.0) <= 1
                || places.energyTitle.left() > places.reflectivityTitle.right());
        QVERIFY(places.reflectivityTitle.left() < 60);
        const bool topRight = places.legend.right() > size.width() - 10 && places.legend.bottom() <= unity;
        const bool lowerLeft = places.legend.left() < 60 && places.legend.top() >= half;
        QVERIFY2(topRight || lowerLeft, qPrintable(QString("%1 %2 %3 %4")
                                                       .arg(places.legend.x())
                                                       .arg(places.legend.y())
                                                       .arg(places.legend.width())
                                                       .arg(places.legend.height())));
        QVERIFY(places.hover.right() > size.width() - 10 && places.hover.top() >= half);
    }

    void textsAreDrawnInTheirPlaces_data()
    {
        QTest::addColumn<bool>("withHarmonics");
        QTest::newRow("with harmonics") << true;
        QTest::newRow("without harmonics") << false;
    }
    void textsAreDrawnInTheirPlaces()
    {
        // Every pixel of the titles, the legend and the hover text falls in
        // its place; the legend shows the crystal's line, the envelope's and
        // the harmonics' only when they are drawn; the y title reads upwards.
        REQUIRE_TEST_FONT();
        QFETCH(bool, withHarmonics);
        Canvas canvas(600, 400, kWholeRow.lower, kWholeRow.upper);
        const QString hover = CoveragePlot::hoverText(theRow().curves, theRow().numbers, 7985);
        const QColor colour(0, 160, 0);
        const DrawText text;
        {
            QPainter p(&canvas.image);
            CoveragePlot::drawAxisTitles(&p, &canvas.cc, text);
            CoveragePlot::drawLegend(&p, &canvas.cc, text, colour, withHarmonics);
            CoveragePlot::drawHover(&p, &canvas.cc, text, hover, withHarmonics);
        }
        const CoveragePlot::Places places =
            CoveragePlot::placesOf(canvas.cc, QFontMetricsF(QFont(), &canvas.image), withHarmonics, hover);
        QImage outside = canvas.image;
        for (const QRectF& r : {places.energyTitle, places.reflectivityTitle, places.legend, places.hover}) {
            QVERIFY(!canvas.ink(r.toRect()).isEmpty());
            QPainter(&outside).fillRect(r, Qt::white);
        }
        QCOMPARE(outside, [&] {
            QImage white(outside.size(), outside.format());
            white.fill(Qt::white);
            return white;
        }());

        const auto holds = [&](const QRectF& r, const QColor& c) {
            for (int y = r.toRect().top(); y <= r.toRect().bottom(); ++y)
                for (int x = r.toRect().left(); x <= r.toRect().right(); ++x)
                    if (canvas.image.pixelColor(x, y) == c)
                        return true;
            return false;
        };
        QVERIFY(holds(places.legend, colour));
        QVERIFY(holds(places.legend, CoveragePlot::envelopeColour()));
        QCOMPARE(holds(places.legend, CoveragePlot::harmonicColour(colour)), withHarmonics);
        // Both titles read across.
        const QRect title = canvas.ink(places.reflectivityTitle.toRect());
        QVERIFY(title.width() > 3 * title.height());
        const QRect energy = canvas.ink(places.energyTitle.toRect());
        QVERIFY(energy.width() > 3 * energy.height());

        // No hover text: nothing in its corner.
        Canvas quiet(600, 400, kWholeRow.lower, kWholeRow.upper);
        {
            QPainter p(&quiet.image);
            CoveragePlot::drawHover(&p, &quiet.cc, text, QString(), false);
        }
        QCOMPARE(quiet.ink(quiet.image.rect()), QRect());
    }

    void japaneseTexts()
    {
        // The catalogue that the build compiles carries the picture's texts,
        // and they keep their places.
        REQUIRE_TEST_FONT();
        const CrystalCurve& first = theRow().curves[0];
        const double e = peakEnergy(first);
        QTranslator translator;
        QVERIFY(translator.load(QStringLiteral(KIRONDEL_JA_QM)));
        QCoreApplication::installTranslator(&translator);
        const QString none = CoveragePlot::hoverText({}, {}, 7000);
        const QString some = CoveragePlot::hoverText(theRow().curves, theRow().numbers, e);
        Canvas canvas(600, 400, kWholeRow.lower, kWholeRow.upper);
        const QFontMetricsF metrics(QFont(), &canvas.image);
        const CoveragePlot::Places places = CoveragePlot::placesOf(canvas.cc, metrics, true, some);
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(none, QStringLiteral("7000.00 eV: 反射する結晶なし"));
        QCOMPARE(some,
                 QStringLiteral("%1 eV: 結晶 4 の反射率 %2 %")
                     .arg(QString::number(e, 'f', 2), QString::number(100 * first.peak(), 'f', 1)));
        const QList<QRectF> texts{places.energyTitle, places.reflectivityTitle, places.legend, places.hover};
        QByteArray which;
        QVERIFY2(disjoint(texts, which), which.constData());
        for (const QRectF& r : texts)
            QVERIFY(QRectF(canvas.image.rect()).contains(r));
    }
};

KIRONDEL_PAINT_TEST_MAIN(TestCoveragePlot)
#include "tst_coverageplot.moc"
