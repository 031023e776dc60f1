/*
 * Checks the numbers behind the geometry shapes: lengths, unit directions, angles, edges, centres
 * and distances, rather than painted pixels. Each test builds small shapes with hand-worked
 * values, often 3-4-5 triangles, and reads their public fields and methods, sometimes through a
 * Shape reference. QCOMPARE_EQ demands identical doubles, while QCOMPARE allows a relative error,
 * which shrinks to nothing when the expected value is 0. Where rounding may leave a residue around
 * 0, the tests use an absolute tolerance of 1e-12 instead.
 */
#include <QImage>
#include <QPainter>
#include <QVariant>
#include <cmath>

#include "model/geometry/Angle.h"
#include "model/geometry/Points.h"
#include "model/geometry/Polygon.h"
#include "support/TestSupport.h"

namespace {

// The tolerance is absolute, so an expected 0 accepts a residue such as 1e-16, which QCOMPARE's
// relative test would reject. It suits coordinates of a few units only; at 1e6 neighbouring
// doubles already lie about 1e-10 apart. A NaN on either side makes the comparison false, so it
// fails the check.
bool near(double a, double b)
{
    return std::fabs(a - b) <= 1e-12;
}

}

// Receives a Box through the meta-object system, as the drawing slot does.
class BoxSink : public QObject {
    Q_OBJECT
public:
    // Holds the default unit box until the first delivery, so it means something only once calls
    // is above 0.
    Box last;
    int calls = 0;
public Q_SLOTS:
    // The argument type is looked up by its spelling, so "Box" here must match the name given to
    // Q_ARG and the registered meta-type name.
    void take(Box b)
    {
        last = b;
        ++calls;
    }
};

// Qt Test runs the private slots in order of declaration. A slot ending in _data is no test of its
// own: it fills the table, and the slot of the same name without the ending runs once per row.
class TestShapes : public KirondelTest {
    Q_OBJECT
private Q_SLOTS:
    void farSegmentsKeepFiniteLengths()
    {
        // Squares of components beyond about 1e154 overflow; the length must not.
        const Line far(Point(-1e300, -1e300), Point(1e300, 1e300));
        // Each component is 2e300, whose square of 4e600 is far above the largest double of about
        // 1.8e308.
        QVERIFY(std::isfinite(far.length));
        QCOMPARE(far.length, std::hypot(2e300, 2e300));
        // Equality alone would also hold if an infinite length had turned both components into 0,
        // so it counts only together with the finite length checked above.
        QCOMPARE(far.ux, far.uy);
        QVERIFY(std::isfinite(far.end().x));
        // A 3-4-5 triangle scaled by 1e200: the point distance must avoid the overflow just as the
        // segment length does.
        QCOMPARE(Point(0, 0).distanceTo(Point(3e200, 4e200)), 5e200);
        // Ordinary lengths stay exactly the plain formula's.
        QCOMPARE(Line(Point(1, 1), Point(4, 5)).length, 5.0);
    }

    void pointConstruction();
    void dirFromVector_data();
    void dirFromVector();
    void dirFromAngle();
    void lineFromEnds();
    void zeroLengthLine();
    void defaultRays();
    void lineRotates_data();
    void lineRotates();
    void polygonEdges_data();
    void polygonEdges();
    void boxStoresAscendingBounds();
    void defaultBox();
    void boxPassesThroughMetaObject();
    void pointsCentreAndSum();
    void pointsDistanceToCentre();
    void penIsNotGeometric();
    void penSetsAnEqualPen_data();
    void penSetsAnEqualPen();
    void rayDistanceIgnoresBounds_data();
    void rayDistanceIgnoresBounds();
    void centresAndRadii();
    void copiesCarryEveryField();
};

// A default point and Point(0, 0) have the same coordinates; only `valid` tells "no point" from
// the origin.
void TestShapes::pointConstruction()
{
    const Point none;
    QVERIFY(!none.valid);
    QCOMPARE(none.x, 0.0);
    QCOMPARE(none.y, 0.0);
    QCOMPARE(none.z, 0.0);
    QVERIFY(none.label.isEmpty());
    const Point origin(0, 0);
    QVERIFY(origin.valid);
    QCOMPARE(Point(3, 4).distanceTo(Point(0, 0)), 5.0);
    // The radius is the extent of the shape, not its distance from the origin, which would be 5
    // here.
    QCOMPARE(Point(3, 4).radius(), 0.0);
}

