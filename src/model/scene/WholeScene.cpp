/*
 * Draws the scene part either in bands or in one pass, cutting the model box to the pixels being
 * painted. For a large scene with banding enabled, draw() first prepares shape records and a
 * crossing cover, which every band then reads. When the banded run reports false, the same content
 * is drawn in one pass on the calling painter.
 */
#include "model/scene/WholeScene.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <optional>

#include "model/geometry/PainterImage.h"
#include "model/geometry/Polygon.h"
#include "model/plot/ChCoord.h"
#include "model/scene/BandedPaint.h"
#include "model/scene/CoreWork.h"
#include "model/scene/CrossingCover.h"
#include "model/scene/RecordedShapes.h"
#include "model/scene/ScenePainter.h"

Box WholeScene::cutTo(const Box& bb, const ChCoord* cc, const QRect& rect)
{
    // QRect::right() is the last pixel inside, so the 1 added takes in that pixel's full width;
    // bottom() is treated alike.
    const double xa = cc->toRealX(rect.left()), xb = cc->toRealX(rect.right() + 1);
    const double ya = cc->toRealY(rect.top()), yb = cc->toRealY(rect.bottom() + 1);
    // The ends are sorted first because model y may run against pixel rows, and bb may be given in
    // either order.
    const double x0 = std::max(std::min(bb.x0, bb.x1), std::min(xa, xb));
    const double x1 = std::min(std::max(bb.x0, bb.x1), std::max(xa, xb));
    const double y0 = std::max(std::min(bb.y0, bb.y1), std::min(ya, yb));
    const double y1 = std::min(std::max(bb.y0, bb.y1), std::max(ya, yb));
    const bool usable = std::isfinite(x0) && std::isfinite(x1) && std::isfinite(y0) && std::isfinite(y1) && x0 < x1
                        && y0 < y1;
    // An empty overlap or an end that is not finite falls back to the uncut box.
    return usable ? Box(x0, x1, y0, y1) : bb;
}

void WholeScene::draw(QPainter* p, ChCoord* cc, const Box& bb, const SceneContent& scene)
{
    const bool large = scene.shapes->size() >= qsizetype(kBandedCrystals) * ScenePainter::kShapesPerCrystal;
    // The shapes of a large scene are set up once, on all cores, into
    // records that each band writes its rows of; and the crossings' dots
    // are marked first on all cores.
    std::optional<RecordedShapes> recorded;
    // Both optionals live at function scope because content only points into them, and the drawing
    // below still reads them.
    std::optional<CrossingCover> cover;
    SceneContent content = scene;
    if (large && BandedPaint::enabled()) {
        // Records that the caller already supplies are used as they are; if recording yields
        // nothing, content goes on without them.
        if (!scene.recordedShapes) {
            recorded = RecordedShapes::record(p, cc, bb, scene, CoreWork::cores());
            if (recorded)
                content.recordedShapes = &*recorded;
        }
        if (!scene.crossingCover) {
            cover = CrossingCover::mark(p, cc, *scene.crossPoints, CoreWork::cores());
            if (cover)
                content.crossingCover = &*cover;
        }
    }
    // Each band's painter reads the same scene and view.
    const auto drawBand = [cc, &bb, &content](QPainter* q, const QRect& pixels) {
        ScenePainter::drawScenePart(q, cc, cutTo(bb, cc, pixels), content);
    };
    // The model y of row 0 and the change in y per row.
    const BandedPaint::RowPlace rows{cc->toRealY(0), cc->toRealY(1) - cc->toRealY(0)};
    if (large && BandedPaint::run(p, drawBand, rows))
        return;
    // Without a known, non-empty paint area there is nothing to cut to, so the whole of bb is
    // drawn.
    const std::optional<PainterImage> target = PainterImage::of(p);
    if (target && target->areaKnown && !target->area.isEmpty())
        ScenePainter::drawScenePart(p, cc, cutTo(bb, cc, target->area), content);
    else
        ScenePainter::drawScenePart(p, cc, bb, content);
}
