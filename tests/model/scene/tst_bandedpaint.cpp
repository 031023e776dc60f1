// A picture drawn in bands on several threads is the picture of one
// painter, pixel for pixel: at every band count, on canvases whose height
// the bands do not divide, with a shape highlighted, zoomed in and out, in
// both pixel formats the windows paint into. What cannot be split is left to
// the caller, untouched. The cuts between the bands follow the work.

#include <QImage>
#include <QMutex>
#include <QPainter>
#include <QPicture>
#include <QRegion>
#include <limits>
#include <numeric>

#include "model/geometry/LineStamp.h"
#include "model/scene/BandSplit.h"
#include "model/scene/BandedPaint.h"
#include "model/scene/CrossingCover.h"
#include "model/scene/RecordedShapes.h"
#include "model/scene/WholeScene.h"
#include "support/TestSupport.h"

#include "PaintedScene.h"

namespace {

// The scene part of the canvas, drawn whole by one painter or in bands.
QImage scenePart(PaintedScene& scene, QImage::Format format, bool banded, bool* split = nullptr)
{
    QImage image(scene.size, format);
    image.fill(PaintedScene::kBackground);
    QPainter p(&image);
    p.setClipRect(QRect(QPoint(0, 0), scene.size));
    const Box bb = scene.bounds();
    const SceneContent parts = scene.content();
    const bool done = banded && BandedPaint::run(&p, [&](QPainter* q, const QRect&) {
                          ScenePainter::drawScenePart(q, &scene.cc, bb, parts);
                      });
    if (!done)
        ScenePainter::drawScenePart(&p, &scene.cc, bb, parts);
    if (split)
        *split = done;
    return image;
}

// The cost of each band of cuts where row y costs density(y).
template <typename Density> std::vector<qint64> costs(const std::vector<int>& cuts, Density density)
{
    std::vector<qint64> nanos;
    for (size_t k = 0; k + 1 < cuts.size(); ++k) {
        qint64 sum = 0;
        for (int y = cuts[k]; y < cuts[k + 1]; ++y)
            sum += density(y);
        nanos.push_back(sum);
    }
    return nanos;
}

void checkCuts(const std::vector<int>& cuts, int height, int least)
{
    QVERIFY(cuts.size() >= 2);
    QCOMPARE(cuts.front(), 0);
    QCOMPARE(cuts.back(), height);
    for (size_t k = 0; k + 1 < cuts.size(); ++k)
        QVERIFY2(cuts[k + 1] - cuts[k] >= least, qPrintable(QStringLiteral("band %1").arg(k)));
}

}

class TestBandedPaint : public KirondelTest {
    Q_OBJECT
private Q_SLOTS:
    void cleanup()
    {
        BandedPaint::setEnabled(true);
        BandedPaint::setBands(0);
    }

    void bandsPaintWhatOnePainterDoes_data()
    {
        QTest::addColumn<int>("bands");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("hover");
        QTest::addColumn<int>("format");
        const int rgb = QImage::Format_RGB32, argb = QImage::Format_ARGB32_Premultiplied;
        QTest::newRow("two bands") << 2 << QSize(900, 600) << -1 << rgb;
        QTest::newRow("three bands, a beam highlighted") << 3 << QSize(900, 600) << 40 * 10 + 2 << rgb;
        QTest::newRow("six bands, premultiplied") << 6 << QSize(900, 600) << -1 << argb;
        QTest::newRow("sixteen bands of an odd height") << 16 << QSize(701, 487) << 60 * 10 + 8 << rgb;
        QTest::newRow("as many bands as the rows allow") << 16 << QSize(640, 50) << -1 << argb;
        QTest::newRow("a crystal highlighted on a tall canvas") << 5 << QSize(333, 997) << 20 * 10 + 5 << rgb;
    }
    void bandsPaintWhatOnePainterDoes()
    {
        QFETCH(int, bands);
        QFETCH(QSize, size);
        QFETCH(int, hover);
        QFETCH(int, format);
        const auto f = static_cast<QImage::Format>(format);
        PaintedScene scene(100);
        scene.size = size;
        scene.hover = hover;
        BandedPaint::setBands(bands);
        const struct {
            QPoint at;
            int step;
        } views[] = {{{0, 0}, 0}, {{200, 150}, 2}, {{400, 20}, 1}, {{30, 300}, -3}};
        for (const auto& v : views) {
            if (v.step != 0)
                scene.zoom(v.at, v.step);
            // Twice: the second paint cuts the rows where the first found
            // the work.
            for (int round = 0; round < 2; ++round) {
                const qint64 before = BandedPaint::splitPaints();
                bool split = false;
                const QImage banded = scenePart(scene, f, true, &split);
                QVERIFY(split);
                QCOMPARE(BandedPaint::splitPaints(), before + 1);
                const QImage whole = scenePart(scene, f, false);
                QVERIFY2(banded == whole,
                         qPrintable(QStringLiteral("zoom %1 about (%2, %3), round %4: %5 pixels differ")
                                        .arg(v.step)
                                        .arg(v.at.x())
                                        .arg(v.at.y())
                                        .arg(round)
                                        .arg(TestSupport::differingPixels(banded, whole))));
            }
        }
    }

