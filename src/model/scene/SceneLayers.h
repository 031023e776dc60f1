#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPen>
#include <QRectF>
#include <QSize>
#include <vector>

#include "model/scene/ScenePainter.h"
#include "model/scene/ScenePicture.h"

class Box;
class ChCoord;
class QPainter;

// The picture of a plot view kept in layers around the crystals being
// edited, so that an edit repaints only what it changed. Below the edited
// ("live") crystals: the background, the grid and the crystals before the
// first of them; between and above them: the other crystals; and on top the
// crossings of no live crystal. A paint then puts the layers down and draws
// only the live crystals, their crossings and what lies over everything
// (trails, measure, centre). That is exact: every shape of the scene is
// aliased and opaque, so a layer put over the picture changes exactly the
// pixels its shapes would have drawn, and the crossings share one colour,
// so their order does not matter.
//
// The layers are kept for the view, the canvas size and pixel format, the
// highlighted shape and the scene as it stood when they were made; the
// owner tells them which crystal changed (crystalChanged) or that anything
// else did (sceneChanged). Up to kLive crystals are live at a time, so that
// edits that alternate between two crystals stay cheap.
class SceneLayers {
public:
    static constexpr int kLive = 2;
    // Scenes of fewer crystals are drawn whole: putting down three layers of
    // a whole canvas costs more than drawing them.
    static constexpr int kMinCrystals = 30;

    // A run of pixels of one row of a layer, x0 to x1 inclusive.
    struct Run {
        int y, x0, x1;
    };

    // Paints the scene exactly as ScenePainter::draw does on a canvas first
    // filled with background.
    void paint(QPainter* p, ChCoord* cc, const Box& bb, const SceneContent& scene, const QColor& background);

    // Crystal k's model changed, and nothing else.
    void crystalChanged(int k);
    // Anything else changed: the list of crystals, their colours, the
    // crossings as a whole.
    void sceneChanged();
    // Frees the layers.
    void clear();

    // Whether any view keeps layers at all (off: every paint draws the whole
    // picture, for comparison).
    static void setEnabled(bool on);
    static bool enabled();

    // The work done so far: layers built, paints that put kept layers
    // down, and paints that drew the whole scene.
    struct Counts {
        qint64 built = 0;
        qint64 fromLayers = 0;
        qint64 whole = 0;
    };
    const Counts& counts() const { return work; }
    // The kept scene part that pans and overlay changes reuse.
    const ScenePicture& kept() const { return picture; }

private:
    struct Key {
        QRectF view;
        QSize size;
        QImage::Format format = QImage::Format_Invalid;
        int hover = -1;
        qsizetype shapes = 0;
        qsizetype crossings = 0;
        QList<int> live;
        qreal dpiX = 0;
        qreal dpiY = 0;
        QRgb background = 0;
        bool operator==(const Key& o) const;
    };
    // The scene part through the layers, when they serve; false otherwise,
    // and nothing is drawn.
    bool paintLayered(QPainter* p, ChCoord* cc, const Box& bb, const SceneContent& scene, const QColor& background,
                      QImage::Format format);
    void build(const Key& key, ChCoord* cc, const Box& bb, const SceneContent& scene, const QColor& background);
    // The background, the grid and the crystals below the first live one.
    void buildBase(const Key& key, ChCoord* cc, const Box& bb, const SceneContent& scene, const QColor& background,
                   int firstLive);
    // Above each live crystal, the crystals up to the next live one.
    void buildAbove(const Key& key, ChCoord* cc, const Box& bb, const SceneContent& scene, const QList<int>& order);
    // The crossings of no live crystal, onto the top layer.
    void addStillCrossings(const Key& key, ChCoord* cc, const SceneContent& scene, const QList<int>& order);
    // The runs and bounds of each layer's opaque pixels.
    void indexAbove();
    QImage layer(const Key& key, bool opaque) const;
    static QRect opaqueBounds(const QImage& image, bool& binary, std::vector<Run>& runs);

    QList<int> live;   // in the order they became live, newest last
    bool valid = false;
    Key built;
    QImage base;
    // Above live crystal m: the crystals up to the next live one; above the
    // last one also the crossings of no live crystal.
    QList<QImage> above;
    QList<QRect> aboveBounds;
    QList<bool> aboveBinary;
    std::vector<std::vector<Run>> aboveRuns;
    QPen gridPen;         // the pen the grid leaves on the painter
    QPen lastPen;         // the pen the last crystal's shapes leave on the painter
    Counts work;
    // Whether a crystal changed since the last paint.
    bool edited = false;
    ScenePicture picture;
};