void TestShapes::dirFromVector_data()
{
    QTest::addColumn<double>("vx");
    QTest::addColumn<double>("vy");
    QTest::addColumn<double>("ux");
    QTest::addColumn<double>("uy");
    QTest::addColumn<double>("angle");
    QTest::newRow("+x") << 2.0 << 0.0 << 1.0 << 0.0 << 0.0;
    // The arc sine mirrors directions towards -x; the unit vector stays exact.
    QTest::newRow("-x") << -1.0 << 0.0 << -1.0 << 0.0 << 0.0;
    QTest::newRow("down") << 0.0 << -2.0 << 0.0 << -1.0 << -90.0;
    QTest::newRow("up") << 0.0 << 5.0 << 0.0 << 1.0 << 90.0;
    // The expected angle repeats the conversion step by step, dividing by PI before multiplying by
    // 180, because the comparison is exact and another order may differ in the last bit.
    QTest::newRow("3-4-5") << 3.0 << 4.0 << 0.6 << 0.8 << std::asin(0.8) / Geom::PI * 180;
    // Same angle as the row above, about 53.13 degrees, although the vector really points at
    // 126.87. Code that must tell left from right has to read ux, not angleDeg.
    QTest::newRow("up and back") << -3.0 << 4.0 << -0.6 << 0.8 << std::asin(0.8) / Geom::PI * 180;
    // A vector without length falls back to +x, since dividing 0 by 0 would make both unit
    // components NaN.
    QTest::newRow("zero vector") << 0.0 << 0.0 << 1.0 << 0.0 << 0.0;
}

void TestShapes::dirFromVector()
{
    QFETCH(double, vx);
    QFETCH(double, vy);
    QFETCH(double, ux);
    QFETCH(double, uy);
    QFETCH(double, angle);
    const Dir d(vx, vy);
    // Exact: every row divides by a length that is a whole number.
    QCOMPARE_EQ(d.ux, ux);
    QCOMPARE_EQ(d.uy, uy);
    QCOMPARE_EQ(d.angleDeg, angle);
    QCOMPARE_EQ(d.angleRad, std::asin(uy));
    // The vector is kept as given.
    QCOMPARE_EQ(d.vx, vx);
    QCOMPARE_EQ(d.vy, vy);
}

// One argument is an angle in degrees and is kept as given. The vector (-1, 1) points the same way
// but would report 45, because that constructor goes through the arc sine.
void TestShapes::dirFromAngle()
{
    const Dir d(135);
    QCOMPARE(d.angleDeg, 135.0);
    QCOMPARE(d.angleRad, 135.0 / 180 * Geom::PI);
    QCOMPARE(d.ux, std::cos(d.angleRad));
    QCOMPARE(d.uy, std::sin(d.angleRad));
    // With no vector given, the unit vector fills vx and vy too.
    QCOMPARE(d.vx, d.ux);
    QCOMPARE(d.vy, d.uy);
    const Dir plain;
    QCOMPARE(plain.ux, 1.0);
    QCOMPARE(plain.uy, 0.0);
    QCOMPARE(plain.angleDeg, 0.0);
}

void TestShapes::lineFromEnds()
{
    // z and label are set only to show below that the line does not take them over.
    Point a(1, 2);
    a.z = 9;
    a.label = QStringLiteral("a");
    const Line l(a, Point(4, 6));
    QCOMPARE(l.length, 5.0);
    QCOMPARE(l.ux, 0.6);
    QCOMPARE(l.uy, 0.8);
    // The origin is a fresh point: no z or label taken from a.
    QCOMPARE(l.z, 0.0);
    QVERIFY(l.label.isEmpty());
    QVERIFY(l.valid);
    QVERIFY(l.rayValid);
    QCOMPARE(l.rayType, 2);
    QCOMPARE(l.end().x, 4.0);
    QCOMPARE(l.end().y, 6.0);
    // The midpoint of both ends, (1 + 4) / 2 and (2 + 6) / 2; the radius below is half the length,
    // 5 / 2.
    QCOMPARE(l.centre().x, 2.5);
    QCOMPARE(l.centre().y, 4.0);
    QCOMPARE(l.radius(), 2.5);
}

