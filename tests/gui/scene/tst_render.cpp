// Painting the scene into the plot windows: what appears in an image of a
// window, the read-outs that every paint rewrites, and views pushed to the
// limits of zoom and pan that must still paint.

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>

#include <cmath>

#include <QFontMetricsF>

#include "model/plot/Grid.h"

#include "support/GuiSupport.h"

using GuiSupport::near;

using namespace GuiSupport;

namespace {

const QSize kCanvas(600, 400);

int countColour(const QImage& image, QColor colour)
{
    const QRgb wanted = colour.rgb();
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            n += (line[x] | 0xff000000u) == wanted ? 1 : 0;
    }
    return n;
}

// The pixel of the whole window w on whose centre a dot at model point
// (x, y) is centred, as its canvas maps the point at its last paint.
QPoint onWindow(const DispABase& w, double x, double y)
{
    const ChCoord& cc = w.canvas.coord;
    const QPoint inCanvas(static_cast<int>(std::floor(cc.toPixelX(x) + 0.5)),
                          static_cast<int>(std::floor(cc.toPixelY(y) + 0.5)));
    return w.canvas.mapTo(&w, inCanvas);
}

// Whether the three by three pixels about c all show the colour: the core
// of a dot, which no line one pixel wide fills.
bool dotAt(const QImage& image, QPoint c, QColor colour)
{
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const QPoint q = c + QPoint(dx, dy);
            if (!image.rect().contains(q) || image.pixelColor(q) != colour)
                return false;
        }
    }
    return true;
}

// Whether some pixel at a distance from r0 to r1 about c shows the colour:
// a line that runs through c, seen just outside the dot drawn over it.
bool ringHas(const QImage& image, QPoint c, QColor colour, double r0 = 4, double r1 = 8)
{
    for (int dy = -8; dy <= 8; ++dy) {
        for (int dx = -8; dx <= 8; ++dx) {
            const double r = std::hypot(dx, dy);
            const QPoint q = c + QPoint(dx, dy);
            if (r >= r0 && r <= r1 && image.rect().contains(q) && image.pixelColor(q) == colour)
                return true;
        }
    }
    return false;
}

QString text(QPoint p)
{
    return QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y());
}

QString readout(double x, double y)
{
    return QString::asprintf("(%8.3f, %8.3f): %8.3f", x, y, std::sqrt(x * x + y * y));
}


}

class RenderTest : public KirondelTest {
    Q_OBJECT
private Q_SLOTS:
    // Every plot window at the size it first opens, for a small and a large
    // layout: the tick labels keep apart and inside the canvas, and lie on
    // their white patches over whatever the scene draws there.
    void tickLabelsKeepApartInEveryWindow_data()
    {
        QTest::addColumn<QString>("count");
        QTest::newRow("10 crystals") << QStringLiteral("10");
        QTest::newRow("1000 crystals") << QStringLiteral("1000");
    }
    void tickLabelsKeepApartInEveryWindow()
    {
        REQUIRE_TEST_FONT();
        QFETCH(QString, count);
        auto body = makeBody(layout(3, count));
        const struct {
            DispABase* window;
            QSize size;
        } windows[] = {{&body->graphWindow, QSize(900, 600)},
                       {&body->crystalsWindow, QSize(600, 400)},
                       {&body->focusWindow, QSize(400, 400)},
                       {&body->imagingWindow, QSize(400, 400)},
                       {&body->coverageWindow, QSize(600, 400)}};
        for (const auto& w : windows) {
            const QString name = w.window->windowTitle();
            w.window->resize(w.size);
            w.window->show();
            QVERIFY(QTest::qWaitForWindowExposed(w.window));
            const QWidget& canvas = w.window->canvas;
            // The canvas's own picture, as it paints itself.
            const QImage image = paintWindow(*w.window, canvas.size());
            if (!qEnvironmentVariableIsEmpty("KIRONDEL_SHOTS"))
                image.save(qEnvironmentVariable("KIRONDEL_SHOTS") + QLatin1Char('/') + count + name
                           + QStringLiteral(".png"));
            const QList<Grid::Label> labels = Grid::labels(w.window->canvas.coord, QFontMetricsF(QFont(), &canvas));
            int alongTop = 0;
            for (const Grid::Label& l : labels)
                alongTop += l.flags & Qt::AlignVCenter ? 1 : 0;
            QVERIFY2(alongTop >= 2 && labels.size() - alongTop >= 2,
                     qPrintable(name + QStringLiteral(" %1 of %2").arg(alongTop).arg(labels.size())));
            const QRect area(QPoint(0, 0), canvas.size());
            for (qsizetype i = 0; i < labels.size(); ++i) {
                const QRect patch = labels[i].patch.toRect();
                const QString what = name + QLatin1Char(' ') + labels[i].text;
                QVERIFY2(area.contains(patch), qPrintable(what));
                for (qsizetype j = i + 1; j < labels.size(); ++j)
                    QVERIFY2(!labels[i].patch.intersects(labels[j].patch),
                             qPrintable(what + QStringLiteral(" and ") + labels[j].text));
                // Drawn last: the patch's corners stay white over any beam.
                for (const QPoint& c : {patch.topLeft(), patch.bottomRight() - QPoint(1, 1)})
                    QVERIFY2(image.pixel(c) == qRgb(255, 255, 255), qPrintable(what));
            }
        }
    }

