#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPicture>
#include <QRandomGenerator>
#include <cmath>

#include "model/geometry/DotCoverage.h"
#include "model/geometry/DotStamp.h"
#include "support/TestSupport.h"

#include "ImageProbe.h"

// Dots written straight into an image's pixels: the pixels whose centres lie
// within the dot's ellipse, within the painter's clip, and only where the
// painter would draw plainly; elsewhere the toolkit fills them.
class TestDotStamp : public KirondelTest {
    Q_OBJECT
private:
    static constexpr QRgb kInk = 0xff3fbf00;

    static void toolkitFill(QPainter& p, const QRectF& dot)
    {
        QPainterPath path;
        path.addEllipse(dot);
        p.fillPath(path, QBrush(QColor(kInk)));
    }

    // Paints the dots with one stamp, passing over painted ones or not, into
    // a canvas of 300 x 200 with the given clip (none when null).
    static QImage stamped(const QList<QRectF>& list, bool skip, const QRect& clip, DotStamp::Work& work)
    {
        QImage image = ImageProbe::blank(300, 200);
        QPainter p(&image);
        if (!clip.isNull())
            p.setClipRect(clip);
        DotStamp stamp(&p, QColor(kInk));
        if (skip)
            stamp.skipPainted();
        for (const QRectF& dot : list)
            stamp.fill(dot);
        work = stamp.work();
        return image;
    }

    // Random dots of side `side` over a canvas of 300 x 200, some partly off it.
    static QList<QRectF> dots(int count, double side)
    {
        QRandomGenerator random(99);
        QList<QRectF> list;
        for (int i = 0; i < count; ++i)
            list.append(QRectF(random.generateDouble() * 320 - 10, random.generateDouble() * 220 - 10, side, side));
        return list;
    }

private Q_SLOTS:
    // Against the toolkit's own fill, whose outline hugs the ellipse: the two
    // differ at most on pixels whose centres lie within a small band around
    // the ellipse.
    void aDotIsTheToolkitsFillBarTheRim_data()
    {
        QTest::addColumn<double>("side");
        QTest::newRow("a dot") << 5.0;
        QTest::newRow("a highlighted dot") << 9.0;
    }
    void aDotIsTheToolkitsFillBarTheRim()
    {
        QFETCH(double, side);
        int differing = 0;
        int inked = 0;
        QRandomGenerator random(7);
        for (int k = 0; k < 400; ++k) {
            const QRectF dot(5 + random.generateDouble(), 5 + random.generateDouble(), side, side);
            QImage stamped = ImageProbe::blank(20, 20);
            {
                QPainter p(&stamped);
                DotStamp stamp(&p, QColor(kInk));
                QVERIFY(stamp.usable());
                stamp.fill(dot);
            }
            QImage filled = ImageProbe::blank(20, 20);
            {
                QPainter p(&filled);
                toolkitFill(p, dot);
            }
            const QPointF c = dot.center();
            const double r = side / 2;
            for (int y = 0; y < 20; ++y) {
                for (int x = 0; x < 20; ++x) {
                    const double d = std::hypot(x + 0.5 - c.x(), y + 0.5 - c.y());
                    // Exactly the pixels whose centres lie within the ellipse.
                    QCOMPARE(stamped.pixel(x, y) == kInk, d <= r);
                    inked += d <= r;
                    if (stamped.pixel(x, y) != filled.pixel(x, y)) {
                        ++differing;
                        QVERIFY2(d >= r - DotCoverage::kInset && d <= r + DotCoverage::kOutset,
                                 qPrintable(QStringLiteral("pixel (%1, %2) at %3 from the centre").arg(x).arg(y).arg(d)));
                    }
                }
            }
        }
        // All but a few in a hundred of the dots' pixels agree (some 2.5 %).
        QVERIFY(differing * 20 < inked);
    }

