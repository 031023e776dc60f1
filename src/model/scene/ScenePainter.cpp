#include "model/scene/ScenePainter.h"

#include <QFont>
#include <QPainter>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>

#include "model/geometry/AxisLineStamp.h"
#include "model/geometry/PainterImage.h"
#include "model/geometry/Points.h"
#include "model/geometry/Polygon.h"
#include "model/geometry/Ray.h"
#include "model/plot/ChCoord.h"
#include "model/plot/DrawText.h"
#include "model/plot/Grid.h"
#include "model/scene/CrossPoints.h"
#include "model/scene/CrossingCover.h"
#include "model/scene/RecordedShapes.h"
#include "model/scene/SceneText.h"

namespace ScenePainter {

namespace {
// The measured length is drawn in a box this size (pixels) above the
// segment's end, fitted to at most this point size.
constexpr double kLengthBoxWidth = 1000;
constexpr double kLengthBoxHeight = 20;
constexpr double kLengthMaxPointSize = 12;
// Pixels beyond the view where the shapes' lines are cut.
constexpr double kCutBeyond = 8;
std::atomic<qint64> drawnShapes{0};
}

QPen measurePen()
{
    return QPen(QBrush(QColor(192, 192, 0)), 1);
}

QPen centrePen()
{
    return QPen(QBrush(QColor(255, 0, 200)), 1);
}

void drawGrid(QPainter* p, ChCoord* cc, const DrawText& textDrawer)
{
    drawGridLines(p, cc);
    drawGridLabels(p, cc, textDrawer);
}

void drawGridLines(QPainter* p, ChCoord* cc)
{
    // Into an image the lines are filled straight into the pixels; the
    // painter is left as the toolkit's lines leave it.
    int width = 0;
    std::optional<AxisLineStamp> stamp;
    for (const Grid::Line& line : Grid::lines(cc)) {
        if (line.width != width) {
            width = line.width;
            const QPen pen = Grid::linePen(width);
            p->setPen(pen);
            stamp.emplace(p, pen);
        }
        if (!stamp->usable() || !stamp->draw(line.pixels))
            p->drawLine(line.pixels);
    }
    p->setPen(Grid::linePen(1));
}

void drawGridLabels(QPainter* p, ChCoord* cc, const DrawText& textDrawer)
{
    Grid::drawLabels(p, cc, textDrawer);
}

QPen penAfter(const QList<Shape*>& shapes, qsizetype end, const QPen& start)
{
    for (qsizetype i = std::min(end, shapes.size()) - 1; i >= 0; --i) {
        if (const auto* pen = dynamic_cast<const Pen*>(shapes[i]))
            return pen->pen;
    }
    return start;
}

qint64 shapesDrawn()
{
    return drawnShapes;
}

void drawShapes(QPainter* p, ChCoord* cc, const Box& bb, const QList<Shape*>& shapes, int hoverIndex, bool drawExt,
                qsizetype from, qsizetype to)
{
    // Lines are cut a few pixels beyond the view, so that where the view
    // cuts them never shows: a wide line running along an edge keeps its
    // whole width there, as it has inside the view (a pan moves the
    // picture of the inside to the edge).
    const double mx = kCutBeyond * std::fabs((cc->realX1 - cc->realX0) / (cc->pixX1 - cc->pixX0));
    const double my = kCutBeyond * std::fabs((cc->realY1 - cc->realY0) / (cc->pixY1 - cc->pixY0));
    Box box = std::isfinite(mx) && std::isfinite(my) ? Box(bb.x0 - mx, bb.x1 + mx, bb.y0 - my, bb.y1 + my) : bb;
    if (to < 0 || to > shapes.size())
        to = shapes.size();
    drawnShapes += std::max<qsizetype>(0, to - from);
    // No shape changes the painter's clip or transform.
    const PainterImageHold image(p);
    for (qsizetype i = from; i < to; ++i)
        shapes[i]->draw(p, cc, &box, i == hoverIndex, drawExt);
}

void drawMeasure(QPainter* p, ChCoord* cc, const Box& bb, const Line& measure)
{
    Box box = bb;
    p->setPen(measurePen());
    measure.draw(p, cc, &box, false, true);
    const Point end = measure.end();
    QRectF lengthBox(cc->toPixelX(end.x), cc->toPixelY(end.y) - kLengthBoxHeight, kLengthBoxWidth, kLengthBoxHeight);
    DrawText lengthText;
    lengthText.drawInRect(p, lengthBox, QFont(), Qt::AlignLeft | Qt::AlignVCenter, 1, SceneText::drawnLength(measure),
                          kLengthMaxPointSize);
}

void drawOverlays(QPainter* p, ChCoord* cc, const Box& bb, const SceneContent& scene)
{
    const QPen pen = p->pen();
    drawTrailsAndMeasure(p, cc, bb, scene);
    // The tick labels stay along the window's edges whatever the view: on
    // top of everything, so that the scene below them can move.
    drawGridLabels(p, cc, *scene.textDrawer);
    p->setPen(pen);
}

void drawTrailsAndMeasure(QPainter* p, ChCoord* cc, const Box& bb, const SceneContent& scene)
{
    Box box = bb;
    scene.avgCrossTrail->draw(p, cc, &box, false, true);
    scene.imagePointTrail->draw(p, cc, &box, false, true);

    drawMeasure(p, cc, bb, *scene.measureLine);

    p->setPen(centrePen());
    Point meanCentre = scene.centrePoints->centre();
    meanCentre.draw(p, cc, &box, false, true);
}

void drawScenePart(QPainter* p, ChCoord* cc, const Box& bb, const SceneContent& scene)
{
    drawGridLines(p, cc);
    if (scene.recordedShapes)
        scene.recordedShapes->replay(p);
    else
        drawShapes(p, cc, bb, *scene.shapes, scene.hoverIndex, true);
    if (scene.crossingCover && scene.crossingCover->paint(p))
        return;
    Box box = bb;
    scene.crossPoints->draw(p, cc, &box, false, false);
}

void draw(QPainter* p, ChCoord* cc, const Box& bb, const SceneContent& scene)
{
    drawScenePart(p, cc, bb, scene);
    drawOverlays(p, cc, bb, scene);
}

}
