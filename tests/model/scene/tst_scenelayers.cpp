// The layers of a plot view do the work they are kept for: an edit of a
// crystal that is already live puts the kept layers down and draws that
// crystal alone, and builds nothing; a new live crystal builds them once.
// A pan moves the kept scene part and draws only the strips it uncovers; a
// paint with the scene and the view unchanged draws none of it. The
// pictures stay those of the whole scene drawn afresh, pixel for pixel.

#include <QImage>

#include "support/TestSupport.h"

#include "PaintedScene.h"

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
        PaintedScene scene(n);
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

    // A paint with nothing changed reuses the kept scene part; a new view
    // with no edit draws the scene whole rather than building layers, and
    // an edit after it builds them for the new view.
    void otherChangesBuildAnew()
    {
        PaintedScene scene(100);
        SceneLayers layers;
        scene.turn(20, 0.1);
        layers.crystalChanged(20);
        scene.paint(&layers);
        QCOMPARE(scene.paint(&layers), scene.paint(nullptr));
        QCOMPARE(layers.counts().built, 1);
        QCOMPARE(layers.counts().fromLayers, 1);
        QCOMPARE(layers.kept().served(), 1);
        QCOMPARE(layers.kept().strips(), 0);
        // A third of a pixel: no whole-pixel move.
        const double third = (scene.cc.realX1 - scene.cc.realX0) / scene.size.width() / 3;
        scene.cc.setRealRect(scene.cc.realX0 + third, scene.cc.realY0, scene.cc.realX1 + third, scene.cc.realY1);
        QCOMPARE(scene.paint(&layers), scene.paint(nullptr));
        QCOMPARE(layers.counts().built, 1);
        QCOMPARE(layers.counts().whole, 1);
        scene.turn(20, 0.1);
        layers.crystalChanged(20);
        QCOMPARE(scene.paint(&layers), scene.paint(nullptr));
        QCOMPARE(layers.counts().built, 2);
        layers.sceneChanged();
        QCOMPARE(scene.paint(&layers), scene.paint(nullptr));
        QCOMPARE(layers.counts().built, 2);
        QCOMPARE(layers.counts().whole, 2);
        QCOMPARE(layers.kept().served(), 1);
    }

    // Pans of whole pixels, one after another from one kept picture, with
    // and without a highlighted shape, after an edit or none.
    void pansMoveTheKeptPicture_data()
    {
        QTest::addColumn<int>("hover");
        QTest::addColumn<bool>("edit");
        QTest::newRow("nothing highlighted") << -1 << false;
        QTest::newRow("a beam highlighted") << 40 * 10 + 2 << false;
        QTest::newRow("a crystal highlighted, after an edit") << 40 * 10 + 5 << true;
        QTest::newRow("a reflected beam highlighted") << 60 * 10 + 8 << false;
    }
    void pansMoveTheKeptPicture()
    {
        QFETCH(int, hover);
        QFETCH(bool, edit);
        PaintedScene scene(100);
        scene.hover = hover;
        SceneLayers layers;
        if (edit) {
            scene.turn(30, 0.2);
            layers.crystalChanged(30);
        }
        scene.paint(&layers);
        const QPoint pans[] = {{1, 0},   {-1, 0},   {0, 1},  {0, -1},    {10, 0},    {-10, 0}, {0, 10}, {0, -10},
                               {10, 10}, {-10, 10}, {7, -3}, {500, 0},   {-500, 0},  {0, 500}, {0, -500},
                               {-1, -1}, {300, 200}, {-10, -10}};
        qint64 pansMade = 0;
        for (const QPoint& d : pans) {
            scene.pan(d.x(), d.y());
            const QImage moved = scene.paint(&layers);
            ++pansMade;
            const QImage whole = scene.paint(nullptr);
            if (moved != whole) {
                int differ = 0;
                for (int y = 0; y < whole.height(); ++y)
                    for (int x = 0; x < whole.width(); ++x)
                        differ += moved.pixel(x, y) != whole.pixel(x, y);
                QFAIL(qPrintable(QStringLiteral("pan by (%1, %2): %3 pixels differ").arg(d.x()).arg(d.y()).arg(differ)));
            }
        }
        // Every pan was served from the kept picture: one paint from
        // scratch before them and none after.
        QCOMPARE(layers.kept().served(), pansMade);
        QCOMPARE(layers.counts().whole + layers.counts().fromLayers, 1);
    }

    // A zoom changes every pixel: drawn whole, and kept for the pans after it.
    void zoomsDrawWholeAndPansFollow()
    {
        PaintedScene scene(100);
        SceneLayers layers;
        scene.paint(&layers);
        const struct {
            QPoint at;
            int step;
        } zooms[] = {{{450, 300}, 1}, {{200, 150}, 1}, {{600, 400}, -1}, {{450, 300}, -2}};
        qint64 whole = layers.counts().whole;
        for (const auto& z : zooms) {
            scene.zoom(z.at, z.step);
            QCOMPARE(scene.paint(&layers), scene.paint(nullptr));
            QCOMPARE(layers.counts().whole, ++whole);
            scene.pan(10, -10);
            QCOMPARE(scene.paint(&layers), scene.paint(nullptr));
            QCOMPARE(layers.counts().whole, whole);
        }
        QCOMPARE(layers.kept().served(), 4);
    }
};

KIRONDEL_PAINT_TEST_MAIN(TestSceneLayers)

#include "tst_scenelayers.moc"