// Coinciding ends give the zero vector, so the direction falls back to +x as for Dir, while the
// length stays 0 and the end still falls on the origin.
void TestShapes::zeroLengthLine()
{
    const Line l(Point(3, -2), Point(3, -2));
    QCOMPARE(l.length, 0.0);
    QCOMPARE(l.ux, 1.0);
    QCOMPARE(l.uy, 0.0);
    QCOMPARE(l.angleDeg, 0.0);
    QCOMPARE(l.end().x, 3.0);
    QCOMPARE(l.end().y, -2.0);
}

// `valid` and `rayValid` are separate: a default half-line or segment is a valid point whose ray
// part was never set. rayType follows the class: 0 for Ray, 1 for HRay, 2 for Line.
void TestShapes::defaultRays()
{
    const HRay h;
    QVERIFY(h.valid);
    QVERIFY(!h.rayValid);
    QCOMPARE(h.rayType, 1);
    QCOMPARE(h.ux, 1.0);
    const Line l;
    QVERIFY(l.valid);
    QVERIFY(!l.rayValid);
    QCOMPARE(l.rayType, 2);
    QCOMPARE(l.length, 1.0);
    QCOMPARE(l.end().x, 1.0);
    const Ray r(Point(1, 2), Dir(0, 1));
    QVERIFY(r.rayValid);
    QCOMPARE(r.rayType, 0);
    QCOMPARE(HRay(Point(1, 2), Dir(0, 1)).rayType, 1);
}

void TestShapes::lineRotates_data()
{
    // The segment from a to b is turned by `turn` degrees about the point
    // `pivot` along it from a. Expected: the new origin and end, and the new
    // unit direction, worked out by hand.
    QTest::addColumn<double>("ax");
    QTest::addColumn<double>("ay");
    QTest::addColumn<double>("bx");
    QTest::addColumn<double>("by");
    // A signed distance in model units, not a fraction of the length: on the 3-4-5 segment 2.5 is
    // the midpoint, -5 lies behind the origin and 10 beyond the end.
    QTest::addColumn<double>("pivot");
    // Positive turns run counter-clockwise.
    QTest::addColumn<double>("turn");
    QTest::addColumn<double>("ox");
    QTest::addColumn<double>("oy");
    QTest::addColumn<double>("ex");
    QTest::addColumn<double>("ey");
    QTest::addColumn<double>("ux");
    QTest::addColumn<double>("uy");

    const double r3 = std::sqrt(3.0);
    // Horizontal, about its midpoint: it stands up about the same midpoint.
    QTest::newRow("horizontal, midpoint, +90") << 2.0 << 3.0 << 12.0 << 3.0 << 5.0 << 90.0
                                               << 7.0 << -2.0 << 7.0 << 8.0 << 0.0 << 1.0;
    // About its origin the origin stays put.
    QTest::newRow("30 degrees, origin, +60") << 1.0 << 1.0 << 1 + r3 << 2.0 << 0.0 << 60.0
                                             << 1.0 << 1.0 << 1.0 << 3.0 << 0.0 << 1.0;
    // The 3-4-5 segment (direction (0.6, 0.8)) about several pivots.
    QTest::newRow("sloped, midpoint, +90") << 0.0 << 0.0 << 3.0 << 4.0 << 2.5 << 90.0
                                           << 3.5 << 0.5 << -0.5 << 3.5 << -0.8 << 0.6;
    // The pivot is (0.6, 0.8) and the new direction (-0.6, -0.8). The origin lies 1 before the
    // pivot, at (1.2, 1.6), and the end 4 after it, at (-1.8, -2.4).
    QTest::newRow("sloped, inside, 180") << 0.0 << 0.0 << 3.0 << 4.0 << 1.0 << 180.0
                                         << 1.2 << 1.6 << -1.8 << -2.4 << -0.6 << -0.8;
    // The pivot is (-3, -4) and the new direction (-0.8, 0.6). The origin lies 5 further along it,
    // at (-7, -1), and the end 10 further, at (-11, 2).
    QTest::newRow("sloped, behind the origin, +90") << 0.0 << 0.0 << 3.0 << 4.0 << -5.0 << 90.0
                                                    << -7.0 << -1.0 << -11.0 << 2.0 << -0.8 << 0.6;
    // Clockwise about its own end: the end stays put.
    QTest::newRow("sloped, end, -90") << 1.0 << 2.0 << 4.0 << 6.0 << 5.0 << -90.0
                                      << 0.0 << 9.0 << 4.0 << 6.0 << 0.8 << -0.6;
    // Beyond the end by 30 degrees: both cosine and sine enter every coordinate.
    QTest::newRow("sloped, beyond the end, +30") << 0.0 << 0.0 << 3.0 << 4.0 << 10.0 << 30.0
                                                 << 10 - 3 * r3 << 5 - 4 * r3 << 8 - 1.5 * r3 << 6.5 - 2 * r3
                                                 << 0.3 * r3 - 0.4 << 0.4 * r3 + 0.3;
}

