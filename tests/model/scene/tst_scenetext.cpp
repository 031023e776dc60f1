#include "model/geometry/Points.h"
#include "model/geometry/Ray.h"
#include "model/scene/SceneText.h"
#include "support/TestSupport.h"

// The read-outs under the plots: positions as "(x, y): r" with every number
// fixed to three decimals and right-aligned in eight characters, r the
// distance from the origin; the measured segment with its length to six
// decimals in eleven; and the length drawn at the segment's end.
class TestSceneText : public KirondelTest {
    Q_OBJECT
private Q_SLOTS:
    void pointReadout_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<QString>("text");
        QTest::newRow("3, 4") << 3.0 << 4.0 << "(   3.000,    4.000):    5.000";
        QTest::newRow("negative") << -1.0 << 2.0 << "(  -1.000,    2.000):    2.236";
        QTest::newRow("rounded to three decimals") << 0.0004 << -0.0006 << "(   0.000,   -0.001):    0.001";
        QTest::newRow("wider than the field") << 123456.5 << 0.0 << "(123456.500,    0.000): 123456.500";
        QTest::newRow("the origin") << 0.0 << 0.0 << "(   0.000,    0.000):    0.000";
        // No nan or inf, and at most 12 significant digits.
        QTest::newRow("not a number") << qQNaN() << 1.0 << "(       –,    1.000):        –";
        QTest::newRow("infinite") << 0.0 << -qInf() << "(   0.000,        –):        –";
        QTest::newRow("twelve digits") << 123456789.25 << 0.0 << "(123456789.250,    0.000): 123456789.250";
        QTest::newRow("fewer decimals") << -1234567890.5 << 0.0 << "(-1234567890.50,    0.000): 1234567890.50";
        QTest::newRow("beyond twelve digits") << 1e308 << 0.0 << "(  1e+308,    0.000):   1e+308";
    }
    void pointReadout()
    {
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(QString, text);
        QCOMPARE(SceneText::pointReadout(x, y), text);
    }

    void trailReadoutShowsTheLastPoint()
    {
        Points trail;
        // An empty trail reads three zeros, each padded to eight characters.
        QCOMPARE(SceneText::trailReadout(trail), QStringLiteral("(   0.000,    0.000):    0.000"));
        trail.add(Point(100, 100));
        trail.add(Point(-6, 8));
        QCOMPARE(SceneText::trailReadout(trail), QStringLiteral("(  -6.000,    8.000):   10.000"));
        trail.clear();
        QCOMPARE(SceneText::trailReadout(trail), QStringLiteral("(   0.000,    0.000):    0.000"));
    }

    void measuredSegment_data()
    {
        QTest::addColumn<QPointF>("from");
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<QString>("readout");
        QTest::addColumn<QString>("drawn");
        QTest::newRow("(1, 1) to (4, 5)")
            << QPointF(1, 1) << QPointF(4, 5) << "(   1.000,    1.000)-(   4.000,    5.000) :    5.000000" << "5";
        QTest::newRow("a third")
            << QPointF(0, 0) << QPointF(0, -1.0 / 3) << "(   0.000,    0.000)-(   0.000,   -0.333) :    0.333333"
            << "0.333333";
        QTest::newRow("six significant digits")
            << QPointF(-2, 0) << QPointF(1234565.5, 0)
            << "(  -2.000,    0.000)-(1234565.500,    0.000) : 1234567.50000" << "1.23457e+06";
        QTest::newRow("no length") << QPointF(2, 3) << QPointF(2, 3)
                                   << "(   2.000,    3.000)-(   2.000,    3.000) :    0.000000" << "0";
    }
    void measuredSegment()
    {
        QFETCH(QPointF, from);
        QFETCH(QPointF, to);
        QFETCH(QString, readout);
        QFETCH(QString, drawn);
        const Line segment(Point(from.x(), from.y()), Point(to.x(), to.y()));
        QCOMPARE(SceneText::measureReadout(segment), readout);
        QCOMPARE(SceneText::drawnLength(segment), drawn);
    }
};

KIRONDEL_MODEL_TEST_MAIN(TestSceneText)
#include "tst_scenetext.moc"
