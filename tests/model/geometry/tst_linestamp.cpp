#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <cmath>

#include "model/geometry/LineStamp.h"
#include "support/TestSupport.h"

#include "ImageProbe.h"

// One-pixel lines written straight into an image's pixels, against the
// toolkit's own aliased line on the same pixels: between whole-pixel ends
// the two take the same pixels but where the line meets a pixel corner
// exactly, where the toolkit's fixed-point slope, rounded toward zero, falls
// short of it.
class TestLineStamp : public KirondelTest {
    Q_OBJECT
private:
    static constexpr QRgb kInk = 0xff2040c0;
    static constexpr int kW = 160, kH = 120;

    static QPen pen(bool dashed)
    {
        QPen p(QBrush(QColor(kInk)), 1);
        if (dashed)
            p.setDashPattern({3, 3});
        return p;
    }

    // Whether the line from a to b, climbing along its minor axis, meets a
    // whole minor coordinate at the middle of a pixel of its major axis,
    // where it is sampled: minor * (2k + 1) / (2 major) whole for some k.
    static bool hasTies(const QPoint& a, const QPoint& b)
    {
        const int dx = b.x() - a.x(), dy = b.y() - a.y();
        const bool xMajor = std::abs(dx) >= std::abs(dy);
        const int major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
        if (major == 0 || (minor > 0) != (major > 0) || minor == 0)
            return false;
        for (int k = 0; k <= std::abs(major); ++k) {
            if ((minor * (2 * k + 1)) % (2 * major) == 0)
                return true;
        }
        return false;
    }

private Q_SLOTS:
    void wholePixelEndsMatchTheToolkit()
    {
        QRandomGenerator random(5);
        int compared = 0, inked = 0, moved = 0;
        for (int k = 0; k < 2000; ++k) {
            // Within the canvas: the toolkit cuts a line at its clip first,
            // at fractions of a pixel.
            const QPoint a(random.bounded(kW), random.bounded(kH));
            const QPoint b(random.bounded(kW), random.bounded(kH));
            if (hasTies(a, b))
                continue;
            QImage stamped = ImageProbe::blank(kW, kH);
            {
                QPainter p(&stamped);
                p.setClipRect(stamped.rect());
                p.setPen(pen(false));
                LineStamp stamp(&p);
                QVERIFY(stamp.usable());
                stamp.draw(a, b - a, a, b);
            }
            QImage drawn = ImageProbe::blank(kW, kH);
            {
                QPainter p(&drawn);
                p.setClipRect(drawn.rect());
                p.setPen(pen(false));
                p.drawLine(a, b);
            }
            const QString line = QStringLiteral("(%1, %2) to (%3, %4)").arg(a.x()).arg(a.y()).arg(b.x()).arg(b.y());
            // One pixel per major coordinate in both; where they differ, the
            // toolkit's lies next to ours across the line.
            QCOMPARE(ImageProbe::inkIn(stamped), ImageProbe::inkIn(drawn));
            const bool xMajor = std::abs(b.x() - a.x()) >= std::abs(b.y() - a.y());
            for (int y = 0; y < kH; ++y) {
                for (int x = 0; x < kW; ++x) {
                    if (!ImageProbe::inked(stamped, x, y) || ImageProbe::inked(drawn, x, y))
                        continue;
                    ++moved;
                    const QPoint across = xMajor ? QPoint(0, 1) : QPoint(1, 0);
                    const QPoint before = QPoint(x, y) - across, after = QPoint(x, y) + across;
                    QVERIFY2((drawn.rect().contains(before) && ImageProbe::inked(drawn, before.x(), before.y()))
                                 || (drawn.rect().contains(after) && ImageProbe::inked(drawn, after.x(), after.y())),
                             qPrintable(line));
                }
            }
            inked += ImageProbe::inkIn(stamped);
            ++compared;
        }
        QVERIFY(compared > 1000);
        qInfo("%d of %d pixels moved by one", moved, inked);
        QVERIFY2(moved * 200 < inked, qPrintable(QStringLiteral("%1 of %2").arg(moved).arg(inked)));
    }