void TestShapes::lineRotates()
{
    QFETCH(double, ax);
    QFETCH(double, ay);
    QFETCH(double, bx);
    QFETCH(double, by);
    QFETCH(double, pivot);
    QFETCH(double, turn);
    QFETCH(double, ox);
    QFETCH(double, oy);
    QFETCH(double, ex);
    QFETCH(double, ey);
    QFETCH(double, ux);
    QFETCH(double, uy);

    Line l(Point(ax, ay), Point(bx, by));
    // Set after construction, because a line built from its ends drops their label and z. The
    // checks at the end would then notice a rotate that rebuilt the line.
    l.label = QStringLiteral("surface");
    l.z = 7;
    // Length and angle must be read before the turn, since rotate changes the line in place.
    const double length = l.length;
    const double angleBefore = l.angleDeg;
    l.rotate(pivot, turn);

    const auto within = [](double got, double want) {
        return std::fabs(got - want) <= 1e-12;
    };
    const auto show = [](const char* name, double got, double want) {
        // Seventeen significant digits identify a double uniquely, so a failure message shows even
        // a last-bit difference.
        return QByteArray(name) + ": " + QByteArray::number(got, 'g', 17) + " instead of "
               + QByteArray::number(want, 'g', 17);
    };
    QVERIFY2(within(l.x, ox), show("origin x", l.x, ox).constData());
    QVERIFY2(within(l.y, oy), show("origin y", l.y, oy).constData());
    QVERIFY2(within(l.end().x, ex), show("end x", l.end().x, ex).constData());
    QVERIFY2(within(l.end().y, ey), show("end y", l.end().y, ey).constData());
    QVERIFY2(within(l.ux, ux), show("ux", l.ux, ux).constData());
    QVERIFY2(within(l.uy, uy), show("uy", l.uy, uy).constData());
    // The angle is advanced by the turn, and radians and both vectors are
    // taken afresh from it.
    QCOMPARE_EQ(l.angleDeg, angleBefore + turn);
    QCOMPARE_EQ(l.angleRad, Geom::degToRad(angleBefore + turn));
    QCOMPARE_EQ(l.ux, std::cos(l.angleRad));
    QCOMPARE_EQ(l.uy, std::sin(l.angleRad));
    // Before the turn the vector spans the ends, (3, 4) for the sloped rows from the origin;
    // afterwards it is only the unit vector. The span must then come from end() or length.
    QCOMPARE_EQ(l.vx, l.ux);
    QCOMPARE_EQ(l.vy, l.uy);
    // A rigid turn: length and the other fields stay.
    QCOMPARE_EQ(l.length, length);
    QCOMPARE(l.label, QStringLiteral("surface"));
    QCOMPARE_EQ(l.z, 7.0);
    QVERIFY(l.valid);
    QVERIFY(l.rayValid);
    QCOMPARE(l.rayType, 2);
}

void TestShapes::polygonEdges_data()
{
    QTest::addColumn<int>("vertexCount");
    QTest::newRow("one vertex") << 1;
    QTest::newRow("two vertices") << 2;
    QTest::newRow("three vertices") << 3;
    QTest::newRow("five vertices") << 5;
}

