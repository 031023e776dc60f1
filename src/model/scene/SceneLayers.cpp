/*
 * Serves a paint of the scene by the cheapest path that applies: the kept picture moved into
 * place, the layers with the live crystals drawn between them, or the whole scene drawn anew.
 * Changes reach it through crystalChanged and sceneChanged, which drop the kept picture and decide
 * whether the layers still hold; they must be called before the paint that is to show the change.
 * That paint compares a key of everything the layers depend on with the key they were built for,
 * and rebuilds them only when an edit came before it. Trails, measure and labels go over the
 * result on each path and stay out of both caches.
 */
#include "model/scene/SceneLayers.h"

#include <QPainter>
#include <algorithm>
#include <cstring>

#include "model/geometry/PainterImage.h"
#include "model/geometry/Points.h"
#include "model/geometry/Polygon.h"
#include "model/plot/ChCoord.h"
#include "model/scene/CrossPoints.h"
#include "model/scene/WholeScene.h"

namespace {

// Shared by the layers of every view, so switching it affects them all at their next paint.
bool layersOn = true;

// The pixel format of the image the painter draws into, when it reaches
// that image's pixels directly and the layers can be kept in its format.
QImage::Format targetFormat(QPainter* p)
{
    const std::optional<PainterImage> target = PainterImage::of(p);
    // An invalid format is the answer for "no layers here": paint and paintLayered both test for
    // it.
    if (!target || target->format() == QImage::Format_ARGB32)
        return QImage::Format_Invalid;
    return target->format();
}

// The layer's opaque pixels copied onto the picture (its other pixels are
// fully transparent): what putting it down with the painter gives.
void putDown(QPainter* p, const QImage& layer, const QRect& bounds, const std::vector<SceneLayers::Run>& runs)
{
    const std::optional<PainterImage> target = PainterImage::of(p);
    // Without a known area the pixels can't be clipped by hand, so the painter does it, given just
    // the part of the layer that holds anything.
    if (!target || !target->areaKnown) {
        if (!bounds.isEmpty())
            p->drawImage(bounds.topLeft(), layer, bounds);
        return;
    }
    const QRect& area = target->area;
    for (const SceneLayers::Run& r : runs) {
        if (r.y < area.top() || r.y > area.bottom())
            continue;
        // Both ends are inclusive, here and in the area's left and right, hence the + 1 in the
        // copied length.
        const int x0 = std::max(r.x0, area.left()), x1 = std::min(r.x1, area.right());
        if (x0 > x1)
            continue;
        const auto* from = reinterpret_cast<const quint32*>(layer.constScanLine(r.y)) + x0;
        quint32* to = target->pixelAt(x0, r.y);
        // A plain copy is right only for pixels of alpha 255, whose premultiplied value is the
        // colour itself; paintLayered sends layers with other pixels through drawImage instead.
        std::memcpy(to, from, static_cast<size_t>(x1 - x0 + 1) * sizeof(quint32));
    }
}

// The crossings of the live crystals (in order), each pair once, as slots
// of the n crystals' crossing list.
std::vector<qsizetype> liveCrossings(const QList<int>& order, qsizetype n)
{
    // With n = 4 and live crystals 1 and 3, crystal 1 gives (0,1), (1,2) and (1,3), and crystal 3
    // gives (0,3) and (2,3), as (1,3) is already listed. The pair left over, (0,2), is the one
    // addStillCrossings puts into the top layer. The order must be sorted for the binary search.
    std::vector<qsizetype> pairs;
    for (const int k : order) {
        for (qsizetype i = 0; i < n; ++i) {
            // A pair of two live crystals is listed with its lower one.
            if (i == k || (i < k && std::binary_search(order.begin(), order.end(), int(i))))
                continue;
            pairs.push_back(CrossPoints::pairIndex(std::min<qsizetype>(i, k), std::max<qsizetype>(i, k), n));
        }
    }
    return pairs;
}

// The dots of the crossings in the given pairs, in the painter's pen colour.
void fillCrossings(QPainter* p, const ChCoord* cc, const CrossPoints& cp, const std::vector<qsizetype>& pairs)
{
    Points::fillDotsOf(p, cc, false, cp.x, cp.y, &pairs);
}

}

