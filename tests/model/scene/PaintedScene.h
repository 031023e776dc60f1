#pragma once

#include <QImage>
#include <QPainter>

#include "model/geometry/Points.h"
#include "model/geometry/Polygon.h"
#include "model/geometry/Ray.h"
#include "model/optics/CrystalOptics.h"
#include "model/plot/ChCoord.h"
#include "model/plot/DrawText.h"
#include "model/scene/CrossPointTracer.h"
#include "model/scene/CrossPoints.h"
#include "model/scene/ScenePainter.h"
#include "model/scene/SceneLayers.h"
#include "model/scene/ViewNavigation.h"

#include "PlacedCrystals.h"

// A type 3 layout of n crystals, traced, with the parts of its picture, and
// a canvas of a plot view to paint it on, as the scene's tests share it.
struct PaintedScene : PlacedCrystals {
    explicit PaintedScene(int n) : PlacedCrystals(n)
    {
        for (CrystalOptics& c : crystals)
            shapes.append(c.drawingList());
        tracer.traceAll(list, cross, centres);
        cc.setRealRect(-40, -60, 4.0 * n + 40, 1.0 * n + 60);
    }
    PaintedScene(const PaintedScene&) = delete;
    PaintedScene& operator=(const PaintedScene&) = delete;

    // Turns crystal k by a little and retraces it, as an edit does.
    void turn(int k, double degrees)
    {
        CrystalOptics& c = crystals[static_cast<size_t>(k)];
        c.setAngle(c.surface.angleDeg + degrees);
        c.updateRays();
        tracer.traceOne(k, list, cross, centres);
    }

    SceneContent content() { return SceneContent{&shapes, hover, &cross, &centres, &focus, &image_, &measure, &text}; }
    // The view's bounds, with the canvas mapping set for the canvas.
    Box bounds()
    {
        cc.setPixelRect(0, size.height(), size.width(), 0);
        return Box(cc.realX0, cc.realX1, cc.realY0, cc.realY1);
    }

    // The canvas painted as a plot window does, through the layers or whole.
    QImage paint(SceneLayers* layers, QImage::Format format = QImage::Format_RGB32)
    {
        QImage image(size, format);
        image.fill(kBackground);
        QPainter p(&image);
        p.setClipRect(QRect(QPoint(0, 0), size));
        const Box bb = bounds();
        const SceneContent parts = content();
        if (layers)
            layers->paint(&p, &cc, bb, parts, kBackground);
        else
            ScenePainter::draw(&p, &cc, bb, parts);
        return image;
    }

    // Pans the view so that the scene moves by (dx, dy) pixels, as a drag does.
    void pan(int dx, int dy)
    {
        cc.setPixelRect(0, size.height(), size.width(), 0);
        const QRectF view(cc.realX0, cc.realY0, cc.realX1 - cc.realX0, cc.realY1 - cc.realY0);
        const QRectF r = ViewNavigation::panned(view, cc, QPoint(450, 300), QPoint(450 + dx, 300 + dy));
        cc.setRealRect(r.x(), r.y(), r.x() + r.width(), r.y() + r.height());
    }

    // One wheel notch about a canvas point.
    void zoom(QPoint at, int step)
    {
        cc.setPixelRect(0, size.height(), size.width(), 0);
        const QRectF view(cc.realX0, cc.realY0, cc.realX1 - cc.realX0, cc.realY1 - cc.realY0);
        const QRectF r = ViewNavigation::zoomed(view, cc, at, step);
        cc.setRealRect(r.x(), r.y(), r.x() + r.width(), r.y() + r.height());
    }

    static inline const QColor kBackground = QColor(255, 255, 255);
    QSize size = QSize(900, 600);
    int hover = -1;
    QList<Shape*> shapes;
    CrossPointTracer tracer;
    CrossPoints cross;
    Points centres, focus, image_;
    Line measure;
    DrawText text;
    ChCoord cc;
};
