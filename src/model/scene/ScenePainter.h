#pragma once

#include <QList>
#include <QPen>

class Box;
class ChCoord;
class CrossPoints;
class CrossingCover;
class DrawText;
class Line;
class Points;
class QPainter;
class RecordedShapes;
class Shape;

// The picture of the ray scene in one plot view, in its fixed order: the
// grid's lines, the shapes of every crystal (ten each), the crossings, the
// two trails, the measuring segment with its length, the mean crystal
// centre, and the grid's tick labels on top. The painter's pen travels from
// one part to the next (the crossings and the trails' dots take the colour
// the last crystal's pens leave on it). The parts up to the crossings are
// the scene part: they move with the scene, the rest is drawn anew over it.
struct SceneContent {
    const QList<Shape*>* shapes = nullptr;
    int hoverIndex = -1;
    const CrossPoints* crossPoints = nullptr;
    const Points* centrePoints = nullptr;
    const Points* avgCrossTrail = nullptr;
    const Points* imagePointTrail = nullptr;
    const Line* measureLine = nullptr;
    const DrawText* textDrawer = nullptr;
    // The crossings' dots marked beforehand for what the painter may change,
    // if they were.
    const CrossingCover* crossingCover = nullptr;
    // The shapes drawn beforehand into a record for what the painter may
    // change, if they were.
    const RecordedShapes* recordedShapes = nullptr;
};

namespace ScenePainter {

// Shapes per crystal in the scene list.
constexpr int kShapesPerCrystal = 10;

// The measuring segment's pen and the mean centre's.
QPen measurePen();
QPen centrePen();

// The grid with its labels (for plots without a scene), and its lines alone.
void drawGrid(QPainter* p, ChCoord* cc, const DrawText& textDrawer);
void drawGridLines(QPainter* p, ChCoord* cc);
// The grid's tick labels alone, to go over everything else.
void drawGridLabels(QPainter* p, ChCoord* cc, const DrawText& textDrawer);
// The pen the shapes [0, end) leave on a painter that had start before them.
QPen penAfter(const QList<Shape*>& shapes, qsizetype end, const QPen& start);
// The shapes drawn so far by drawShapes, over all threads.
qint64 shapesDrawn();
// Shapes [from, to) of the list; the one at hoverIndex highlighted.
void drawShapes(QPainter* p, ChCoord* cc, const Box& bb, const QList<Shape*>& shapes, int hoverIndex, bool drawExt,
                qsizetype from = 0, qsizetype to = -1);
// The measuring segment and its length.
void drawMeasure(QPainter* p, ChCoord* cc, const Box& bb, const Line& measure);
// Everything after the crossings: trails, measure, length text, centre dot,
// then the tick labels; the painter keeps the pen it came with.
void drawOverlays(QPainter* p, ChCoord* cc, const Box& bb, const SceneContent& scene);
// The trails, the measure with its length and the centre dot.
void drawTrailsAndMeasure(QPainter* p, ChCoord* cc, const Box& bb, const SceneContent& scene);

// The grid's lines, the shapes and the crossings.
void drawScenePart(QPainter* p, ChCoord* cc, const Box& bb, const SceneContent& scene);
// The whole picture, part after part.
void draw(QPainter* p, ChCoord* cc, const Box& bb, const SceneContent& scene);

}