void TestShapes::polygonEdges()
{
    QFETCH(int, vertexCount);
    // Whole coordinates keep the differences between vertices exact, which the exact checks on vx
    // and vy rely on.
    const Point v[5] = {Point(0, 0), Point(4, 0), Point(4, 3), Point(1, 5), Point(-1, 2)};
    Polygon poly;
    // Vertices arrive one at a time, yet the polygon must be closed after the last one. With the
    // third vertex, the closing edge from (4, 0) back to (0, 0) has to give way to one to (4, 3)
    // and a new closing edge.
    for (int i = 0; i < vertexCount; ++i)
        poly.addVertex(v[i]);
    QCOMPARE(poly.vertices.size(), vertexCount);
    // One vertex has no edge, while two have two: there and back.
    const int expectedEdges = vertexCount < 2 ? 0 : vertexCount;
    QCOMPARE(poly.edges.size(), expectedEdges);
    // Each edge starts at its vertex and ends at the next, closing on v[0].
    for (int i = 0; i < expectedEdges; ++i) {
        const Line& e = poly.edges[i];
        // The modulo wraps the last edge round to v[0]: with three vertices, edge 2 ends at v[(2 +
        // 1) % 3].
        const Point& to = v[(i + 1) % vertexCount];
        QCOMPARE_EQ(e.x, v[i].x);
        QCOMPARE_EQ(e.y, v[i].y);
        QCOMPARE_EQ(e.vx, to.x - v[i].x);
        QCOMPARE_EQ(e.vy, to.y - v[i].y);
        QVERIFY(near(e.end().x, to.x));
        QVERIFY(near(e.end().y, to.y));
    }
}

void TestShapes::boxStoresAscendingBounds()
{
    // The arguments are two x values and then two y values, not two corners, and either pair may
    // come in descending order.
    const Box b(10, -2, 7, 3);
    QCOMPARE(b.x0, -2.0);
    QCOMPARE(b.x1, 10.0);
    QCOMPARE(b.y0, 3.0);
    QCOMPARE(b.y1, 7.0);
    // (x0,y0) -> (x0,y1) -> (x1,y1) -> (x1,y0) -> back to (x0,y0).
    const double expected[5][2] = {{-2, 3}, {-2, 7}, {10, 7}, {10, 3}, {-2, 3}};
    QCOMPARE(b.vertices.size(), 4);
    QCOMPARE(b.edges.size(), 4);
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(b.vertices[i].x, expected[i][0]);
        QCOMPARE(b.vertices[i].y, expected[i][1]);
        QCOMPARE(b.edges[i].x, expected[i][0]);
        QCOMPARE(b.edges[i].y, expected[i][1]);
        QCOMPARE(b.edges[i].end().x, expected[i + 1][0]);
        QCOMPARE(b.edges[i].end().y, expected[i + 1][1]);
    }
    QCOMPARE(b.centre().x, 4.0);
    QCOMPARE(b.centre().y, 5.0);
    // Measured to the centre (4, 5), not to the outline: the top edge at y = 7 is only 2 away.
    QCOMPARE(b.distanceTo(Point(4, 9)), 4.0);
    QCOMPARE(b.radius(), 0.0);
}

void TestShapes::defaultBox()
{
    const Box b;
    QCOMPARE(b.x0, 0.0);
    QCOMPARE(b.y0, 0.0);
    QCOMPARE(b.x1, 1.0);
    QCOMPARE(b.y1, 1.0);
    QCOMPARE(b.edges.size(), 4);
}

void TestShapes::boxPassesThroughMetaObject()
{
    // Must come before the look-ups by name below, which find only registered types.
    registerBoxMetaType();
    QVERIFY(QMetaType::fromName("Box").isValid());
    QCOMPARE(QMetaType::fromName("Box"), QMetaType::fromType<Box>());

    const QVariant v = QVariant::fromValue(Box(1, 2, 3, 4));
    QCOMPARE(v.value<Box>().y1, 4.0);

    // A queued call copies the argument through the meta-type by name.
    BoxSink sink;
    // The temporary Box is gone when this statement ends, so the later delivery depends on the
    // copy stored with the queued call.
    QVERIFY(QMetaObject::invokeMethod(&sink, "take", Qt::QueuedConnection, Q_ARG(Box, Box(-5, 5, 0, 2))));
    // Still 0, because a queued call waits for the event loop; QTRY_COMPARE below runs that loop
    // until the count arrives or its time is up.
    QCOMPARE(sink.calls, 0);
    QTRY_COMPARE(sink.calls, 1);
    QCOMPARE(sink.last.x0, -5.0);
    QCOMPARE(sink.last.y1, 2.0);
    QCOMPARE(sink.last.edges.size(), 4);
}