    void crystalSurfacesInTheCrystalsWindow()
    {
        auto body = makeBody(layout(3, QStringLiteral("4")));
        const QImage image = paintWindow(body->crystalsWindow, kCanvas);
        QVERIFY(countColour(image, QColor(128, 0, 192)) > 0);
        QVERIFY(countColour(image, QColor(255, 255, 255)) > 0);
    }

    void beamsInCrystalColours()
    {
        auto body = makeBody(layout(3, QStringLiteral("4")));
        body->ScaleReset->click();
        const QImage image = paintWindow(body->graphWindow, kCanvas);
        for (const QColor& c : {QColor(0, 255, 0), QColor(63, 191, 0), QColor(127, 127, 0), QColor(191, 63, 0)})
            QVERIFY2(countColour(image, c) > 0, qPrintable(c.name()));
        // The construction colours of the beam pens never reach the screen.
        QCOMPARE(countColour(image, QColor(200, 200, 0)), 0);
        QCOMPARE(countColour(image, QColor(255, 0, 0)), 0);
        // The mean crystal centre is a dot of its own colour.
        QVERIFY(countColour(image, QColor(255, 0, 200)) > 0);
    }

    void trailsJoinTheirPoints()
    {
        auto body = makeBody(layout(3, QStringLiteral("4")));
        body->ResetCPs->click();
        for (const char* e : {"7986", "7987", "7988", "7989"})
            typeIntoCell(*body, 1, "Energy", QString::fromLatin1(e));
        QCOMPARE(body->avgCrossTrail.points.size(), 5);
        // The focus window is centred on the newest focus; the trail from
        // the four small edits before it is in view.
        const QImage focus = paintWindow(body->focusWindow, QSize(400, 400));
        QVERIFY(countColour(focus, QColor(200, 0, 200)) > 0);
        const QImage image = paintWindow(body->imagingWindow, QSize(400, 400));
        QVERIFY(countColour(image, QColor(0, 160, 200)) > 0);
    }

    void hoveredShapeIsDrawnHighlighted()
    {
        auto body = makeBody(layout(3, QStringLiteral("1")));
        QVERIFY(showCanvas(body->graphWindow, kCanvas));
        const Point rear = body->crystalList.optics(0).rearEnd();
        body->graphWindow.setRealC(QRectF(rear.x - 110, rear.y + 0.5 - 10, 20, 20));
        const QColor green(0, 255, 0);
        const int plain = countColour(paintWindow(body->graphWindow, kCanvas), green);
        sendMove(&body->graphWindow.canvas, QPoint(300, 200));
        QVERIFY(body->hoverIndex >= 0);
        const int highlighted = countColour(paintWindow(body->graphWindow, kCanvas), green);
        QVERIFY2(highlighted > plain, qPrintable(QStringLiteral("%1 vs %2").arg(highlighted).arg(plain)));
    }

    // The measured length is written next to the segment's end, in the
    // measuring colour; only the carrier line and the end dot share it there.
    void measuredLengthIsWrittenAtTheEnd()
    {
        auto body = makeBody(layout(6, QStringLiteral("0")));
        QVERIFY(showCanvas(body->graphWindow, kCanvas));
        body->graphWindow.setRealC(QRectF(-10, -10, 20, 20));
        auto yellowish = [](QRgb c) {
            return qRed(c) > 100 && qGreen(c) > 100 && qBlue(c) < 90 && std::abs(qRed(c) - qGreen(c)) < 40;
        };
        // Pixels in the text box at the end (420, 100) of the segment from
        // pixel (330, 180), away from its carrier line and end dot.
        auto textPixels = [&](const QImage& image) {
            int n = 0;
            for (int y = 80; y < 100; ++y) {
                for (int x = 420; x < 470; ++x) {
                    const double across = std::fabs((x - 330) * -80.0 - (y - 180) * 90.0) / std::hypot(90.0, 80.0);
                    if (across < 3 || std::hypot(x - 420, y - 100) < 5)
                        continue;
                    n += yellowish(image.pixel(x, y)) ? 1 : 0;
                }
            }
            return n;
        };
        QCOMPARE(textPixels(paintWindow(body->graphWindow, kCanvas)), 0);
        drag(&body->graphWindow.canvas, Qt::RightButton, QPoint(330, 180), QPoint(420, 100));
        QVERIFY(near(body->measureLine.length, 5, 1e-9));
        const QImage image = paintWindow(body->graphWindow, kCanvas);
        QVERIFY(textPixels(image) > 0);
        QVERIFY(countColour(image, QColor(192, 192, 0)) > 0);
    }