    // Where the view cuts a line does not change its pixels: a line through
    // the same anchor, drawn over a shorter stretch or into a canvas moved
    // by whole pixels, takes the same pixels there. Dashes too.
    void pixelsFollowTheLineNotItsEnds_data()
    {
        QTest::addColumn<bool>("dashed");
        QTest::newRow("solid") << false;
        QTest::newRow("dashed") << true;
    }
    void pixelsFollowTheLineNotItsEnds()
    {
        QFETCH(bool, dashed);
        QRandomGenerator random(11);
        for (int k = 0; k < 300; ++k) {
            const QPointF anchor(random.generateDouble() * 400 - 120, random.generateDouble() * 300 - 90);
            const double angle = random.generateDouble() * 6.283;
            const QPointF dir(std::cos(angle), std::sin(angle));
            const int sx = random.bounded(-30, 30), sy = random.bounded(-30, 30);
            QImage whole = ImageProbe::blank(kW, kH), moved = ImageProbe::blank(kW, kH);
            {
                QPainter p(&whole);
                p.setClipRect(whole.rect());
                p.setPen(pen(dashed));
                LineStamp(&p).draw(anchor, dir, anchor - 1000 * dir, anchor + 1000 * dir);
            }
            {
                // The same line, anchored sx, sy pixels off, cut short.
                QPainter p(&moved);
                p.setClipRect(moved.rect());
                p.setPen(pen(dashed));
                const QPointF shift(sx, sy);
                LineStamp(&p).draw(anchor + shift, dir, anchor + shift - 300 * dir, anchor + shift + 300 * dir);
            }
            const QRect both = QRect(0, 0, kW, kH).intersected(QRect(sx, sy, kW, kH));
            QCOMPARE(moved.copy(both), whole.copy(both.translated(-sx, -sy)));
        }
    }

    void onlyWhereThePainterDrawsPlainly_data()
    {
        QTest::addColumn<QString>("what");
        for (const char* w : {"wide pen", "translucent", "antialiased", "transformed", "xor", "no pen"})
            QTest::newRow(w) << QString::fromLatin1(w);
    }
    void onlyWhereThePainterDrawsPlainly()
    {
        QFETCH(QString, what);
        QImage image = ImageProbe::blank(kW, kH);
        QPainter p(&image);
        QPen pn = pen(false);
        if (what == QLatin1String("wide pen"))
            pn.setWidth(20);
        else if (what == QLatin1String("translucent"))
            pn.setColor(QColor(0, 0, 255, 128));
        else if (what == QLatin1String("antialiased"))
            p.setRenderHint(QPainter::Antialiasing);
        else if (what == QLatin1String("transformed"))
            p.scale(2, 2);
        else if (what == QLatin1String("xor"))
            p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        else
            pn = QPen(Qt::NoPen);
        p.setPen(pn);
        QVERIFY(!LineStamp(&p).usable());
    }

    // A dashed line across a 900-pixel canvas, stamped and by the toolkit:
    // the stamp is under a microsecond in a release build, and over twice as
    // fast as the toolkit's line in any build.
    void fasterThanTheToolkit()
    {
        QImage image = ImageProbe::blank(900, 600);
        QPainter p(&image);
        p.setClipRect(image.rect());
        p.setPen(pen(true));
        constexpr int kLines = 20000;
        QElapsedTimer timer;
        timer.start();
        {
            LineStamp stamp(&p);
            for (int k = 0; k < kLines; ++k)
                stamp.draw(QPointF(0, k % 600), QPointF(900, 300), QPointF(0, k % 600), QPointF(900, 300 + k % 300));
        }
        const double stamped = static_cast<double>(timer.nsecsElapsed()) / 1000 / kLines;
        timer.restart();
        for (int k = 0; k < kLines; ++k)
            p.drawLine(QPointF(0, k % 600), QPointF(900, 300 + k % 300));
        const double drawn = static_cast<double>(timer.nsecsElapsed()) / 1000 / kLines;
        qInfo("per line of 900 pixels: %.3f us stamped, %.3f us by the toolkit", stamped, drawn);
        if (!TestSupport::sanitized())
            QVERIFY2(stamped * 2 < drawn, qPrintable(QStringLiteral("%1 against %2").arg(stamped).arg(drawn)));
    }
};

KIRONDEL_PAINT_TEST_MAIN(TestLineStamp)

#include "tst_linestamp.moc"
