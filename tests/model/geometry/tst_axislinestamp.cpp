// Grid lines filled straight into an image against the toolkit's own lines
// on the same pixels, and the cases that are left to the toolkit.

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "model/geometry/AxisLineStamp.h"
#include "model/plot/ChCoord.h"
#include "model/plot/Grid.h"
#include "model/scene/ScenePainter.h"
#include "support/TestSupport.h"

#include "ImageProbe.h"

namespace {

const QColor kInk(40, 90, 160);

// Style and cap stay at the defaults of QPen, a solid line with square caps.
QPen penOf(double width)
{
    QPen pen(kInk);
    pen.setWidthF(width);
    return pen;
}

// The line drawn on a white 60 x 40 canvas, with a clip when one is given,
// by the stamp or, failing that or on request, by the toolkit. Whether the
// stamp drew it comes back in stamped.
QImage drawn(const QLine& line, const QPen& pen, const QRect& clip, bool byToolkit, bool* stamped = nullptr)
{
    QImage image = ImageProbe::blank(60, 40);
    QPainter p(&image);
    if (!clip.isNull())
        p.setClipRect(clip);
    p.setPen(pen);
    bool done = false;
    if (!byToolkit) {
        AxisLineStamp stamp(&p, pen);
        // The stamp is asked to draw only when it is usable; a refusal at either step leaves done
        // false.
        done = stamp.usable() && stamp.draw(line);
    }
    // The line gets drawn either way, so the picture alone does not tell who drew it. The caller
    // has to look at stamped.
    if (!done)
        p.drawLine(line);
    if (stamped)
        *stamped = done;
    return image;
}

}

// Compares pictures pixel for pixel: lines the stamp takes on, lines it must refuse, and a whole
// grid.
class TestAxisLineStamp : public KirondelTest {
    Q_OBJECT
private Q_SLOTS:
    void sameAsTheToolkit_data()
    {
        QTest::addColumn<QLine>("line");
        QTest::addColumn<double>("width");
        QTest::addColumn<QRect>("clip");
        const QList<QPair<const char*, QLine>> lines{
            {"down a column", QLine(20, 5, 20, 30)},
            {"up a column", QLine(20, 30, 20, 5)},
            {"along a row", QLine(4, 12, 50, 12)},
            {"back along a row", QLine(50, 12, 4, 12)},
            {"two pixels long", QLine(7, 3, 8, 3)},
            {"from beyond the canvas", QLine(-30, 25, 90, 25)},
            {"down the canvas's first column", QLine(0, -10, 0, 50)},
            {"along its last row", QLine(-10, 39, 70, 39)},
            {"wholly off the canvas", QLine(70, 5, 70, 30)},
        };
        // The strip covers columns 10 to 24 and rows 8 to 16. It cuts the line in column 20 at
        // both ends, does the same to the one in row 12, and leaves nothing of the one in row 25.
        const QList<QPair<const char*, QRect>> clips{{"no clip", QRect()}, {"a strip", QRect(10, 8, 15, 9)}};
        for (const auto& line : lines) {
            // A width of two has no middle pixel, so the stamp must also put the second row or
            // column on the same side as the toolkit.
            for (double width : {1.0, 2.0}) {
                for (const auto& clip : clips)
                    QTest::addRow("%s, %g px, %s", line.first, width, clip.first) << line.second << width << clip.second;
            }
        }
    }
    void sameAsTheToolkit()
    {
        QFETCH(QLine, line);
        QFETCH(double, width);
        QFETCH(QRect, clip);
        bool stamped = false;
        const QImage ours = drawn(line, penOf(width), clip, false, &stamped);
        // Without this check a refused line would be drawn by the toolkit in both pictures, and
        // the comparison would pass for nothing. Lines wholly off the canvas or outside the clip
        // must count as drawn too.
        QVERIFY(stamped);
        QCOMPARE(ours, drawn(line, penOf(width), clip, true));
    }