void TestShapes::pointsCentreAndSum()
{
    Points pts;
    QVERIFY(pts.points.isEmpty());
    // Unlike a default Point, the sum of an empty set is valid, and its centre is (0, 0) rather
    // than 0 / 0.
    QVERIFY(pts.sum.valid);
    QCOMPARE(pts.centre().x, 0.0);
    QVERIFY(!pts.connect);
    QVERIFY(!pts.connectExt);
    QVERIFY(!pts.useOwnPen);
    QVERIFY(!pts.showLabels);
    QCOMPARE(pts.pen.pen.color(), QColor(0, 0, 0));
    QCOMPARE(pts.pen.pen.widthF(), 1.0);
    QCOMPARE(pts.pen.pen.style(), Qt::SolidLine);

    pts.add(Point(3, -4));
    QCOMPARE(pts.centre().x, 3.0);
    QCOMPARE(pts.centre().y, -4.0);

    pts.add(Point(5, 2));
    pts.add(Point(-2, 5));
    QCOMPARE(pts.points.size(), 3);
    // The sum is 3 + 5 - 2 = 6 and -4 + 2 + 5 = 3; divided by three points, that gives the centre
    // (2, 1).
    QCOMPARE(pts.sum.x, 6.0);
    QCOMPARE(pts.sum.y, 3.0);
    QCOMPARE(pts.centre().x, 2.0);
    QCOMPARE(pts.centre().y, 1.0);
    QCOMPARE(pts.radius(), 0.0);

    pts.clear();
    QVERIFY(pts.points.isEmpty());
    QCOMPARE(pts.sum.x, 0.0);
    QCOMPARE(pts.sum.y, 0.0);
    QVERIFY(pts.sum.valid);
    QCOMPARE(pts.centre().x, 0.0);
    QCOMPARE(pts.centre().y, 0.0);

    // After a clear the sum starts again from zero.
    pts.add(Point(7, 8));
    QCOMPARE(pts.centre().x, 7.0);
    QCOMPARE(pts.centre().y, 8.0);
}

void TestShapes::pointsDistanceToCentre()
{
    Points pts;
    pts.add(Point(0, 0));
    pts.add(Point(6, 0));
    // The mean is (3, 0), hence 4; the nearest point, either of the two, would be 5 away.
    QCOMPARE(pts.distanceTo(Point(3, 4)), 4.0);
    // The distance is to the mean, not to the nearest point.
    QCOMPARE(pts.distanceTo(Point(6, 0)), 3.0);
}

// A pen has no place, so its distance is -1 wherever the point lies. That is below every real
// distance, so a search for the nearest shape has to ask isGeometric() first or a pen would win.
void TestShapes::penIsNotGeometric()
{
    const Pen pen(QPen(QColor(10, 20, 30), 3));
    QVERIFY(!pen.isGeometric());
    QCOMPARE(pen.distanceTo(Point(0, 0)), -1.0);
    QCOMPARE(pen.distanceTo(Point(1e9, -1e9)), -1.0);
    QCOMPARE(pen.radius(), 0.0);
    QVERIFY(pen.centre().valid);
    const Shape* shapes[] = {&pen};
    QCOMPARE(shapes[0]->distanceTo(Point(1, 1)), -1.0);
    QVERIFY(Point(1, 1).isGeometric());
    QVERIFY(Line().isGeometric());
    QVERIFY(Box().isGeometric());
}

// A pen shape sets a pen of its own on the painter, equal to its pen in
// every property the drawing reads.
void TestShapes::penSetsAnEqualPen_data()
{
    QTest::addColumn<QPen>("pen");
    QTest::newRow("solid, one pixel") << QPen(QColor(10, 20, 30), 1);
    QTest::newRow("wide, round caps") << QPen(QBrush(QColor(200, 0, 5)), 3.5, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin);
    QPen dashed(QColor(0, 128, 255), 2, Qt::DashDotLine);
    dashed.setDashOffset(1.5);
    QTest::newRow("dash-dot, offset") << dashed;
    QPen custom(QColor(5, 6, 7), 1);
    // Setting a pattern also turns the style into a custom dash line; the numbers are dash and gap
    // lengths in pen widths.
    custom.setDashPattern({3, 3, 1, 5});
    custom.setCosmetic(true);
    custom.setMiterLimit(4);
    QTest::newRow("custom dashes, cosmetic") << custom;
    QTest::newRow("half transparent") << QPen(QColor(1, 2, 3, 128), 2);
    QTest::newRow("a gradient") << QPen(QBrush(QLinearGradient(0, 0, 10, 10)), 2);
    QTest::newRow("no pen") << QPen(Qt::NoPen);
}

