#pragma once

#include <QImage>
#include <QPen>
#include <QRect>
#include <QSize>

#include "model/scene/ScenePainter.h"

class Box;
class ChCoord;
struct PainterImage;

// The scene part of a plot view's picture (the grid's lines, the shapes and
// the crossings) as last painted, kept so that the next paint of the same
// scene need not draw it again. A pan moves every pixel of it by the same
// whole number of pixels, and every shape is aliased, opaque and drawn from
// the scene rather than from where the view cuts it (dashes and line pixels
// follow their carriers): the kept picture, moved, is exact but for the
// strips that the pan uncovers, and only those are drawn, clipped to them.
// With the view unchanged (a measuring move, a trail point) it serves as it
// is. What stays with the window (trails, the measure, the tick labels) is
// drawn over it anew by the owner.
class ScenePicture {
public:
    // All that the scene part depends on besides the view's position.
    struct Key {
        QSize size;
        QImage::Format format = QImage::Format_Invalid;
        int hover = -1;
        qsizetype shapes = 0;
        qsizetype crossings = 0;
        QRgb background = 0;
        double scaleX = 0;
        double scaleY = 0;
        bool operator==(const Key& o) const;
    };
    static Key keyOf(const ChCoord& cc, const SceneContent& scene, QSize size, QImage::Format format,
                     const QColor& background);

    // When the kept picture is of key at a view that lies a whole number of
    // pixels away from cc's (less than the canvas in each direction): moves
    // it there, draws the scene part over the uncovered strips, puts it onto
    // the canvas (the whole of target's area) and leaves the pen that the
    // scene part leaves on p. Otherwise false, and nothing is drawn.
    bool paintMoved(QPainter* p, ChCoord* cc, const Box& bb, const SceneContent& scene, const Key& key,
                    const PainterImage& target);
    // Keeps what the canvas now shows as the scene part of cc's view, and
    // the pen that drawing it left on p.
    void keep(QPainter* p, const PainterImage& target, const Key& key, const ChCoord& cc);
    // Forgets the picture: the scene changed.
    void clear() { valid = false; }

    // Paints served from the kept picture, and the strips drawn for them.
    qint64 served() const { return servedPaints; }
    qint64 strips() const { return stripsDrawn; }

private:
    void moveBy(int dx, int dy);

    bool valid = false;
    Key kept;
    double x0 = 0;
    double y0 = 0;
    QImage picture;
    QPen penAfter;
    qint64 servedPaints = 0;
    qint64 stripsDrawn = 0;
};
