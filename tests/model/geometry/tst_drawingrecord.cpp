// Lines and dots kept in a record while it is active, and written later:
// the record writes the pixels that drawing them there would have, in the
// same order, whether it is written whole or band by band into rows of the
// image; drawing that only the toolkit can do is left out and leaves the
// record incomplete, and nothing reaches the image while recording.

#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

#include "model/geometry/DrawingRecord.h"
#include "model/geometry/LineStamp.h"
#include "model/geometry/Point.h"
#include "model/plot/ChCoord.h"
#include "support/TestSupport.h"

#include "ImageProbe.h"

namespace {

constexpr int kW = 200, kH = 150;

// Random lines of several pens (solid, dashed, wide), some with the line
// drawn next over them, and dots between them, drawn by painter p.
void drawMany(QPainter* p)
{
    QRandomGenerator random(11);
    const QColor colours[] = {QColor(200, 30, 30), QColor(30, 160, 40), QColor(20, 40, 220)};
    for (int k = 0; k < 300; ++k) {
        QPen pen(colours[k % 3], k % 7 == 0 ? 3 : 1);
        if (k % 4 == 1)
            pen.setDashPattern({3, 3});
        const auto along = [&](int size) { return random.bounded(size + 40.0) - 20.0; };
        const QPointF a(along(kW), along(kH));
        const QPointF b(along(kW), along(kH));
        const QPointF anchor = a + (b - a) * random.bounded(1.0);
        const QLineF next(a + (b - a) * 0.25, a + (b - a) * 0.5);
        LineStamp stamp(p, pen);
        QVERIFY(stamp.usable());
        stamp.draw(anchor, b - a, a, b, k % 5 == 2 ? &next : nullptr);
        if (k % 10 == 3) {
            p->setPen(QPen(colours[(k + 1) % 3], 1));
            ChCoord cc;
            Point(random.bounded(double(kW)), random.bounded(double(kH))).draw(p, &cc, nullptr, false, false);
        }
    }
}

}

class TestDrawingRecord : public KirondelTest {
    Q_OBJECT
private Q_SLOTS:
    void aRecordWritesWhatDrawingDoes_data()
    {
        QTest::addColumn<int>("bands");
        QTest::addColumn<QRect>("clip");
        QTest::newRow("whole") << 1 << QRect(0, 0, kW, kH);
        QTest::newRow("in seven bands") << 7 << QRect(0, 0, kW, kH);
        QTest::newRow("in bands of a clipped part") << 4 << QRect(30, 20, 90, 101);
    }
    void aRecordWritesWhatDrawingDoes()
    {
        QFETCH(int, bands);
        QFETCH(QRect, clip);
        QImage drawn = ImageProbe::blank(kW, kH);
        {
            QPainter p(&drawn);
            p.setClipRect(clip);
            drawMany(&p);
        }
        QImage replayed = ImageProbe::blank(kW, kH);
        DrawingRecord record;
        {
            QPainter p(&replayed);
            p.setClipRect(clip);
            const DrawingRecord::Recording recording(record);
            QCOMPARE(DrawingRecord::active(), &record);
            drawMany(&p);
        }
        QCOMPARE(DrawingRecord::active(), nullptr);
        QVERIFY(record.complete());
        QVERIFY(record.size() > 300);
        QCOMPARE(replayed, ImageProbe::blank(kW, kH));
        for (int k = 0; k < bands; ++k) {
            QPainter p(&replayed);
            const int top = clip.top() + clip.height() * k / bands, bottom = clip.top() + clip.height() * (k + 1) / bands;
            p.setClipRect(QRect(clip.left(), top, clip.width(), bottom - top));
            record.replay(&p);
        }
        QVERIFY(drawn != ImageProbe::blank(kW, kH));
        QVERIFY2(replayed == drawn,
                 qPrintable(QStringLiteral("%1 pixels differ").arg(TestSupport::differingPixels(replayed, drawn))));
    }

    // What would need the toolkit (here, antialiased lines and dots) is
    // not drawn while recording, and the record says it is incomplete.
    void toolkitDrawingIsLeftOut()
    {
        QImage image = ImageProbe::blank(kW, kH);
        DrawingRecord record;
        {
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(Qt::red, 1));
            const DrawingRecord::Recording recording(record);
            QVERIFY(!LineStamp(&p).usable());
            QVERIFY(DrawingRecord::refuse());
            ChCoord cc;
            p.setOpacity(0.5);
            Point(50, 50).draw(&p, &cc, nullptr, false, false);
        }
        QVERIFY(!record.complete());
        QCOMPARE(image, ImageProbe::blank(kW, kH));
        // With no record active, nothing is refused.
        QVERIFY(!DrawingRecord::refuse());
    }

    // Records nest: the inner one keeps what is drawn while it is active,
    // and the outer one is active again after it.
    void recordsNest()
    {
        QImage image = ImageProbe::blank(kW, kH);
        QPainter p(&image);
        p.setPen(QPen(Qt::blue, 1));
        DrawingRecord outer, inner;
        const DrawingRecord::Recording first(outer);
        LineStamp(&p).draw(QPointF(0, 5), QPointF(1, 0), QPointF(0, 5), QPointF(100, 5));
        {
            const DrawingRecord::Recording second(inner);
            LineStamp(&p).draw(QPointF(0, 9), QPointF(1, 0), QPointF(0, 9), QPointF(100, 9));
            LineStamp(&p).draw(QPointF(0, 7), QPointF(1, 0), QPointF(0, 7), QPointF(100, 7));
        }
        QCOMPARE(DrawingRecord::active(), &outer);
        QCOMPARE(outer.size(), 1);
        QCOMPARE(inner.size(), 2);
    }
};

KIRONDEL_PAINT_TEST_MAIN(TestDrawingRecord)
#include "tst_drawingrecord.moc"