    // The lines' pixels of other threads are counted where the paint was
    // asked for, as if one painter had drawn them all.
    void lineWorkIsCountedForTheCaller()
    {
        PaintedScene scene(100);
        BandedPaint::setBands(4);
        qint64 before = LineStamp::visited();
        bool split = false;
        scenePart(scene, QImage::Format_RGB32, true, &split);
        QVERIFY(split);
        const qint64 banded = LineStamp::visited() - before;
        before = LineStamp::visited();
        scenePart(scene, QImage::Format_RGB32, false);
        const qint64 whole = LineStamp::visited() - before;
        QVERIFY(whole > 10000);
        // Each band looks at a line's pixels within its rows, and one more
        // row on each side.
        QVERIFY2(banded >= whole && banded < whole + whole / 10,
                 qPrintable(QStringLiteral("%1 against %2").arg(banded).arg(whole)));
    }

    // A whole view of a large scene sets up its shapes once, on all cores,
    // into records, and marks the crossings' dots once; each band writes
    // its rows of both. Every shape is drawn once and every crossing looked
    // at once, not once for each band, and the picture is still that of one
    // painter, with a shape highlighted too.
    void aWholeViewSetsUpEachShapeAndCrossingOnce_data()
    {
        QTest::addColumn<int>("bands");
        QTest::addColumn<QRect>("clip");
        QTest::addColumn<int>("hover");
        QTest::newRow("four bands") << 4 << QRect(0, 0, 900, 600) << -1;
        QTest::newRow("sixteen bands, a beam highlighted") << 16 << QRect(0, 0, 900, 600) << 40 * 10 + 8;
        QTest::newRow("a pan's strip, a surface highlighted") << 6 << QRect(441, 0, 18, 600) << 60 * 10 + 5;
    }
    void aWholeViewSetsUpEachShapeAndCrossingOnce()
    {
        QFETCH(int, bands);
        QFETCH(QRect, clip);
        QFETCH(int, hover);
        PaintedScene scene(100);
        scene.hover = hover;
        // About the crossings, which lie beyond the crystals, so that their
        // dots fill many rows of every band.
        const Point mean = scene.cross.centre();
        scene.cc.setRealRect(mean.x - 90, mean.y - 60, mean.x + 90, mean.y + 60);
        // The dots take the last crystal's pen: one the beams do not have.
        scene.crystals.back().reflectedPen.pen = QPen(QColor(0, 96, 255), 1);
        BandedPaint::setBands(bands);
        const auto paint = [&](bool banded) {
            BandedPaint::setEnabled(banded);
            QImage image(scene.size, QImage::Format_RGB32);
            image.fill(PaintedScene::kBackground);
            QPainter p(&image);
            p.setClipRect(clip);
            const Box bb = scene.bounds();
            WholeScene::draw(&p, &scene.cc, bb, scene.content());
            return image;
        };
        const qint64 looked = Points::dotsLookedAt(), drawn = ScenePainter::shapesDrawn();
        const qint64 covers = CrossingCover::made(), records = RecordedShapes::made();
        const qint64 split = BandedPaint::splitPaints();
        const QImage banded = paint(true);
        QCOMPARE(BandedPaint::splitPaints(), split + 1);
        QCOMPARE(CrossingCover::made(), covers + 1);
        QCOMPARE(RecordedShapes::made(), records + 1);
        QCOMPARE(Points::dotsLookedAt() - looked, scene.cross.size());
        QCOMPARE(ScenePainter::shapesDrawn() - drawn, scene.shapes.size());
        const QImage whole = paint(false);
        QCOMPARE(CrossingCover::made(), covers + 1);
        QCOMPARE(RecordedShapes::made(), records + 1);
        QVERIFY2(banded == whole,
                 qPrintable(QStringLiteral("%1 pixels differ").arg(TestSupport::differingPixels(banded, whole))));
        // The crossings show: without them the picture differs.
        scene.cross.x.clear();
        scene.cross.y.clear();
        QVERIFY(paint(false) != whole);
    }

