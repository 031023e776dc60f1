// The crossings of a thousand crystals drawn as dots: half a million points
// that pile up along the focal curves. Written into an image, a dot whose
// pixels the fill has all painted already is passed over; the picture stays
// that of every dot stamped, and most of the dots cost no pixel writes;
// where they fall on one spot, most cost no look at the mask either.
// Marked beforehand in shares on several threads, the dots' pixels painted
// at once, whole or band by band, are the same picture.

#include <QImage>
#include <QPainter>
#include <QPicture>
#include <algorithm>
#include <vector>

#include "model/geometry/DotStamp.h"
#include "model/geometry/Points.h"
#include "model/optics/CrystalOptics.h"
#include "model/plot/ChCoord.h"
#include "model/scene/CrossPointTracer.h"
#include "model/scene/CrossPoints.h"
#include "model/scene/CrossingCover.h"
#include "support/TestSupport.h"

#include "PlacedCrystals.h"

namespace {

constexpr QRgb kInk = 0xff204080;
const QSize kCanvas(900, 600);

// A type 3 layout of n crystals, traced.
struct Crossings : PlacedCrystals {
    explicit Crossings(int n) : PlacedCrystals(n)
    {
        CrossPointTracer().traceAll(list, cross, centres);
    }

    // About the crossing of crystals i and j, a view as wide as the
    // crossings' middle half along each axis times the factor.
    QRectF around(int i, int j, double widen) const
    {
        std::vector<double> xs(cross.x), ys(cross.y);
        const auto quartiles = [](std::vector<double>& v) {
            std::sort(v.begin(), v.end());
            return std::make_pair(v[v.size() / 4], v[3 * v.size() / 4]);
        };
        const auto [x0, x1] = quartiles(xs);
        const auto [y0, y1] = quartiles(ys);
        const qsizetype n = list.size();
        const Point c = cross.at(CrossPoints::pairIndex(i, j, n));
        const double w = (x1 - x0) * widen, h = (y1 - y0) * widen;
        return QRectF(c.x - w / 2, c.y - h / 2, w, h);
    }

