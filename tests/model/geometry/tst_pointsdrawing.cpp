#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

#include "model/geometry/Points.h"
#include "model/geometry/Polygon.h"
#include "model/plot/ChCoord.h"
#include "model/plot/DrawText.h"
#include "model/scene/CrossPoints.h"
#include "support/TestSupport.h"

#include "ImageProbe.h"

// Point lists and cross points draw their dots in batches. That must give
// exactly the picture of drawing the points one by one, also where dots
// overlap or lie partly off the canvas, and the dots must sit on the pixels
// of their points.
class TestPointsDrawing : public KirondelTest {
    Q_OBJECT
private:
    // A 300 x 200 canvas showing -15..15 by -10..10: ten pixels per unit,
    // model (x, y) on column 10 (x + 15) and row 10 (10 - y).
    static QImage blank() { return ImageProbe::blank(300, 200); }
    // Sentinels of expected label places: flush with the right or bottom edge.
    static constexpr double kRightmost = 1e4;
    static constexpr double kLowest = 2e4;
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

    // The crossings are held as plain arrays and drawn as dots of the pen's
    // colour, 5 pixels across (9 when highlighted), centred on their pixels.
    void crossPointsDrawDots_data()
    {
        QTest::addColumn<bool>("highlight");
        QTest::addColumn<int>("across");
        QTest::newRow("normal") << false << 5;
        QTest::newRow("highlighted") << true << 9;
    }
    void crossPointsDrawDots()
    {
        QFETCH(bool, highlight);
        QFETCH(int, across);
        const QColor colour(20, 140, 60);
        CrossPoints crossings;
        crossings.x = {-10, 0, 12};
        crossings.y = {5, 0, -8};
        const QPoint centres[] = {{50, 50}, {150, 100}, {270, 180}};
        ChCoord cc;
        prepare(cc);
        Box bb(-15, 15, -10, 10);

        QImage drawn = blank();
        {
            QPainter p(&drawn);
            p.setPen(QPen(colour, 1));
            crossings.draw(&p, &cc, &bb, highlight, false);
            QCOMPARE(p.pen(), QPen(colour, 1));
        }
        // Each dot spans `across` pixels both ways around its point's pixel.
        int dotInk = 0;
        for (const QPoint& c : centres) {
            const QRect around(c.x() - 10, c.y() - 10, 21, 21);
            QCOMPARE(ImageProbe::inkBounds(drawn, around),
                     QRect(c.x() - across / 2, c.y() - across / 2, across, across));
            dotInk += ImageProbe::inkIn(drawn, around);
        }
        // In the pen's colour, and nothing anywhere else.
        QCOMPARE(ImageProbe::inkColours(drawn), QSet<QRgb>{colour.rgb()});
        QCOMPARE(ImageProbe::inkIn(drawn), dotInk);
        // The very pixels of a point's own dot.
        QImage single = blank();
        {
            QPainter p(&single);
            p.setPen(QPen(colour, 1));
            for (qsizetype k = 0; k < crossings.size(); ++k)
                crossings.at(k).draw(&p, &cc, &bb, highlight, false);
        }
        QCOMPARE(drawn, single);
    }

