#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

#include "model/geometry/Points.h"
#include "model/geometry/Polygon.h"
#include "model/plot/ChCoord.h"
#include "support/TestSupport.h"

// Drawing many points at once must give exactly the picture of drawing them
// one by one, also where dots overlap or lie partly off the canvas.
class TestPointsDrawing : public KirondelTest {
    Q_OBJECT
private:
    static QImage blank()
    {
        QImage image(300, 200, QImage::Format_RGB32);
        image.fill(Qt::white);
        return image;
    }
    static void prepare(ChCoord& cc)
    {
        cc.setPixelRect(0, 200, 300, 0);
        cc.setRealRect(-15, -10, 15, 10);
    }

private Q_SLOTS:
    void batchedDotsMatchSingleDots_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("spread");
        QTest::addColumn<bool>("highlight");
        QTest::newRow("few apart") << 20 << 14.0 << false;
        QTest::newRow("many overlapping") << 3000 << 2.0 << false;
        QTest::newRow("off the canvas too") << 500 << 40.0 << false;
        QTest::newRow("highlighted") << 300 << 5.0 << true;
    }
    void batchedDotsMatchSingleDots()
    {
        QFETCH(int, count);
        QFETCH(double, spread);
        QFETCH(bool, highlight);
        QRandomGenerator random(1234);
        Points list;
        for (int i = 0; i < count; ++i)
            list.add(Point(spread * (random.generateDouble() - 0.5), spread * (random.generateDouble() - 0.5)));
        list.add(Point(1e300, 0));
        list.add(Point(NAN, 1));
        ChCoord cc;
        prepare(cc);
        Box bb(-15, 15, -10, 10);

        QImage batched = blank();
        {
            QPainter p(&batched);
            p.setPen(QColor(63, 191, 0));
            list.draw(&p, &cc, &bb, highlight, false);
        }
        QImage single = blank();
        {
            QPainter p(&single);
            p.setPen(QColor(63, 191, 0));
            for (const Point& q : list.points)
                q.draw(&p, &cc, &bb, highlight, true);
        }
        QCOMPARE(batched, single);
        QVERIFY(batched != blank());
    }

    void joinsOffTheCanvasAreSkippedWithoutChangingThePicture()
    {
        Points trail;
        trail.connect = true;
        trail.useOwnPen = true;
        trail.pen.pen = QPen(QBrush(QColor(200, 0, 200)), 1);
        for (int i = 0; i < 200; ++i)
            trail.add(Point(-100 + i * 1.0, 0.05 * i - 5));
        ChCoord cc;
        prepare(cc);
        Box bb(-15, 15, -10, 10);
        QImage skipped = blank();
        {
            QPainter p(&skipped);
            trail.draw(&p, &cc, &bb, false, true);
        }
        QImage full = blank();
        {
            QPainter p(&full);
            for (const Point& q : trail.points)
                q.draw(&p, &cc, &bb, false, true);
            p.setPen(trail.pen.pen);
            for (qsizetype i = 0; i + 1 < trail.points.size(); ++i)
                Line(trail.points[i], trail.points[i + 1]).draw(&p, &cc, &bb, false, false);
        }
        QCOMPARE(skipped, full);
    }
};

KIRONDEL_TEST_MAIN(TestPointsDrawing)
#include "tst_pointsdrawing.moc"
