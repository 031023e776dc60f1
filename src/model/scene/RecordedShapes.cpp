#include "model/scene/RecordedShapes.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <atomic>

#include "model/geometry/PainterImage.h"
#include "model/geometry/Polygon.h"
#include "model/plot/Grid.h"
#include "model/scene/CoreWork.h"
#include "model/scene/ScenePainter.h"
#include "model/scene/WholeScene.h"

namespace {

std::atomic<qint64> records{0};

}

std::optional<RecordedShapes> RecordedShapes::record(QPainter* p, ChCoord* cc, const Box& bb,
                                                     const SceneContent& scene, int parts)
{
    const std::optional<PainterImage> target = PainterImage::of(p);
    // The runs' painters draw from the painter's pixel (0, 0).
    if (!target || !target->fromOriginReachesArea())
        return std::nullopt;
    const QList<Shape*>& shapes = *scene.shapes;
    const qsizetype crystals = std::max<qsizetype>(1, shapes.size() / ScenePainter::kShapesPerCrystal);
    parts = static_cast<int>(std::clamp<qsizetype>(crystals, 1, std::max(parts, 1)));
    const Box box = WholeScene::cutTo(bb, cc, target->area);
    const QRect& area = target->area;
    // What decides how a shape draws: the painter's pen where its run
    // starts (the shapes come after the grid's lines, which leave theirs),
    // and whether it draws opaquely, aliased and untransformed.
    const QPen start = Grid::linePen(1);
    const QBrush brush = p->brush();
    const QPainter::RenderHints hints = p->renderHints();
    const QPainter::CompositionMode mode = p->compositionMode();
    const qreal opacity = p->opacity();
    const int dpmX = qRound(p->device()->logicalDpiX() / 0.0254), dpmY = qRound(p->device()->logicalDpiY() / 0.0254);

    RecordedShapes made;
    made.runs.resize(static_cast<size_t>(parts));
    std::vector<QPen> ends(static_cast<size_t>(parts));
    // The shapes of whole crystals for each run; the last takes the rest.
    const auto firstOf = [&](int k) {
        return k >= parts ? shapes.size() : crystals * k / parts * ScenePainter::kShapesPerCrystal;
    };
    CoreWork::run(parts, [&](int k) {
        // Nothing is written while the record is active: the painter only
        // gives the shapes its pen, its state and the image's layout.
        QImage view = target->fromOrigin(dpmX, dpmY);
        QPainter q(&view);
        q.setClipRect(area);
        q.setRenderHints(hints);
        q.setCompositionMode(mode);
        q.setOpacity(opacity);
        q.setBrush(brush);
        q.setPen(ScenePainter::penAfter(shapes, firstOf(k), start));
        // Each run's record grows on its own thread's stack: records side by
        // side would share the cache lines of their lists.
        DrawingRecord run;
        {
            const DrawingRecord::Recording recording(run);
            ScenePainter::drawShapes(&q, cc, box, shapes, scene.hoverIndex, true, firstOf(k), firstOf(k + 1));
        }
        ends[static_cast<size_t>(k)] = q.pen();
        made.runs[static_cast<size_t>(k)] = std::move(run);
    });
    for (const DrawingRecord& run : made.runs) {
        if (!run.complete())
            return std::nullopt;
    }
    made.penAfter = ends.back();
    ++records;
    return made;
}

void RecordedShapes::replay(QPainter* p) const
{
    for (const DrawingRecord& run : runs)
        run.replay(p);
    p->setPen(penAfter);
}

qint64 RecordedShapes::made()
{
    return records;
}