void SceneLayers::setEnabled(bool on)
{
    layersOn = on;
}

bool SceneLayers::enabled()
{
    return layersOn;
}

bool SceneLayers::Key::operator==(const Key& o) const
{
    return view == o.view && size == o.size && format == o.format && hover == o.hover && shapes == o.shapes
           && crossings == o.crossings && live == o.live && dpiX == o.dpiX && dpiY == o.dpiY
           && background == o.background;
}

// An edit of a crystal that is already live leaves the layers valid, since they hold neither its
// shapes nor its crossings; only the kept picture shows its old state.
void SceneLayers::crystalChanged(int k)
{
    picture.clear();
    edited = true;
    if (live.contains(k))
        return;
    // The crystal that became live first gives way, even if it was edited since: with 3 and 7
    // live, edits of 3 and then 9 leave 7 and 9. The layers are then void, because 3 has to go
    // into one of them.
    if (live.size() == kLive)
        live.removeFirst();
    live.append(k);
    valid = false;
}

void SceneLayers::sceneChanged()
{
    picture.clear();
    live.clear();
    // With no live crystal paintLayered declines, so scenes are drawn whole until the next
    // crystalChanged.
    valid = false;
}

void SceneLayers::clear()
{
    sceneChanged();
    base = QImage();
    above.clear();
    aboveBounds.clear();
}

// In a row of eight pixels where 2 to 4 and 6 are set, the runs are 2 to 4 and 6 to 6, and the row
// widens the bounds to 2 to 6. The test against zero relies on the premultiplied format, where a
// fully transparent pixel has all its bits clear. An empty image gives a null rectangle, no runs
// and binary true.
QRect SceneLayers::opaqueBounds(const QImage& image, bool& binary, std::vector<Run>& runs)
{
    // The runs of pixels that are not fully transparent, their bounds, and
    // whether every pixel is either fully opaque or fully transparent.
    int top = image.height(), bottom = -1, left = image.width(), right = -1;
    binary = true;
    runs.clear();
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
        int x = 0;
        while (x < image.width()) {
            while (x < image.width() && line[x] == 0)
                ++x;
            if (x == image.width())
                break;
            const int start = x;
            while (x < image.width() && line[x] != 0) {
                const quint32 alpha = line[x] >> 24;
                // One partly transparent pixel is enough to make the whole layer unfit for
                // copying.
                binary = binary && alpha == 255;
                ++x;
            }
            runs.push_back({y, start, x - 1});
            top = std::min(top, y);
            bottom = y;
            left = std::min(left, start);
            right = std::max(right, x - 1);
        }
    }
    return bottom < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

QImage SceneLayers::layer(const Key& key, bool opaque) const
{
    // The base covers the canvas and can take the target's own format; the layers above it need an
    // alpha channel. The pixels are uninitialised here, so the callers fill the image before they
    // draw.
    QImage image(key.size, opaque ? key.format : QImage::Format_ARGB32_Premultiplied);
    // Texts are laid out for the target's resolution.
    image.setDotsPerMeterX(qRound(key.dpiX / 0.0254));
    // Dots per inch become dots per metre: 96 / 0.0254 is 3779.5, rounded to 3780.
    image.setDotsPerMeterY(qRound(key.dpiY / 0.0254));
    return image;
}

void SceneLayers::buildBase(const Key& key, ChCoord* cc, const Box& bb, const SceneContent& scene,
                            const QColor& background, int firstLive)
{
    base = layer(key, true);
    base.fill(background);
    QPainter p(&base);
    p.setClipRect(QRect(QPoint(0, 0), key.size));
    ScenePainter::drawGridLines(&p, cc);
    // Taken before any shape is drawn, as build needs it as the starting pen for penAfter.
    gridPen = p.pen();
    // If crystal 0 is live the range is empty and the base holds just the background and the grid.
    ScenePainter::drawShapes(&p, cc, bb, *scene.shapes, scene.hoverIndex, true, 0,
                             qsizetype(firstLive) * ScenePainter::kShapesPerCrystal);
}

