#include "model/scene/ScenePicture.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "model/geometry/PainterImage.h"
#include "model/geometry/Polygon.h"
#include "model/plot/ChCoord.h"
#include "model/scene/CrossPoints.h"
#include "model/scene/WholeScene.h"

namespace {

// A pixel offset counts as whole within this much: far below what could
// move any pixel's choice but at a value that lies exactly on its edge.
constexpr double kWhole = 1e-7;
// How far into the canvas the view's edge can change pixels.
constexpr int kEdgeReach = 3;

bool sameScale(double a, double b)
{
    return std::fabs(a - b) <= 1e-12 * std::fabs(a);
}

// The whole number of pixels that v is, or none.
bool whole(double v, int limit, int& n)
{
    if (!std::isfinite(v) || std::fabs(v) >= limit)
        return false;
    const double r = std::round(v);
    if (std::fabs(v - r) > kWhole)
        return false;
    n = static_cast<int>(r);
    return true;
}

}

bool ScenePicture::Key::operator==(const Key& o) const
{
    return size == o.size && format == o.format && hover == o.hover && shapes == o.shapes && crossings == o.crossings
           && background == o.background && sameScale(scaleX, o.scaleX) && sameScale(scaleY, o.scaleY);
}

ScenePicture::Key ScenePicture::keyOf(const ChCoord& cc, const SceneContent& scene, QSize size, QImage::Format format,
                                      const QColor& background)
{
    Key key;
    key.size = size;
    key.format = format;
    key.hover = scene.hoverIndex;
    key.shapes = scene.shapes->size();
    key.crossings = scene.crossPoints->size();
    key.background = background.rgba();
    key.scaleX = (cc.pixX1 - cc.pixX0) / (cc.realX1 - cc.realX0);
    key.scaleY = (cc.pixY1 - cc.pixY0) / (cc.realY1 - cc.realY0);
    return key;
}

void ScenePicture::moveBy(int dx, int dy)
{
    // Rows are moved in the order that reads each one before it is
    // overwritten.
    const int w = picture.width(), h = picture.height();
    const int span = w - std::abs(dx);
    const int fromX = dx > 0 ? 0 : -dx, toX = dx > 0 ? dx : 0;
    const auto move = [&](int y) {
        const int from = y - dy;
        if (from < 0 || from >= h)
            return;
        const auto* src = reinterpret_cast<const quint32*>(picture.constScanLine(from)) + fromX;
        auto* dst = reinterpret_cast<quint32*>(picture.scanLine(y)) + toX;
        std::memmove(dst, src, static_cast<size_t>(span) * sizeof(quint32));
    };
    if (dy > 0) {
        for (int y = h - 1; y >= 0; --y)
            move(y);
    } else {
        for (int y = 0; y < h; ++y)
            move(y);
    }
}

bool ScenePicture::paintMoved(QPainter* p, ChCoord* cc, const Box& bb, const SceneContent& scene, const Key& key,
                              const PainterImage& target)
{
    if (!valid || !(key == kept))
        return false;
    int dx = 0, dy = 0;
    if (!whole(key.scaleX * (x0 - cc->realX0), key.size.width(), dx)
        || !whole(key.scaleY * (y0 - cc->realY0), key.size.height(), dy))
        return false;
    if (dx != 0 || dy != 0) {
        moveBy(dx, dy);
        const int w = key.size.width(), h = key.size.height();
        // The columns and then the rows that the move uncovered, and a few
        // more: what the view's edge decides (whether a grid line just
        // beyond it is drawn) reaches a pixel into the canvas.
        const int ex = dx == 0 ? 0 : std::min(std::abs(dx) + kEdgeReach, w);
        const int ey = dy == 0 ? 0 : std::min(std::abs(dy) + kEdgeReach, h);
        QRect strips[2];
        if (dx != 0)
            strips[0] = dx > 0 ? QRect(0, 0, ex, h) : QRect(w - ex, 0, ex, h);
        if (dy != 0) {
            const QRect rows = dy > 0 ? QRect(0, 0, w, ey) : QRect(0, h - ey, w, ey);
            strips[1] = dx > 0 ? rows.adjusted(ex, 0, 0, 0) : rows.adjusted(0, 0, -ex, 0);
        }
        QPainter q(&picture);
        for (const QRect& strip : strips) {
            if (strip.isEmpty())
                continue;
            q.setClipRect(strip);
            q.fillRect(strip, QColor::fromRgba(key.background));
            WholeScene::draw(&q, cc, bb, scene);
            ++stripsDrawn;
        }
        penAfter = q.pen();
        x0 = cc->realX0;
        y0 = cc->realY0;
    }
    for (int y = 0; y < key.size.height(); ++y)
        std::memcpy(target.pixelAt(0, y), picture.constScanLine(y),
                    static_cast<size_t>(key.size.width()) * sizeof(quint32));
    p->setPen(penAfter);
    ++servedPaints;
    return true;
}

void ScenePicture::keep(QPainter* p, const PainterImage& target, const Key& key, const ChCoord& cc)
{
    if (picture.size() != key.size || picture.format() != key.format)
        picture = QImage(key.size, key.format);
    for (int y = 0; y < key.size.height(); ++y)
        std::memcpy(picture.scanLine(y), target.pixelAt(0, y), static_cast<size_t>(key.size.width()) * sizeof(quint32));
    kept = key;
    x0 = cc.realX0;
    y0 = cc.realY0;
    penAfter = p->pen();
    valid = true;
}
