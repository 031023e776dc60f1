#include <cmath>

#include "model/geometry/Point.h"
#include "model/geometry/Ray.h"
#include "model/geometry/Shape.h"
#include "model/scene/Hover.h"
#include "support/TestSupport.h"

namespace {

// A beam along +x at height y, from far to the left: the pointer at (0, q)
// is exactly |q - y| from it.
HRay beamAt(double y)
{
    return HRay(Point(-100, y), Dir());
}

}

// The shape the pointer highlights: the nearest one, if it is nearer than one
// model unit and than 5 % of the view's diagonal, so that a hover means the
// same distance on the screen whatever the zoom, up to a limit in the model.
class TestHover : public KirondelTest {
    Q_OBJECT
private Q_SLOTS:
    void reach_data()
    {
        QTest::addColumn<double>("distance");
        QTest::addColumn<QRectF>("view");
        QTest::addColumn<bool>("picked");
        // 5 % of a 6 x 8 view's diagonal is 0.5 exactly.
        const QRectF small(0, 0, 6, 8);
        const QRectF large(0, 0, 200, 200);
        QTest::newRow("0.5 on a 20 x 20 view") << 0.5 << QRectF(-10, -10, 20, 20) << true;
        QTest::newRow("0.5 on a 5 x 5 view") << 0.5 << QRectF(0, 0, 5, 5) << false;
        QTest::newRow("0.3 on a 5 x 5 view") << 0.3 << QRectF(0, 0, 5, 5) << true;
        QTest::newRow("just inside the view's reach") << std::nextafter(0.5, 0.0) << small << true;
        QTest::newRow("at the view's reach") << 0.5 << small << false;
        QTest::newRow("just inside one unit") << std::nextafter(1.0, 0.0) << large << true;
        QTest::newRow("one unit") << 1.0 << large << false;
        QTest::newRow("1.2 on a 200 x 200 view") << 1.2 << large << false;
        QTest::newRow("on the beam") << 0.0 << small << true;
    }
    void reach()
    {
        QFETCH(double, distance);
        QFETCH(QRectF, view);
        QFETCH(bool, picked);
        HRay beam = beamAt(0);
        const Point q(0, distance);
        QCOMPARE_EQ(beam.distanceTo(q), distance);
        QCOMPARE(Hover::pick({&beam}, q, view), picked ? 0 : -1);
    }

    void theNearestShapeWins()
    {
        const QRectF view(-10, -10, 20, 20);
        Pen pen;
        HRay low = beamAt(0), high = beamAt(0.3), again = beamAt(0.3);
        Point dot(5, 0.2);
        // Pens report a negative distance and are never picked.
        QCOMPARE(Hover::pick({&pen}, Point(0, 0), view), -1);
        QCOMPARE(Hover::pick({&pen, &low}, Point(0, 0.4), view), 1);
        // The nearest, and of equally near ones the first.
        QCOMPARE(Hover::pick({&low, &high}, Point(0, 0.2), view), 1);
        QCOMPARE(Hover::pick({&pen, &high, &again, &low}, Point(0, 0.2), view), 1);
        QCOMPARE(Hover::pick({&low, &dot, &high}, Point(5, 0.2), view), 1);
        QCOMPARE(Hover::pick({}, Point(0, 0), view), -1);
    }
};

KIRONDEL_MODEL_TEST_MAIN(TestHover)
#include "tst_hover.moc"