    // Dots of one colour that pile up: passing over those whose pixels the
    // stamp has all painted already leaves the very picture that stamping
    // every one of them gives, and most of a pile is passed over.
    void passingOverPaintedDotsChangesNoPixel_data()
    {
        QTest::addColumn<QList<QRectF>>("list");
        QTest::addColumn<QRect>("clip");
        QTest::addColumn<double>("passedOver"); // at least this share of the dots
        QRandomGenerator random(3);
        const auto pile = [&random](int count, QPointF at, double spread, double side) {
            QList<QRectF> list;
            for (int i = 0; i < count; ++i)
                list.append(QRectF(at.x() + (random.generateDouble() - 0.5) * spread,
                                   at.y() + (random.generateDouble() - 0.5) * spread, side, side));
            return list;
        };
        // A band a few pixels wide along a curve, as crossings near a focus
        // lie: each dot's own pixels are mostly painted, the pixels around
        // it often not.
        QList<QRectF> band;
        for (int i = 0; i < 20000; ++i) {
            const double t = random.generateDouble();
            band.append(QRectF(20 + 260 * t, 100 + 60 * std::sin(5 * t) + (random.generateDouble() - 0.5) * 3, 5, 5));
        }
        QTest::newRow("a pile") << pile(5000, {150, 100}, 20, 5) << QRect() << 0.9;
        QTest::newRow("a band along a curve") << band << QRect() << 0.8;
        QTest::newRow("a pile of highlighted dots") << pile(5000, {150, 100}, 30, 9) << QRect() << 0.9;
        QTest::newRow("a pile over the canvas's corner") << pile(5000, {0, 0}, 30, 5) << QRect() << 0.8;
        QTest::newRow("a pile cut by a clip") << pile(5000, {150, 100}, 30, 5) << QRect(140, 95, 13, 7) << 0.8;
        QTest::newRow("dots apart") << dots(300, 5) << QRect() << 0.0;
        // Dots that creep by hundredths of a pixel: each may add a pixel on
        // the rim that its neighbour just missed.
        QList<QRectF> creeping;
        for (int y = 10; y < 190; y += 15) {
            for (int x = 10; x < 290; x += 15) {
                const double fx = random.generateDouble(), fy = random.generateDouble();
                const double sx = (random.generateDouble() - 0.5) / 25, sy = (random.generateDouble() - 0.5) / 25;
                for (int k = 0; k < 12; ++k)
                    creeping.append(QRectF(x + fx + k * sx, y + fy + k * sy, 5, 5));
            }
        }
        QTest::newRow("dots a hair apart") << creeping << QRect() << 0.3;
        // The stamp keeps the spans of one size at a time.
        QList<QRectF> sizes;
        const QList<QRectF> small = pile(3000, {100, 100}, 20, 5), large = pile(3000, {100, 100}, 20, 9);
        for (qsizetype i = 0; i < small.size(); ++i)
            sizes << small[i] << large[i];
        QTest::newRow("two sizes in turn") << sizes << QRect() << 0.8;
    }
    void passingOverPaintedDotsChangesNoPixel()
    {
        QFETCH(QList<QRectF>, list);
        QFETCH(QRect, clip);
        QFETCH(double, passedOver);
        DotStamp::Work every, skipping;
        const QImage all = stamped(list, false, clip, every);
        const QImage some = stamped(list, true, clip, skipping);
        QCOMPARE(every.skipped, 0);
        QVERIFY(ImageProbe::inkIn(all) > 0);
        QCOMPARE(some, all);
        // Every dot that reaches the area is either stamped or passed over.
        QCOMPARE(skipping.stamped + skipping.skipped, every.stamped);
        QVERIFY2(double(skipping.skipped) >= passedOver * double(every.stamped),
                 qPrintable(QStringLiteral("%1 of %2 passed over").arg(skipping.skipped).arg(every.stamped)));
    }

    // Only the pixels within the painter's clip and the window system's
    // region take ink; within them, the same pixels as without a clip.
    void theClipHolds_data()
    {
        QTest::addColumn<bool>("systemClip");
        QTest::newRow("the painter's clip") << false;
        QTest::newRow("the window system's region") << true;
    }
    void theClipHolds()
    {
        QFETCH(bool, systemClip);
        const QRect clip(100, 50, 60, 40);
        QImage clipped = ImageProbe::blank(300, 200);
        QImage whole = ImageProbe::blank(300, 200);
        {
            if (systemClip)
                clipped.paintEngine()->setSystemClip(QRegion(clip));
            QPainter p(&clipped);
            if (!systemClip)
                p.setClipRect(clip);
            DotStamp stamp(&p, QColor(kInk));
            QVERIFY(stamp.usable());
            QPainter q(&whole);
            DotStamp all(&q, QColor(kInk));
            for (const QRectF& dot : dots(3000, 5)) {
                stamp.fill(dot);
                all.fill(dot);
            }
        }
        QVERIFY(ImageProbe::inkIn(clipped) > 0);
        QCOMPARE(ImageProbe::inkBounds(clipped), ImageProbe::inkBounds(whole, clip));
        QCOMPARE(ImageProbe::inkIn(clipped), ImageProbe::inkIn(whole, clip));
        QCOMPARE(clipped.copy(clip), whole.copy(clip));
    }