    CrossPoints cross;
    Points centres;
};

void setView(ChCoord& cc, const QRectF& view)
{
    cc.setPixelRect(0, kCanvas.height(), kCanvas.width(), 0);
    cc.setRealRect(view.left(), view.top(), view.right(), view.bottom());
}

// A white canvas.
QImage blankCanvas()
{
    QImage image(kCanvas, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

const Crossings& thousand()
{
    static const Crossings scene(1000);
    return scene;
}

// The dots filled one by one within clip, in the ink.
QImage dotsFilled(const Crossings& scene, const ChCoord& cc, const QRect& clip)
{
    QImage image = blankCanvas();
    QPainter p(&image);
    p.setClipRect(clip);
    p.setPen(QColor(kInk));
    Points::fillDotsOf(&p, &cc, false, scene.cross.x, scene.cross.y);
    return image;
}

}

class TestCrossingDots : public KirondelTest {
    Q_OBJECT
private Q_SLOTS:
    void mostCrossingsArePassedOver_data()
    {
        QTest::addColumn<int>("i");
        QTest::addColumn<int>("j");
        QTest::addColumn<double>("widen");
        QTest::addColumn<double>("passedOver"); // at least this share of the dots on the canvas
        QTest::addColumn<double>("remembered"); // of them, at least this share without a look at the mask
        QTest::newRow("the crossings at a glance") << 500 << 501 << 4.0 << 0.8 << 0.4;
        // Some 35,000 crossings fall on one pixel at the focus.
        QTest::newRow("about the focus") << 500 << 501 << 1.0 << 0.99 << 0.99;
        QTest::newRow("about the first crystals' crossings") << 0 << 1 << 0.25 << 0.6 << 0.0;
        QTest::newRow("between the two") << 0 << 500 << 1.0 << 0.8 << 0.05;
        // Few crossings, far apart: nearly all stamped.
        QTest::newRow("off the focal curves") << 100 << 900 << 0.25 << 0.0 << 0.0;
    }
    void mostCrossingsArePassedOver()
    {
        QFETCH(int, i);
        QFETCH(int, j);
        QFETCH(double, widen);
        QFETCH(double, passedOver);
        QFETCH(double, remembered);
        const Crossings& scene = thousand();
        ChCoord cc;
        setView(cc, scene.around(i, j, widen));

        QImage fast = blankCanvas();
        DotStamp::Work work;
        {
            QPainter p(&fast);
            p.setPen(QColor(kInk));
            work = Points::fillDotsOf(&p, &cc, false, scene.cross.x, scene.cross.y);
        }
        // Every dot stamped, one after the other.
        QImage every = blankCanvas();
        qint64 reaching = 0;
        {
            QPainter p(&every);
            DotStamp stamp(&p, QColor(kInk));
            for (qsizetype k = 0; k < scene.cross.size(); ++k) {
                QRectF dot;
                if (Point::dotRect(&cc, scene.cross.x[size_t(k)], scene.cross.y[size_t(k)], false, dot))
                    stamp.fill(dot);
            }
            reaching = stamp.work().stamped;
        }
        QCOMPARE(fast, every);
        QVERIFY(reaching > 1000);
        QCOMPARE(work.stamped + work.skipped, reaching);
        QVERIFY2(double(work.skipped) >= passedOver * double(reaching),
                 qPrintable(QStringLiteral("%1 of %2 passed over").arg(work.skipped).arg(reaching)));
        QVERIFY(work.remembered <= work.skipped);
        QVERIFY2(double(work.remembered) >= remembered * double(work.skipped),
                 qPrintable(QStringLiteral("%1 of %2 remembered").arg(work.remembered).arg(work.skipped)));
    }

    // The crossings marked in shares, then painted within the painter's
    // clip whole or in bands of rows one after another, paint the pixels
    // that filling the dots one by one does.
    void aCoverPaintsWhatTheDotsDo_data()
    {
        QTest::addColumn<int>("i");
        QTest::addColumn<int>("j");
        QTest::addColumn<double>("widen");
        QTest::addColumn<int>("shares");
        QTest::addColumn<QRect>("clip");
        QTest::addColumn<int>("bands"); // 0: painted whole
        const QRect canvas(QPoint(0, 0), kCanvas);
        QTest::newRow("at a glance, one share") << 500 << 501 << 4.0 << 1 << canvas << 0;
        QTest::newRow("about the focus, seven shares") << 500 << 501 << 1.0 << 7 << canvas << 0;
        QTest::newRow("about the focus, in bands") << 500 << 501 << 1.0 << 5 << canvas << 7;
        QTest::newRow("the first crystals, a pan's strip") << 0 << 1 << 0.25 << 3 << QRect(441, 0, 18, 600) << 0;
        QTest::newRow("between the two, a strip of rows in bands")
            << 0 << 500 << 1.0 << 16 << QRect(0, 290, 900, 37) << 3;
        QTest::newRow("off the focal curves, more shares than blocks") << 100 << 900 << 0.25 << 400 << canvas << 4;
    }
    void aCoverPaintsWhatTheDotsDo()
    {
        QFETCH(int, i);
        QFETCH(int, j);
        QFETCH(double, widen);
        QFETCH(int, shares);
        QFETCH(QRect, clip);
        QFETCH(int, bands);
        const Crossings& scene = thousand();
        ChCoord cc;
        setView(cc, scene.around(i, j, widen));
        const QImage every = dotsFilled(scene, cc, clip);

        QImage covered = blankCanvas();
        QPainter p(&covered);
        p.setClipRect(clip);
        p.setPen(QColor(kInk));
        const qint64 made = CrossingCover::made();
        const std::optional<CrossingCover> cover = CrossingCover::mark(&p, &cc, scene.cross, shares);
        QVERIFY(cover);
        QCOMPARE(CrossingCover::made(), made + 1);
        QCOMPARE(cover->pixels().area(), clip);
        if (bands == 0) {
            QVERIFY(cover->paint(&p));
            p.end();
        } else {
            p.end();
            for (int k = 0; k < bands; ++k) {
                const int top = clip.top() + clip.height() * k / bands;
                const int bottom = clip.top() + clip.height() * (k + 1) / bands;
                QPainter q(&covered);
                q.setClipRect(QRect(clip.left(), top, clip.width(), bottom - top));
                q.setPen(QColor(kInk));
                QVERIFY(cover->paint(&q));
            }
        }
        QVERIFY(every != blankCanvas());
        QVERIFY2(covered == every, qPrintable(QStringLiteral("%1 pixels differ").arg(TestSupport::differingPixels(covered, every))));
    }

    // Where the dots would not be written straight into the pixels, or the
    // painter may paint beyond what was marked, the cover paints nothing
    // and says so; with no pixels to reach there is nothing to mark.
    void aCoverPaintsOnlyWhereItCan_data()
    {
        QTest::addColumn<QString>("painter");
        for (const char* kind : {"half-transparent ink", "blended", "beyond the marked rows", "no image"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }
    void aCoverPaintsOnlyWhereItCan()
    {
        QFETCH(QString, painter);
        const Crossings& scene = thousand();
        ChCoord cc;
        setView(cc, scene.around(500, 501, 4.0));
        QImage image = blankCanvas();
        const QImage untouched = image;
        QPicture picture;
        QPainter marking;
        if (painter == QLatin1String("no image"))
            marking.begin(&picture);
        else
            marking.begin(&image);
        marking.setClipRect(QRect(0, 100, 900, 200));
        const std::optional<CrossingCover> cover = CrossingCover::mark(&marking, &cc, scene.cross, 4);
        marking.end();
        if (painter == QLatin1String("no image")) {
            QVERIFY(!cover);
            return;
        }
        QVERIFY(cover);
        QPainter p(&image);
        p.setClipRect(QRect(0, 100, 900, 200));
        p.setPen(QColor(kInk));
        if (painter == QLatin1String("half-transparent ink"))
            p.setPen(QColor(0x20, 0x40, 0x80, 128));
        else if (painter == QLatin1String("blended"))
            p.setCompositionMode(QPainter::CompositionMode_Multiply);
        else
            p.setClipRect(QRect(0, 99, 900, 200));
        QVERIFY(!cover->paint(&p));
        p.end();
        QCOMPARE(image, untouched);
    }
};

KIRONDEL_PAINT_TEST_MAIN(TestCrossingDots)
#include "tst_crossingdots.moc"