void SceneLayers::buildAbove(const Key& key, ChCoord* cc, const Box& bb, const SceneContent& scene,
                             const QList<int>& order)
{
    const QList<Shape*>& shapes = *scene.shapes;
    above.clear();
    for (qsizetype m = 0; m < order.size(); ++m) {
        QImage image = layer(key, false);
        image.fill(Qt::transparent);
        // With crystals 3 and 7 live out of 40, the first layer takes shapes 40 to 69 and the
        // second 80 to 399.
        const qsizetype from = (qsizetype(order[m]) + 1) * ScenePainter::kShapesPerCrystal;
        const qsizetype to = m + 1 < order.size() ? qsizetype(order[m + 1]) * ScenePainter::kShapesPerCrystal
                                                  : shapes.size();
        if (from < to || m + 1 == order.size()) {
            QPainter q(&image);
            q.setClipRect(QRect(QPoint(0, 0), key.size));
            ScenePainter::drawShapes(&q, cc, bb, shapes, scene.hoverIndex, true, from, to);
        }
        // Appended even when nothing was drawn, as between neighbours 3 and 4, so that above[m]
        // still belongs to order[m].
        above.append(image);
    }
}

// Needs the layers from buildAbove and lastPen already set.
void SceneLayers::addStillCrossings(const Key& key, ChCoord* cc, const SceneContent& scene, const QList<int>& order)
{
    // In the colour the crossings take, over the crystals above the last
    // live one (nothing comes between).
    const qsizetype n = scene.shapes->size() / ScenePainter::kShapesPerCrystal;
    QPainter q(&above.last());
    q.setClipRect(QRect(QPoint(0, 0), key.size));
    q.setPen(lastPen);
    std::vector<char> isLive(static_cast<size_t>(n), 0);
    for (int k : order)
        isLive[static_cast<size_t>(k)] = 1;
    std::vector<qsizetype> pairs;
    pairs.reserve(static_cast<size_t>(scene.crossPoints->size()));
    qsizetype index = 0;
    for (qsizetype i = 0; i < n; ++i) {
        // The index advances for skipped pairs too, since it must number the pairs as pairIndex
        // does: for n = 4, (0,1) is 0, (0,2) is 1 and (0,3) is 2.
        for (qsizetype j = i + 1; j < n; ++j, ++index) {
            if (!isLive[static_cast<size_t>(i)] && !isLive[static_cast<size_t>(j)])
                pairs.push_back(index);
        }
    }
    fillCrossings(&q, cc, *scene.crossPoints, pairs);
}

void SceneLayers::indexAbove()
{
    // Each transparent layer is put down only where it holds anything.
    aboveBounds.clear();
    aboveBinary.clear();
    aboveRuns.clear();
    // The three lists stay parallel to above, one entry a layer, because paintLayered reads them
    // all with the same m.
    for (const QImage& image : std::as_const(above)) {
        bool binary = true;
        std::vector<Run> runs;
        aboveBounds.append(opaqueBounds(image, binary, runs));
        aboveBinary.append(binary);
        aboveRuns.push_back(std::move(runs));
    }
}

// The order of the steps matters: buildBase sets gridPen, from which lastPen is found;
// addStillCrossings draws with lastPen onto the last layer; and indexAbove must see the finished
// pixels. key.live must not be empty.
void SceneLayers::build(const Key& key, ChCoord* cc, const Box& bb, const SceneContent& scene,
                        const QColor& background)
{
    QList<int> order = key.live;
    std::sort(order.begin(), order.end());
    buildBase(key, cc, bb, scene, background, order.first());
    buildAbove(key, cc, bb, scene, order);
    lastPen = ScenePainter::penAfter(*scene.shapes, scene.shapes->size(), gridPen);
    addStillCrossings(key, cc, scene, order);
    indexAbove();
    // The key keeps live in its unsorted order, the form in which paintLayered compares it.
    built = key;
    valid = true;
    ++work.built;
}