void TestShapes::penSetsAnEqualPen()
{
    QFETCH(QPen, pen);
    QImage image(4, 4, QImage::Format_RGB32);
    // Declared after the image so that it is destroyed first and painting ends while the image
    // still exists.
    QPainter p(&image);
    // Mapper and view are null, so Pen::draw must work from the painter alone.
    Pen(pen).draw(&p, nullptr, nullptr, false, false);
    QCOMPARE(p.pen(), pen);
    // Checked separately because a colour alone cannot describe the gradient row.
    QCOMPARE(p.pen().brush(), pen.brush());
}

void TestShapes::rayDistanceIgnoresBounds_data()
{
    QTest::addColumn<double>("qx");
    QTest::addColumn<double>("qy");
    QTest::addColumn<double>("distance");
    // Segment from (2, 1) to (6, 4): carrier 3x - 4y = 2.
    QTest::newRow("on the segment") << 4.0 << 2.5 << 0.0;
    // The start of the segment is 5 away, so the 0 shows that the carrier counts and not the
    // segment.
    QTest::newRow("on the carrier behind the start") << -2.0 << -2.0 << 0.0;
    QTest::newRow("on the carrier beyond the end") << 10.0 << 7.0 << 0.0;
    // From the carrier equation: |3 * 7 - 4 * (-1.5) - 2| / 5 = 25 / 5 = 5.
    QTest::newRow("beside the middle") << 7.0 << -1.5 << 5.0;
    QTest::newRow("beside, behind the start") << -6.2 << 3.6 << 7.0;
}

void TestShapes::rayDistanceIgnoresBounds()
{
    QFETCH(double, qx);
    QFETCH(double, qy);
    QFETCH(double, distance);
    const Line s(Point(2, 1), Point(6, 4));
    // The segment serves as both origin and direction, so all three shapes share one carrier and
    // must give the same distance.
    const HRay h(s, s);
    const Ray r(s, s);
    // Through the base class, as the hover logic calls it.
    for (const Shape* shape : {static_cast<const Shape*>(&s), static_cast<const Shape*>(&h),
                               static_cast<const Shape*>(&r)}) {
        const double d = shape->distanceTo(Point(qx, qy));
        QVERIFY2(std::fabs(d - distance) <= 1e-12, qPrintable(QString::number(d, 'g', 17)));
    }
}

void TestShapes::centresAndRadii()
{
    Point origin(1, 2);
    origin.z = 5;
    origin.label = QStringLiteral("o");
    const Ray r(origin, Dir(1, 1));
    const Shape& asShape = r;
    // A ray's centre is its origin, with its point fields.
    QCOMPARE(asShape.centre().x, 1.0);
    QCOMPARE(asShape.centre().y, 2.0);
    QCOMPARE(asShape.centre().z, 5.0);
    QCOMPARE(asShape.centre().label, QStringLiteral("o"));
    QCOMPARE(asShape.radius(), 0.0);
    const HRay h(origin, Dir(0, 1));
    QCOMPARE(static_cast<const Shape&>(h).centre().y, 2.0);
    QCOMPARE(static_cast<const Shape&>(h).radius(), 0.0);
    Polygon empty;
    // An empty polygon has no vertices to average; dividing by their count would give NaN.
    QVERIFY(std::isfinite(empty.centre().x));
}

void TestShapes::copiesCarryEveryField()
{
    Line l(Point(1, 2), Point(1, 5));
    l.label = QStringLiteral("copy me");
    l.z = 4;
    // The constructor sets this to true, so a copy that was rebuilt from the two ends would give
    // itself away.
    l.rayValid = false;
    const Line copy = l;
    QCOMPARE(copy.label, l.label);
    QCOMPARE(copy.z, 4.0);
    QCOMPARE(copy.length, 3.0);
    QCOMPARE(copy.uy, 1.0);
    QVERIFY(!copy.rayValid);
    Box b(0, 1, 2, 3);
    Box other;
    other = b;
    QCOMPARE(other.y0, 2.0);
    // Edge 1 starts at (x0, y1) = (0, 3); in the default box it started at y = 1, so assignment
    // must replace the edges along with the bounds.
    QCOMPARE(other.edges[1].y, 3.0);
}

KIRONDEL_MODEL_TEST_MAIN(TestShapes)
#include "tst_shapes.moc"