    // What the stamp does not draw is left to the toolkit, and it draws nothing.
    void othersAreLeftToTheToolkit_data()
    {
        QTest::addColumn<QLine>("line");
        QTest::addColumn<QPen>("pen");
        QTest::addColumn<bool>("antialiased");
        QPen dashed = penOf(1);
        dashed.setStyle(Qt::DashLine);
        QPen flat = penOf(2);
        flat.setCapStyle(Qt::FlatCap);
        QTest::newRow("slanted") << QLine(3, 3, 30, 20) << penOf(1) << false;
        QTest::newRow("a point") << QLine(9, 9, 9, 9) << penOf(2) << false;
        // The ends are 2^31 apart, one more than a 32-bit int can hold, so even the length of this
        // line would overflow.
        QTest::newRow("far ends") << QLine(5, -(1 << 30), 5, 1 << 30) << penOf(1) << false;
        QTest::newRow("three pixels wide") << QLine(20, 5, 20, 30) << penOf(3) << false;
        // For QPen a width of zero is not an invisible line but a cosmetic one, one pixel wide
        // under any transform.
        QTest::newRow("no width") << QLine(20, 5, 20, 30) << penOf(0) << false;
        QTest::newRow("dashed") << QLine(20, 5, 20, 30) << dashed << false;
        QTest::newRow("flat caps") << QLine(20, 5, 20, 30) << flat << false;
        // A half transparent colour has to be blended with what lies below it.
        QTest::newRow("see-through") << QLine(20, 5, 20, 30) << QPen(QColor(40, 90, 160, 128), 1) << false;
        QTest::newRow("antialiased") << QLine(20, 5, 20, 30) << penOf(1) << true;
    }
    void othersAreLeftToTheToolkit()
    {
        QFETCH(QLine, line);
        QFETCH(QPen, pen);
        QFETCH(bool, antialiased);
        QImage image = ImageProbe::blank(60, 40);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, antialiased);
        AxisLineStamp stamp(&p, pen);
        // Refusing at either step is right. When draw was called and returned false, the ink count
        // below shows that it left no pixels behind.
        QVERIFY(!stamp.usable() || !stamp.draw(line));
        // Painting is ended before the pixels are read.
        p.end();
        QCOMPARE(ImageProbe::inkIn(image), 0);
    }

    // The scene's grid, filled, is the grid that the toolkit draws, and
    // leaves the painter with the same pen.
    void theSceneGridIsTheToolkitsGrid_data()
    {
        QTest::addColumn<QRectF>("view");
        QTest::newRow("whole units") << QRectF(0, 0, 100, 60);
        QTest::newRow("off the origin") << QRectF(-37.3, 12.9, 4.1, 2.2);
        // The view runs from -10 to 10 both ways, so grid lines may fall on the border pixels,
        // where being off by one would show.
        QTest::newRow("lines at the edges") << QRectF(-10, -10, 20, 20);
    }
    void theSceneGridIsTheToolkitsGrid()
    {
        QFETCH(QRectF, view);
        ChCoord cc;
        // The vertical pixels run from 300 down to 0 while the real values rise, so y grows
        // upwards as in a plot.
        cc.setPixelRect(0, 300, 200, 0);
        cc.setRealRect(view.left(), view.top(), view.right(), view.bottom());
        QImage filled = ImageProbe::blank(200, 300);
        // The copy shares its pixels until one of the two is painted on, so both pictures start
        // white and then go their own ways.
        QImage stroked = filled;
        QPen after, toolkitAfter;
        {
            QPainter p(&filled);
            ScenePainter::drawGridLines(&p, &cc);
            // The pen is read while the painter is still active; the block then ends the painter
            // before the pictures are compared.
            after = p.pen();
        }
        {
            QPainter p(&stroked);
            Grid::drawLines(&p, &cc);
            toolkitAfter = p.pen();
        }
        // Two empty pictures would be equal as well, so there must be some ink first.
        QVERIFY(ImageProbe::inkIn(filled) > 0);
        QCOMPARE(filled, stroked);
        QCOMPARE(after, toolkitAfter);
    }
};

KIRONDEL_PAINT_TEST_MAIN(TestAxisLineStamp)
#include "tst_axislinestamp.moc"