    // While a hold lives, the image behind its painter is what it was when
    // the hold began; other painters are asked anew, and once the hold ends
    // its painter is too.
    void aHoldAnswersForItsPainterWhileItLives()
    {
        QImage image = ImageProbe::blank(300, 200), other = ImageProbe::blank(300, 200);
        QPainter p(&image), q(&other);
        {
            const PainterImageHold held(&p);
            p.setClipRect(QRect(10, 10, 20, 20));
            QCOMPARE(DotStamp(&p, QColor(kInk)).area(), QRect(0, 0, 300, 200));
            {
                const PainterImageHold inner(&q);
                q.setClipRect(QRect(5, 5, 5, 5));
                QCOMPARE(DotStamp(&q, QColor(kInk)).area(), QRect(0, 0, 300, 200));
                QCOMPARE(DotStamp(&p, QColor(kInk)).area(), QRect(0, 0, 300, 200));
            }
            QCOMPARE(DotStamp(&q, QColor(kInk)).area(), QRect(5, 5, 5, 5));
        }
        QCOMPARE(DotStamp(&p, QColor(kInk)).area(), QRect(10, 10, 20, 20));
    }

    // Where the painter does more than draw plainly into an image, the
    // stamp stands aside.
    void notWhereThePainterDoesMore_data()
    {
        QTest::addColumn<int>("what");
        QTest::newRow("a clip of two rectangles") << 0;
        QTest::newRow("half opacity") << 1;
        QTest::newRow("a scale") << 2;
        QTest::newRow("a translucent colour") << 3;
        QTest::newRow("another composition") << 4;
        QTest::newRow("no image behind it") << 5;
        QTest::newRow("an image of 16-bit pixels") << 6;
    }
    void notWhereThePainterDoesMore()
    {
        QFETCH(int, what);
        QImage image = ImageProbe::blank(300, 200);
        if (what == 6)
            image = image.convertToFormat(QImage::Format_RGB16);
        QPicture picture;
        QPainter p;
        if (what == 5)
            p.begin(&picture);
        else
            p.begin(&image);
        QColor colour(kInk);
        switch (what) {
        case 0: p.setClipRegion(QRegion(0, 0, 10, 10) + QRegion(50, 50, 10, 10)); break;
        case 1: p.setOpacity(0.5); break;
        case 2: p.scale(2, 2); break;
        case 3: colour.setAlpha(128); break;
        case 4: p.setCompositionMode(QPainter::CompositionMode_Xor); break;
        default: break;
        }
        QVERIFY(!DotStamp(&p, colour).usable());
        p.end();
    }

    // A far dot, or one at no finite place, writes nothing and stays within
    // the image.
    void farDotsWriteNothing_data()
    {
        QTest::addColumn<QRectF>("dot");
        QTest::newRow("far left") << QRectF(-1e9, 10, 5, 5);
        QTest::newRow("far below") << QRectF(10, 1e12, 5, 5);
        QTest::newRow("just off the right edge") << QRectF(300.2, 10, 5, 5);
        QTest::newRow("not a number") << QRectF(NAN, 10, 5, 5);
        QTest::newRow("infinite") << QRectF(10, INFINITY, 5, 5);
    }
    void farDotsWriteNothing()
    {
        QFETCH(QRectF, dot);
        QImage image = ImageProbe::blank(300, 200);
        {
            QPainter p(&image);
            DotStamp stamp(&p, QColor(kInk));
            stamp.fill(dot);
        }
        QCOMPARE(image, ImageProbe::blank(300, 200));
    }
};

KIRONDEL_PAINT_TEST_MAIN(TestDotStamp)
#include "tst_dotstamp.moc"