    // The crossings of the reflected central beams are dots in the Focus
    // Point and Imaging Point windows, on screen where the two beams cross,
    // with the canvas set in from the window's edge. Crystal 1 is turned so
    // that its beam crosses crystal 0's steeply, and crystal 2, whose colour
    // the dots take, is moved far off.
    void crossingDotsShowWhereTheBeamsCross_data()
    {
        QTest::addColumn<bool>("imaging");
        QTest::newRow("Focus Point window") << false;
        QTest::newRow("Imaging Point window") << true;
    }
    void crossingDotsShowWhereTheBeamsCross()
    {
        QFETCH(bool, imaging);
        auto body = makeBody(layout(3, QStringLiteral("3")));
        typeIntoCell(*body, 1, "Deg", QStringLiteral("25"));
        typeIntoCell(*body, 2, "X", QStringLiteral("100"));
        typeIntoCell(*body, 2, "Y", QStringLiteral("-50"));
        DispABase& w = imaging ? body->imagingWindow : body->focusWindow;
        QVERIFY(showCanvas(w, QSize(400, 400)));
        QVERIFY(w.canvas.mapTo(&w, QPoint()) != QPoint());
        const Point cross = body->crossPoints.at(CrossPoints::pairIndex(0, 1, 3));
        // Nothing else is drawn within a millimetre of it.
        for (const Point& other :
             {body->avgCrossTrail.points.last(), body->imagePointTrail.points.last(), body->centrePoints.centre()})
            QVERIFY(std::hypot(other.x - cross.x, other.y - cross.y) > 1);
        w.setRealC(QRectF(cross.x - 10, cross.y - 10, 20, 20));
        const QImage image = onScreen(w);
        const QPoint at = onWindow(w, cross.x, cross.y);
        const QColor dots = body->crystalList.colour(2);
        QVERIFY2(dotAt(image, at, dots), qPrintable(text(at)));
        QVERIFY(ringHas(image, at, body->crystalList.colour(0)));
        QVERIFY(ringHas(image, at, body->crystalList.colour(1)));
    }