    // The painter goes on with the pen, brush and font that the drawing
    // left, as after drawing with it.
    void thePainterGoesOnWithWhatTheDrawingLeft()
    {
        QImage image(300, 200, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setPen(QPen(Qt::red, 2));
        QFont font = p.font();
        font.setPointSize(31);
        BandedPaint::setBands(3);
        // What each band's painter had when it began (the bands run on
        // other threads, where a test cannot fail).
        QMutex mutex;
        QList<QRect> clips, bands;
        QList<QColor> pens;
        const bool split = BandedPaint::run(&p, [&](QPainter* q, const QRect& rows) {
            {
                const QMutexLocker lock(&mutex);
                clips.append(q->hasClipping() ? q->clipBoundingRect().toRect() : QRect());
                bands.append(rows);
                pens.append(q->pen().color());
            }
            q->fillRect(QRect(0, 0, 300, 200), Qt::blue);
            q->setPen(QPen(Qt::green, 5));
            q->setBrush(Qt::yellow);
            q->setFont(font);
        });
        QVERIFY(split);
        QCOMPARE(bands.size(), 3);
        QCOMPARE(clips, bands);
        QCOMPARE(pens, QList<QColor>(3, QColor(Qt::red)));
        QCOMPARE(p.pen(), QPen(Qt::green, 5));
        QCOMPARE(p.brush().color(), QColor(Qt::yellow));
        QCOMPARE(p.font().pointSize(), 31);
        p.end();
        // The bands together cover every row once.
        QImage blue(300, 200, QImage::Format_RGB32);
        blue.fill(Qt::blue);
        QCOMPARE(image, blue);
    }

    // What is not one image's pixels in one rectangle is left to the
    // caller, and nothing is drawn.
    void whatCannotBeSplitIsLeftToTheCaller_data()
    {
        QTest::addColumn<QString>("painter");
        for (const char* kind : {"turned", "two clip rectangles", "too few rows", "a picture", "switched off"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }
    void whatCannotBeSplitIsLeftToTheCaller()
    {
        QFETCH(QString, painter);
        QImage image(400, painter == QLatin1String("too few rows") ? 2 * BandedPaint::kLeastRows - 1 : 300,
                     QImage::Format_RGB32);
        image.fill(Qt::white);
        const QImage untouched = image;
        QPicture picture;
        QPainter p;
        if (painter == QLatin1String("a picture"))
            p.begin(&picture);
        else
            p.begin(&image);
        if (painter == QLatin1String("turned"))
            p.rotate(10);
        if (painter == QLatin1String("two clip rectangles"))
            p.setClipRegion(QRegion(0, 0, 100, 100) + QRegion(200, 150, 100, 100));
        if (painter == QLatin1String("switched off"))
            BandedPaint::setEnabled(false);
        const qint64 before = BandedPaint::splitPaints();
        int calls = 0;
        QVERIFY(!BandedPaint::run(&p, [&](QPainter*, const QRect&) { ++calls; }));
        p.end();
        QCOMPARE(calls, 0);
        QCOMPARE(BandedPaint::splitPaints(), before);
        QCOMPARE(image, untouched);
    }

    void cutsStartEvenAndKeepTheirLeastRows_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("count");
        QTest::addColumn<std::vector<int>>("cuts");
        QTest::newRow("even") << 600 << 4 << std::vector<int>{0, 150, 300, 450, 600};
        QTest::newRow("rounded down") << 100 << 3 << std::vector<int>{0, 33, 66, 100};
        QTest::newRow("fewer bands than asked") << 100 << 8 << std::vector<int>{0, 25, 50, 75, 100};
        QTest::newRow("one band") << 30 << 4 << std::vector<int>{0, 30};
        QTest::newRow("no rows") << 0 << 4 << std::vector<int>{0, 0};
    }
    void cutsStartEvenAndKeepTheirLeastRows()
    {
        QFETCH(int, height);
        QFETCH(int, count);
        QFETCH(std::vector<int>, cuts);
        const BandSplit split;
        QCOMPARE(split.cuts(height, count, 24), cuts);
    }

    // Work that lies in a few rows (the focus) draws the cuts towards them
    // paint after paint, until the bands take about the same time; a paint
    // of another height starts even again.
    void cutsFollowTheWork()
    {
        constexpr int kHeight = 600, kBands = 6, kLeast = 24;
        // A busy stripe around row 200, a little work everywhere else.
        const auto density = [](int y) -> qint64 { return y >= 180 && y < 240 ? 1000 : 10; };
        BandSplit split;
        std::vector<int> cuts = split.cuts(kHeight, kBands, kLeast);
        const auto spread = [&](const std::vector<int>& c) {
            const std::vector<qint64> t = costs(c, density);
            return double(*std::max_element(t.begin(), t.end())) / double(std::accumulate(t.begin(), t.end(), 0ll))
                * double(t.size());
        };
        const double evenSpread = spread(cuts);
        QVERIFY(evenSpread > 3);
        for (int paint = 0; paint < 12; ++paint) {
            split.learn(cuts, costs(cuts, density));
            cuts = split.cuts(kHeight, kBands, kLeast);
            CHECKED(checkCuts(cuts, kHeight, kLeast));
            QCOMPARE(cuts.size(), size_t(kBands + 1));
        }
        // The slowest band takes at most two and a half times the mean (its
        // least rows keep the busy stripe from being cut finer than in two
        // and a half bands, 2.2 times the mean), against over three times
        // with even bands.
        QVERIFY2(spread(cuts) < 2.5, qPrintable(QString::number(spread(cuts))));
        // Another height, or a record that does not fit its cuts, starts
        // even.
        QCOMPARE(split.cuts(500, kBands, kLeast), BandSplit().cuts(500, kBands, kLeast));
        split.learn({0, 300, 600}, {5});
        QCOMPARE(split.cuts(kHeight, kBands, kLeast), BandSplit().cuts(kHeight, kBands, kLeast));
    }

    // A zoom or a pan moves the work to other rows; the record follows it
    // there, and rows it knew nothing of count as busy as its nearest edge.
    void theRecordFollowsTheWork_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("shift");
        // The busy stripe, rows 180 to 240, on its new rows.
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("a pan down") << 1.0 << 150.0 << 330 << 390;
        QTest::newRow("a pan up") << 1.0 << -100.0 << 80 << 140;
        QTest::newRow("twice the size about row 300") << 2.0 << -300.0 << 60 << 180;
        QTest::newRow("half the size about row 300") << 0.5 << 150.0 << 240 << 270;
    }
    void theRecordFollowsTheWork()
    {
        QFETCH(double, scale);
        QFETCH(double, shift);
        QFETCH(int, from);
        QFETCH(int, to);
        constexpr int kHeight = 600, kBands = 6, kLeast = 8;
        const auto density = [](int y) -> qint64 { return y >= 180 && y < 240 ? 1000 : 10; };
        const auto moved = [&](int y) -> qint64 { return y >= from && y < to ? 1000 * 60 / (to - from) : 10; };
        BandSplit split;
        std::vector<int> cuts = split.cuts(kHeight, kBands, kLeast);
        for (int paint = 0; paint < 12; ++paint) {
            split.learn(cuts, costs(cuts, density));
            cuts = split.cuts(kHeight, kBands, kLeast);
        }
        split.remap(scale, shift, kHeight);
        // Straight after the move, the cuts already gather about the
        // stripe's new rows: its busiest band takes well under half of what
        // the cuts left where they were, or even ones, would give it.
        const auto busiest = [&](const std::vector<int>& c) {
            const std::vector<qint64> t = costs(c, moved);
            return *std::max_element(t.begin(), t.end());
        };
        const std::vector<int> next = split.cuts(kHeight, kBands, kLeast);
        CHECKED(checkCuts(next, kHeight, kLeast));
        const qint64 after = busiest(next);
        for (const qint64 other : {busiest(cuts), busiest(BandSplit().cuts(kHeight, kBands, kLeast))})
            QVERIFY2(after < other / 2, qPrintable(QStringLiteral("%1 against %2").arg(after).arg(other)));
    }

    void aMoveThatTellsNothingForgets()
    {
        constexpr int kHeight = 600, kBands = 6, kLeast = 8;
        const auto density = [](int y) -> qint64 { return y < 100 ? 1000 : 10; };
        for (const auto& [scale, shift] : {std::pair{0.0, 0.0}, std::pair{-1.0, 600.0},
                                           std::pair{std::numeric_limits<double>::infinity(), 0.0},
                                           std::pair{1.0, std::numeric_limits<double>::quiet_NaN()}}) {
            BandSplit split;
            std::vector<int> cuts = split.cuts(kHeight, kBands, kLeast);
            for (int paint = 0; paint < 4; ++paint) {
                split.learn(cuts, costs(cuts, density));
                cuts = split.cuts(kHeight, kBands, kLeast);
            }
            QVERIFY(cuts != BandSplit().cuts(kHeight, kBands, kLeast));
            split.remap(scale, shift, kHeight);
            QCOMPARE(split.cuts(kHeight, kBands, kLeast), BandSplit().cuts(kHeight, kBands, kLeast));
        }
    }
};

KIRONDEL_PAINT_TEST_MAIN(TestBandedPaint)

#include "tst_bandedpaint.moc"
