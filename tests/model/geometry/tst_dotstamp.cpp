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
