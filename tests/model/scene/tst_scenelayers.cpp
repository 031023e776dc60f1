// The layers of a plot view do the work they are kept for: an edit of a
// crystal that is already live puts the kept layers down and draws that
// crystal alone, and builds nothing; a new live crystal builds them once.
// The pictures stay those of the whole scene drawn afresh.

#include <QImage>
#include <QPainter>
#include <vector>

#include "model/arrangement/Arrangement.h"
#include "model/geometry/Points.h"
#include "model/geometry/Polygon.h"
#include "model/geometry/Ray.h"
#include "model/optics/CrystalOptics.h"
#include "model/plot/ChCoord.h"
#include "model/plot/DrawText.h"
#include "model/scene/CrossPointTracer.h"
#include "model/scene/CrossPoints.h"
#include "model/scene/SceneLayers.h"
#include "support/TestSupport.h"

namespace {

const QColor kBackground(255, 255, 255);

// A type 3 layout of n crystals, traced, with the parts of its picture.
struct Scene {
    explicit Scene(int n)
    {
        ArrangementParams p;
        p.type = 3;
        p.startEnergy = 8000;
        p.deltaEnergy = -15;
        p.count = n;
        p.deltaX = 4;
        p.deltaY = 1;
        p.length = 4;
        p.d = 3.13553;
        crystals = Arrangement::place(p);
        for (CrystalOptics& c : crystals) {
            list.append(&c);
            shapes.append(c.drawingList());
        }
        tracer.traceAll(list, cross, centres);
        cc.setRealRect(-40, -60, 4.0 * n + 40, 1.0 * n + 60);
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Turns crystal k by a little and retraces it, as an edit does.
    void turn(int k, double degrees)
    {
        CrystalOptics& c = crystals[static_cast<size_t>(k)];
        c.setAngle(c.surface.angleDeg + degrees);
        c.updateRays();
        tracer.traceOne(k, list, cross, centres);
    }

    // The canvas painted as a plot window does, through the layers or whole.
    QImage paint(SceneLayers* layers)
    {
        QImage image(kSize, QImage::Format_RGB32);
        image.fill(kBackground);
        QPainter p(&image);
        p.setClipRect(QRect(QPoint(0, 0), kSize));
        cc.setPixelRect(0, kSize.height(), kSize.width(), 0);
        Box bb(cc.realX0, cc.realX1, cc.realY0, cc.realY1);
        const SceneContent content{&shapes, -1, &cross, &centres, &focus, &image_, &measure, &text};
        if (layers)
            layers->paint(&p, &cc, bb, content, kBackground);
        else
            ScenePainter::draw(&p, &cc, bb, content);
        return image;
    }

    static constexpr QSize kSize = QSize(600, 400);
    std::vector<CrystalOptics> crystals;
    QList<CrystalOptics*> list;
    QList<Shape*> shapes;
    CrossPointTracer tracer;
    CrossPoints cross;
    Points centres, focus, image_;
    Line measure;
    DrawText text;
    ChCoord cc;
};

}

class TestSceneLayers : public KirondelTest {
    Q_OBJECT
private Q_SLOTS:
    // Edits of the crystals in the given order, each painted once.
    void editsBuildOnlyForNewLiveCrystals_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QList<int>>("edited");
        QTest::addColumn<qint64>("built");
        QTest::addColumn<qint64>("fromLayers");
        QTest::addColumn<qint64>("whole");
        QTest::newRow("one crystal again and again") << 100 << QList<int>{40, 40, 40, 40, 40} << 1ll << 5ll << 0ll;
        QTest::newRow("two crystals in turn") << 100 << QList<int>{30, 70, 30, 70, 30, 70} << 2ll << 6ll << 0ll;
        // Only two are live at a time: a third one makes new layers each time.
        QTest::newRow("three crystals in turn") << 100 << QList<int>{10, 50, 90, 10, 50, 90} << 6ll << 6ll << 0ll;
        QTest::newRow("the first and the last") << 40 << QList<int>{0, 39, 0, 39} << 2ll << 4ll << 0ll;
        QTest::newRow("a small scene is drawn whole") << 10 << QList<int>{3, 3, 3} << 0ll << 0ll << 3ll;
    }
    void editsBuildOnlyForNewLiveCrystals()
    {
        QFETCH(int, n);
        QFETCH(QList<int>, edited);
        QFETCH(qint64, built);
        QFETCH(qint64, fromLayers);
        QFETCH(qint64, whole);
        Scene scene(n);
        SceneLayers layers;
        int step = 0;
        for (int k : edited) {
            scene.turn(k, 0.05 * (++step));
            layers.crystalChanged(k);
            const QImage kept = scene.paint(&layers);
            QVERIFY2(kept == scene.paint(nullptr), qPrintable(QStringLiteral("edit %1").arg(step)));
        }
        QCOMPARE(layers.counts().built, built);
        QCOMPARE(layers.counts().fromLayers, fromLayers);
        QCOMPARE(layers.counts().whole, whole);
    }

    // A paint with nothing changed reuses the layers; a change of the view
    // or of the scene as a whole does not.
    void otherChangesBuildAnew()
    {
        Scene scene(100);
        SceneLayers layers;
        scene.turn(20, 0.1);
        layers.crystalChanged(20);
        scene.paint(&layers);
        scene.paint(&layers);
        QCOMPARE(layers.counts().built, 1);
        QCOMPARE(layers.counts().fromLayers, 2);
        scene.cc.setRealRect(scene.cc.realX0 + 1, scene.cc.realY0, scene.cc.realX1 + 1, scene.cc.realY1);
        QCOMPARE(scene.paint(&layers), scene.paint(nullptr));
        QCOMPARE(layers.counts().built, 2);
        layers.sceneChanged();
        QCOMPARE(scene.paint(&layers), scene.paint(nullptr));
        QCOMPARE(layers.counts().built, 2);
        QCOMPARE(layers.counts().whole, 1);
    }
};

KIRONDEL_PAINT_TEST_MAIN(TestSceneLayers)

#include "tst_scenelayers.moc"