    void noCrossPointsDrawNothing()
    {
        CrossPoints crossings;
        ChCoord cc;
        prepare(cc);
        Box bb(-15, 15, -10, 10);
        QImage drawn = blank();
        {
            QPainter p(&drawn);
            p.setPen(QColor(20, 140, 60));
            crossings.draw(&p, &cc, &bb, false, false);
            // Emptied after use, as a rebuild does.
            crossings.x = {0, 1};
            crossings.y = {0, 1};
            crossings.clear();
            crossings.draw(&p, &cc, &bb, true, true);
        }
        QVERIFY(crossings.isEmpty());
        QCOMPARE(drawn, blank());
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

    // A trail's labels: each point's label drawn once, as drawing them one
    // by one does, except that a pile of points with one label on one pixel
    // draws that label once, not over itself again and again. Labels that
    // do not overlap and lie inside the canvas give the very same picture; a
    // pile differs only at the edges of its glyphs, which repeated drawing
    // darkens.
    void trailLabels_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("step"); // between points, in model units
        QTest::addColumn<int>("labels");  // distinct labels, in turn
        QTest::addColumn<int>("mostDiffering");
        QTest::newRow("apart, no overlap") << 7 << 2.5 << 7 << 0;
        QTest::newRow("five hundred on one pixel") << 500 << 0.0 << 1 << 600;
    }
    void trailLabels()
    {
        REQUIRE_TEST_FONT();
        QFETCH(int, count);
        QFETCH(double, step);
        QFETCH(int, labels);
        QFETCH(int, mostDiffering);
        Points trail;
        trail.showLabels = true;
        for (int i = 0; i < count; ++i) {
            Point q(-12, 9 - step * i);
            q.label = QStringLiteral("8000-%1[eV]").arg(7985 - 15 * (i % labels));
            trail.add(q);
        }
        ChCoord cc;
        prepare(cc);
        Box bb(-15, 15, -10, 10);
        const QColor colour(200, 0, 200);

        QImage drawn = blank();
        {
            QPainter p(&drawn);
            p.setPen(colour);
            trail.draw(&p, &cc, &bb, false, true);
        }
        QImage oneByOne = blank();
        {
            QPainter p(&oneByOne);
            p.setPen(colour);
            DrawText text;
            for (const Point& q : trail.points) {
                q.draw(&p, &cc, &bb, false, true);
                QRectF box(cc.toPixelX(q.x), cc.toPixelY(q.y), 200, 20);
                text.drawInRect(&p, box, QFont(), Qt::AlignLeft | Qt::AlignVCenter, 1, q.label, 10);
            }
        }
        QVERIFY(ImageProbe::inkIn(drawn) > 0);
        int differing = 0;
        QRect where;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                if (drawn.pixel(x, y) != oneByOne.pixel(x, y)) {
                    ++differing;
                    where |= QRect(x, y, 1, 1);
                }
            }
        }
        QVERIFY2(differing <= mostDiffering, qPrintable(QString::number(differing)));
        // Where they differ, it is within the label's glyphs.
        if (differing > 0)
            QVERIFY(ImageProbe::inkBounds(oneByOne).contains(where));
    }

    // Labels stay inside the canvas and off each other: one that would run
    // past an edge moves back inside, one that would cover a newer label is
    // left out, and a point off the canvas shows no label. Each case is
    // compared with the labels it should show, drawn one by one where they
    // should go.
    void trailLabelsStayInsideAndApart_data()
    {
        QTest::addColumn<QList<QPointF>>("pixels"); // of the points, oldest first
        QTest::addColumn<QList<QPointF>>("expected"); // the boxes shown; (-1, -1) none
        const QPointF none(-1, -1);
        // "8000-7985[eV]" is about 90 pixels wide, a line about 15 high.
        QTest::newRow("inside, untouched") << QList<QPointF>{{40, 50}} << QList<QPointF>{{40, 50}};
        QTest::newRow("past the right edge") << QList<QPointF>{{280, 50}} << QList<QPointF>{{kRightmost, 50}};
        QTest::newRow("past the bottom") << QList<QPointF>{{40, 195}} << QList<QPointF>{{40, kLowest}};
        QTest::newRow("corner") << QList<QPointF>{{290, 199}} << QList<QPointF>{{kRightmost, kLowest}};
        QTest::newRow("two on one pixel: the newer")
            << QList<QPointF>{{40, 50}, {40, 50}} << QList<QPointF>{none, {40, 50}};
        QTest::newRow("overlapping: the newer") << QList<QPointF>{{40, 50}, {70, 58}} << QList<QPointF>{none, {70, 58}};
        QTest::newRow("one line apart: both")
            << QList<QPointF>{{40, 50}, {40, 70}} << QList<QPointF>{{40, 50}, {40, 70}};
        QTest::newRow("moved onto a newer one")
            << QList<QPointF>{{290, 50}, {kRightmost, 50}} << QList<QPointF>{none, {kRightmost, 50}};
        QTest::newRow("points off the canvas")
            << QList<QPointF>{{-30, 50}, {40, 230}, {40, 100}} << QList<QPointF>{none, none, {40, 100}};
    }
    void trailLabelsStayInsideAndApart()
    {
        REQUIRE_TEST_FONT();
        QFETCH(QList<QPointF>, pixels);
        QFETCH(QList<QPointF>, expected);
        ChCoord cc;
        prepare(cc);
        Box bb(-15, 15, -10, 10);
        const QColor colour(200, 0, 200);
        const QString label = QStringLiteral("8000-7985[eV]");
        // The place drawText gives the text in the box at (0, 0), at its fitted size.
        QImage probe = blank();
        QRectF text;
        {
            QPainter p(&probe);
            DrawText drawer;
            QRectF box(0, 0, 200, 20);
            text = drawer.drawInRect(&p, box, QFont(), Qt::AlignLeft | Qt::AlignVCenter, 1, label, 10);
        }
        text = QRectF(0, (20 - text.height()) / 2, text.width(), text.height());
        const auto resolve = [&](QPointF q) {
            // The expected corners as sentinels: a box flush with an edge.
            return QPointF(q.x() == kRightmost ? 300 - text.width() : q.x(),
                           q.y() == kLowest ? 200 - text.bottom() : q.y());
        };

        Points trail;
        trail.showLabels = true;
        for (const QPointF& px : pixels) {
            Point q(cc.toRealX(px.x()), cc.toRealY(px.y()));
            q.label = label;
            trail.add(q);
        }
        QImage drawn = blank();
        {
            QPainter p(&drawn);
            p.setPen(colour);
            trail.draw(&p, &cc, &bb, false, true);
        }
        QImage wanted = blank();
        {
            QPainter p(&wanted);
            p.setPen(colour);
            DrawText drawer;
            for (qsizetype i = 0; i < trail.points.size(); ++i) {
                trail.points[i].draw(&p, &cc, &bb, false, true);
                if (expected[i].x() < 0)
                    continue;
                QRectF box(resolve(expected[i]), QSizeF(200, 20));
                drawer.drawInRect(&p, box, QFont(), Qt::AlignLeft | Qt::AlignVCenter, 1, label, 10);
            }
        }
        QVERIFY(ImageProbe::inkIn(drawn) > 0);
        QCOMPARE(drawn, wanted);
    }
};

KIRONDEL_PAINT_TEST_MAIN(TestPointsDrawing)
#include "tst_pointsdrawing.moc"