void SceneLayers::paint(QPainter* p, ChCoord* cc, const Box& bb, const SceneContent& scene, const QColor& background)
{
    const QPaintDevice* device = p->device();
    const QImage::Format format = targetFormat(p);
    // The kept picture serves only a paint of the whole canvas.
    const std::optional<PainterImage> target = PainterImage::of(p);
    const QSize size = device ? QSize(device->width(), device->height()) : QSize();
    const bool keepable = layersOn && format != QImage::Format_Invalid && target && target->areaKnown
                          && !size.isEmpty() && target->area == QRect(QPoint(0, 0), size);
    const ScenePicture::Key pictureKey =
        keepable ? ScenePicture::keyOf(*cc, scene, size, format, background) : ScenePicture::Key();
    // This puts down the scene part alone, so the overlays still have to follow.
    if (keepable && picture.paintMoved(p, cc, bb, scene, pictureKey, *target)) {
        ScenePainter::drawOverlays(p, cc, bb, scene);
        edited = false;
        return;
    }
    if (paintLayered(p, cc, bb, scene, background, format))
        ++work.fromLayers;
    else {
        WholeScene::draw(p, cc, bb, scene);
        ++work.whole;
    }
    // Must come before the overlays: keep copies the target's pixels, and trails or labels among
    // them would move along with the next pan.
    if (keepable)
        picture.keep(p, *target, pictureKey, *cc);
    ScenePainter::drawOverlays(p, cc, bb, scene);
    edited = false;
}

// Every refusal comes before the first pixel is drawn, so paint can draw the whole scene instead.
bool SceneLayers::paintLayered(QPainter* p, ChCoord* cc, const Box& bb, const SceneContent& scene,
                               const QColor& background, QImage::Format format)
{
    const QList<Shape*>& shapes = *scene.shapes;
    const qsizetype n = shapes.size() / ScenePainter::kShapesPerCrystal;
    const QPaintDevice* device = p->device();
    // A small scene draws faster than its layers are put down.
    bool usable = layersOn && !live.isEmpty() && format != QImage::Format_Invalid && device && n >= kMinCrystals
                  && n * ScenePainter::kShapesPerCrystal == shapes.size()
                  && scene.crossPoints->size() == n * (n - 1) / 2;
    for (int k : std::as_const(live))
        usable = usable && k >= 0 && k < n;
    if (!usable)
        return false;

    Key key;
    key.view = QRectF(QPointF(cc->realX0, cc->realY0), QPointF(cc->realX1, cc->realY1));
    key.size = QSize(device->width(), device->height());
    key.format = format;
    key.hover = scene.hoverIndex;
    key.shapes = shapes.size();
    key.crossings = scene.crossPoints->size();
    key.live = live;
    key.dpiX = device->logicalDpiX();
    key.dpiY = device->logicalDpiY();
    key.background = background.rgba();
    if (!valid || !(key == built)) {
        // Layers pay for themselves over the edits that follow; a new view
        // or highlight with no edit (a zoom, a hover) draws the scene whole.
        if (valid && !edited)
            return false;
        build(key, cc, bb, scene, background);
    }

    QList<int> order = live;
    std::sort(order.begin(), order.end());
    // The base is opaque over the whole canvas; each live crystal and the layer above it then
    // follow in the scene's order, so later crystals still cover earlier ones.
    p->drawImage(QPointF(0, 0), base);
    for (qsizetype m = 0; m < order.size(); ++m) {
        const qsizetype first = qsizetype(order[m]) * ScenePainter::kShapesPerCrystal;
        ScenePainter::drawShapes(p, cc, bb, shapes, scene.hoverIndex, true, first,
                                 first + ScenePainter::kShapesPerCrystal);
        if (aboveBinary[m])
            putDown(p, above[m], aboveBounds[m], aboveRuns[m]);
        else if (!aboveBounds[m].isEmpty())
            p->drawImage(aboveBounds[m].topLeft(), above[m], aboveBounds[m]);
    }
    // The painter's pen is now the one the last live crystal left, but the crossings take the
    // colour left by the scene's last crystal.
    p->setPen(lastPen);
    fillCrossings(p, cc, *scene.crossPoints, liveCrossings(order, n));
    return true;
}