    // The trail points and the mean crystal centre are dots on screen where
    // they lie among the lines: the focus where the crystals' beams cross,
    // the mean centre of one crystal where its beams meet its surface, and
    // the imaging point, which no line passes, at its place in the view.
    void trailAndCentreDotsShowWhereTheyLie_data()
    {
        QTest::addColumn<int>("what");
        QTest::newRow("focus trail point") << 0;
        QTest::newRow("imaging trail point") << 1;
        QTest::newRow("mean centre of one crystal") << 2;
        QTest::newRow("mean centre of thirty, after an edit") << 3;
    }
    void trailAndCentreDotsShowWhereTheyLie()
    {
        QFETCH(int, what);
        const QString count = what == 2 ? QStringLiteral("1") : what == 3 ? QStringLiteral("30") : QStringLiteral("3");
        auto body = makeBody(layout(3, count));
        if (what == 3)
            typeIntoCell(*body, 12, "Energy", QStringLiteral("7818"));
        DispABase& w = what == 0 ? body->focusWindow : what == 1 ? body->imagingWindow : body->graphWindow;
        QVERIFY(showCanvas(w, QSize(400, 400)));
        QVERIFY(w.canvas.mapTo(&w, QPoint()) != QPoint());
        Point p;
        QColor colour;
        QList<QColor> lines;
        if (what == 0) {
            // The newest point ends the trail's last join, whose end dots
            // take the trail's colour.
            QVERIFY(body->avgCrossTrail.points.size() > 1);
            p = body->avgCrossTrail.points.last();
            colour = QColor(200, 0, 200);
            // The beams run together there; the last one is drawn over the others.
            lines << body->crystalList.colour(body->crystalList.size() - 1);
        } else if (what == 1) {
            p = body->imagePointTrail.points.last();
            colour = QColor(0, 160, 200);
        } else {
            p = body->centrePoints.centre();
            colour = QColor(255, 0, 200);
            if (what == 2)
                lines << body->crystalList.optics(0).incidentPen.pen.color() << body->crystalList.optics(0).surfacePen.pen.color();
        }
        w.setRealC(QRectF(p.x - 10, p.y - 10, 20, 20));
        const QImage image = onScreen(w);
        const QPoint at = onWindow(w, p.x, p.y);
        QVERIFY2(dotAt(image, at, colour), qPrintable(text(at)));
        for (const QColor& line : lines)
            QVERIFY2(ringHas(image, at, line), qPrintable(line.name()));
        // The mean centre is the one dot of its colour (a trail joins its
        // earlier points in its own).
        for (int y = 0; what >= 2 && y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixelColor(x, y) == colour)
                    QVERIFY2(std::hypot(x - at.x(), y - at.y()) < 4, qPrintable(text(QPoint(x, y))));
            }
        }
    }

    void pointerReadout_data()
    {
        QTest::addColumn<QPoint>("pixel");
        QTest::addColumn<QString>("shown");
        QTest::newRow("(1, 1)") << QPoint(330, 180) << "(   1.000,    1.000):    1.414";
        QTest::newRow("(-2.5, -3)") << QPoint(225, 260) << "(  -2.500,   -3.000):    3.905";
        QTest::newRow("(9, -9.5)") << QPoint(570, 390) << "(   9.000,   -9.500):   13.086";
    }
    void pointerReadout()
    {
        QFETCH(QPoint, pixel);
        QFETCH(QString, shown);
        auto body = makeBody(layout(3, QStringLiteral("4")));
        QVERIFY(showCanvas(body->graphWindow, kCanvas));
        body->graphWindow.setRealC(QRectF(-10, -10, 20, 20));
        sendMove(&body->graphWindow.canvas, pixel);
        paintWindow(body->graphWindow, kCanvas);
        QCOMPARE(body->MPos->text(), shown);
    }

    void trailAndMeasureReadouts()
    {
        auto body = makeBody(layout(3, QStringLiteral("4")));
        paintWindow(body->graphWindow, kCanvas);
        const Point focus = body->avgCrossTrail.points.last();
        const Point image = body->imagePointTrail.points.last();
        QCOMPARE(body->AvrCps->text(), readout(focus.x, focus.y));
        QCOMPARE(body->AvrIps->text(), readout(image.x, image.y));
        // The measuring segment before any measurement: the unit segment
        // from the origin.
        QCOMPARE(body->MeasLength->text(), QStringLiteral("(   0.000,    0.000)-(   1.000,    0.000) :    1.000000"));

        // After "Rest CPs" the read-outs show the restarted trails.
        body->ResetCPs->click();
        paintWindow(body->crystalsWindow, kCanvas);
        QCOMPARE(body->AvrCps->text(), readout(body->avgCrossTrail.points[0].x, body->avgCrossTrail.points[0].y));
        QCOMPARE(body->AvrIps->text(), readout(body->imagePointTrail.points[0].x, body->imagePointTrail.points[0].y));
    }

    void emptyTrailsReadZero()
    {
        auto body = makeBody(layout(3, QStringLiteral("1")));
        body->ResetCPs->click();
        paintWindow(body->focusWindow, QSize(400, 400));
        QCOMPARE(body->AvrCps->text(), QStringLiteral("(   0.000,    0.000):    0.000"));
        QCOMPARE(body->AvrIps->text(), QStringLiteral("(   0.000,    0.000):    0.000"));
    }

    void emptySceneStillPaints()
    {
        auto body = makeBody(layout(6, QStringLiteral("0")));
        QVERIFY(body->crystalList.isEmpty());
        body->ScaleReset->click();
        QCOMPARE(body->graphWindow.realC, QRectF(-10, -10, 20, 20));
        const QImage image = paintWindow(body->graphWindow, kCanvas);
        // The mean centre of no crystals is the origin, drawn as its dot, and
        // the measuring segment starts there, one unit long along +x; nothing
        // else but the grid and its labels.
        ChCoord cc;
        cc.setPixelRect(0, kCanvas.height(), kCanvas.width(), 0);
        cc.setRealRect(-10, -10, 10, 10);
        const int ox = static_cast<int>(cc.toPixelX(0)), oy = static_cast<int>(cc.toPixelY(0));
        const int onex = static_cast<int>(cc.toPixelX(1));
        int dot = 0, measure = 0, other = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c == QColor(255, 0, 200)) {
                    ++dot;
                    QVERIFY2(std::abs(x - ox) <= 2 && std::abs(y - oy) <= 2, qPrintable(QStringLiteral("%1 %2").arg(x).arg(y)));
                } else if (c == QColor(192, 192, 0)) {
                    ++measure;
                } else if (c.red() != c.green()) {
                    // Only white, the grid's grey, the labels' greys and the
                    // measured length "1" (in shades of the measuring yellow).
                    ++other;
                }
            }
        }
        QVERIFY2(dot >= 9, qPrintable(QString::number(dot)));
        for (int x = ox + 3; x < onex - 3; ++x)
            QCOMPARE(image.pixelColor(x, oy), QColor(192, 192, 0));
        QVERIFY(measure > onex - ox);
        QCOMPARE(other, 0);
    }
};

KIRONDEL_GUI_TEST_MAIN(RenderTest)
#include "tst_render.moc"
