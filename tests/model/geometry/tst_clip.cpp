#include <QList>
#include <cmath>
#include <limits>

#include "model/geometry/Polygon.h"
#include "support/TestSupport.h"

// Expected clip result: one (x, y, z) per point.
struct Hit {
    double x, y, z;
};
using Hits = QList<Hit>;
Q_DECLARE_METATYPE(Hits)

namespace {

// The box (0, 0)-(10, 10) of every case.
const Box& box()
{
    static const Box b(0, 10, 0, 10);
    return b;
}

QString describe(const QList<Point>& pts)
{
    QStringList parts;
    for (const Point& p : pts)
        parts << QStringLiteral("(%1, %2 | z %3)").arg(p.x, 0, 'g', 17).arg(p.y, 0, 'g', 17).arg(p.z, 0, 'g', 17);
    return parts.join(QStringLiteral(" "));
}

// Exact comparison of the coordinates; z is exact unless zTolerance is given
// (distances along a diagonal are products of rounded square roots).
bool sameHits(const QList<Point>& got, const Hits& want, double zTolerance = 0)
{
    if (got.size() != want.size())
        return false;
    for (qsizetype i = 0; i < got.size(); ++i) {
        if (got[i].x != want[i].x || got[i].y != want[i].y)
            return false;
        if (zTolerance == 0 ? got[i].z != want[i].z : !(std::fabs(got[i].z - want[i].z) <= zTolerance))
            return false;
    }
    return true;
}

}

class TestClip : public KirondelTest {
    Q_OBJECT
private Q_SLOTS:
    void fullLine_data();
    void fullLine();
    void halfLine_data();
    void halfLine();
    void segment_data();
    void segment();
    void missLeavesOutUnchanged();
    void appendsAfterExistingPoints();
    void insideOriginKeepsItsOwnFields();
    void fullLineThroughTriangle();
    void boxCutsAsAnyPolygonDoes();
    void boxLeavesOddRaysToThePolygon();
};

void TestClip::fullLine_data()
{
    QTest::addColumn<double>("ox");
    QTest::addColumn<double>("oy");
    QTest::addColumn<double>("dx");
    QTest::addColumn<double>("dy");
    QTest::addColumn<Hits>("expected");

    QTest::newRow("horizontal through the middle") << -5.0 << 5.0 << 1.0 << 0.0 << Hits{{0, 5, 5}, {10, 5, 15}};
    QTest::newRow("origin inside") << 5.0 << 5.0 << 1.0 << 0.0 << Hits{{0, 5, -5}, {10, 5, 5}};
    QTest::newRow("origin beyond the box") << 15.0 << 5.0 << 1.0 << 0.0 << Hits{{0, 5, -15}, {10, 5, -5}};
    QTest::newRow("pointing -x") << 15.0 << 5.0 << -1.0 << 0.0 << Hits{{10, 5, 5}, {0, 5, 15}};
    // The corner (0, 0) is reported by two edges and listed once.
    QTest::newRow("through a corner") << -3.0 << -4.0 << 3.0 << 4.0 << Hits{{0, 0, 5}, {7.5, 10, 17.5}};
    QTest::newRow("through a corner, backwards") << 10.5 << 14.0 << -3.0 << -4.0 << Hits{{7.5, 10, 5}, {0, 0, 17.5}};
    const double r2 = std::sqrt(2.0);
    QTest::newRow("diagonal") << -5.0 << -5.0 << 1.0 << 1.0 << Hits{{0, 0, 5 * r2}, {10, 10, 15 * r2}};
    // Lines along an edge: the edge of the opposite direction has no
    // crossing, the two edges across give the corners.
    QTest::newRow("along the bottom edge, +x") << -5.0 << 0.0 << 1.0 << 0.0 << Hits{{0, 0, 5}, {10, 0, 15}};
    QTest::newRow("along the bottom edge, -x") << 15.0 << 0.0 << -1.0 << 0.0 << Hits{{10, 0, 5}, {0, 0, 15}};
    QTest::newRow("along the top edge, -x") << 20.0 << 10.0 << -1.0 << 0.0 << Hits{{10, 10, 10}, {0, 10, 20}};
    QTest::newRow("along the left edge, +y") << 0.0 << -5.0 << 0.0 << 1.0 << Hits{{0, 0, 5}, {0, 10, 15}};
    // Along the right edge the lower corner is lost: the bottom edge starts
    // there pointing -x, so the corner is not ahead of it, and the right edge
    // itself is parallel. Column x1 lies just off the canvas, so nothing
    // visible is missing.
    QTest::newRow("along the right edge, -y") << 10.0 << 20.0 << 0.0 << -1.0 << Hits{{10, 10, 10}};
    QTest::newRow("along the right edge, +y") << 10.0 << -5.0 << 0.0 << 1.0 << Hits{{10, 10, 15}};
    // Two edges report the corner; it is listed once.
    QTest::newRow("touching a corner only") << -5.0 << 5.0 << 1.0 << -1.0 << Hits{{0, 0, 5 * r2}};
}

void TestClip::fullLine()
{
    QFETCH(double, ox);
    QFETCH(double, oy);
    QFETCH(double, dx);
    QFETCH(double, dy);
    QFETCH(Hits, expected);
    const Ray r(Point(ox, oy), Dir(dx, dy));
    QList<Point> out;
    QCOMPARE(box().clip(r, out), !expected.isEmpty());
    // Along the 45-degree diagonals the distances are inexact; the
    // coordinates are exact in every case.
    const bool diagonal = std::fabs(dx) == std::fabs(dy);
    QVERIFY2(sameHits(out, expected, diagonal ? 1e-12 : 0), qPrintable(describe(out)));
    for (qsizetype i = 1; i < out.size(); ++i)
        QVERIFY(out[i].z > out[i - 1].z);
}

void TestClip::halfLine_data()
{
    QTest::addColumn<double>("ox");
    QTest::addColumn<double>("oy");
    QTest::addColumn<double>("dx");
    QTest::addColumn<double>("dy");
    QTest::addColumn<Hits>("expected");

    // The origin itself keeps its own z (0 here).
    QTest::newRow("origin inside") << 5.0 << 5.0 << 1.0 << 0.0 << Hits{{5, 5, 0}, {10, 5, 5}};
    QTest::newRow("origin inside, -x") << 5.0 << 5.0 << -1.0 << 0.0 << Hits{{5, 5, 0}, {0, 5, 5}};
    QTest::newRow("origin outside, looking in") << -5.0 << 5.0 << 1.0 << 0.0 << Hits{{0, 5, 5}, {10, 5, 15}};
    QTest::newRow("box behind the origin") << 15.0 << 5.0 << 1.0 << 0.0 << Hits{};
    QTest::newRow("looking away from below") << 5.0 << -5.0 << 0.0 << -1.0 << Hits{};
    // An origin on the boundary is a hit at distance 0, listed once.
    QTest::newRow("origin on the left edge") << 0.0 << 5.0 << 1.0 << 0.0 << Hits{{0, 5, 0}, {10, 5, 10}};
    QTest::newRow("origin on the right edge, looking out") << 10.0 << 5.0 << 1.0 << 0.0 << Hits{{10, 5, 0}};
    QTest::newRow("along the bottom edge from inside it") << 5.0 << 0.0 << 1.0 << 0.0 << Hits{{5, 0, 0}, {10, 0, 5}};
    QTest::newRow("along the bottom edge from outside") << -5.0 << 0.0 << 1.0 << 0.0 << Hits{{0, 0, 5}, {10, 0, 15}};
    QTest::newRow("along the left edge, down from inside it")
        << 0.0 << 5.0 << 0.0 << -1.0 << Hits{{0, 5, 0}, {0, 0, 5}};
}

void TestClip::halfLine()
{
    QFETCH(double, ox);
    QFETCH(double, oy);
    QFETCH(double, dx);
    QFETCH(double, dy);
    QFETCH(Hits, expected);
    const HRay h(Point(ox, oy), Dir(dx, dy));
    QList<Point> out;
    QCOMPARE(box().clip(h, out), !expected.isEmpty());
    QVERIFY2(sameHits(out, expected), qPrintable(describe(out)));
}

void TestClip::segment_data()
{
    QTest::addColumn<double>("ax");
    QTest::addColumn<double>("ay");
    QTest::addColumn<double>("bx");
    QTest::addColumn<double>("by");
    QTest::addColumn<Hits>("expected");

    // With the end inside, the end comes first: the visible part runs back
    // towards the origin.
    QTest::newRow("wholly inside") << 2.0 << 5.0 << 8.0 << 5.0 << Hits{{8, 5, 0}, {2, 5, 0}};
    QTest::newRow("entering") << -5.0 << 5.0 << 5.0 << 5.0 << Hits{{5, 5, 0}, {0, 5, 5}};
    QTest::newRow("leaving") << 5.0 << 5.0 << 15.0 << 5.0 << Hits{{5, 5, 0}, {10, 5, 5}};
    QTest::newRow("across") << -5.0 << 5.0 << 15.0 << 5.0 << Hits{{0, 5, 5}, {10, 5, 15}};
    QTest::newRow("stopping short") << -5.0 << 5.0 << -1.0 << 5.0 << Hits{};
    QTest::newRow("ending exactly on the edge") << -5.0 << 5.0 << 0.0 << 5.0 << Hits{{0, 5, 5}};
    QTest::newRow("along the top edge") << -5.0 << 10.0 << 5.0 << 10.0 << Hits{{5, 10, 0}, {0, 10, 5}};
}

void TestClip::segment()
{
    QFETCH(double, ax);
    QFETCH(double, ay);
    QFETCH(double, bx);
    QFETCH(double, by);
    QFETCH(Hits, expected);
    const Line s(Point(ax, ay), Point(bx, by));
    QList<Point> out;
    QCOMPARE(box().clip(s, out), !expected.isEmpty());
    QVERIFY2(sameHits(out, expected), qPrintable(describe(out)));
}

void TestClip::missLeavesOutUnchanged()
{
    const Ray above(Point(-5, 20), Dir(1, 0));
    const HRay away(Point(-5, 5), Dir(-1, 0));
    const Line shortOne(Point(11, 11), Point(20, 20));
    Point sentinel(42, 43);
    sentinel.z = 44;
    QList<Point> out{sentinel};
    QList<Point> empty;
    QVERIFY(!box().clip(above, empty));
    QVERIFY(!box().clip(away, empty));
    QVERIFY(!box().clip(shortOne, empty));
    QVERIFY(empty.isEmpty());
    // clip reports what out holds afterwards, and leaves earlier entries alone.
    QVERIFY(box().clip(above, out));
    QCOMPARE(out.size(), 1);
    QCOMPARE(out[0].x, 42.0);
    QCOMPARE(out[0].z, 44.0);
}

void TestClip::appendsAfterExistingPoints()
{
    QList<Point> out{Point(-1, -1)};
    QVERIFY(box().clip(HRay(Point(5, 5), Dir(0, 1)), out));
    QCOMPARE(out.size(), 3);
    QCOMPARE(out[0].x, -1.0);
    QCOMPARE(out[1].y, 5.0);
    QCOMPARE(out[2].y, 10.0);
}

void TestClip::insideOriginKeepsItsOwnFields()
{
    Point origin(5, 5);
    origin.z = 42;
    origin.label = QStringLiteral("start");
    QList<Point> out;
    QVERIFY(box().clip(HRay(origin, Dir(0, -1)), out));
    QCOMPARE(out.size(), 2);
    QCOMPARE(out[0].z, 42.0);
    QCOMPARE(out[0].label, QStringLiteral("start"));
    QVERIFY(out[0].valid);
    QCOMPARE(out[1].x, 5.0);
    QCOMPARE(out[1].y, 0.0);
}

// Clipping works on any polygon's edges, not only on a box.
void TestClip::fullLineThroughTriangle()
{
    Polygon tri;
    tri.addVertex(Point(0, 0));
    tri.addVertex(Point(8, 0));
    tri.addVertex(Point(0, 8));
    QList<Point> out;
    QVERIFY(tri.clip(Ray(Point(-2, 2), Dir(1, 0)), out));
    QVERIFY2(sameHits(out, Hits{{0, 2, 2}, {6, 2, 8}}), qPrintable(describe(out)));
}

// A box cuts rays and half-lines against its bounds directly: the same
// points as the same rectangle cut edge by edge, the origin exactly.
void TestClip::boxCutsAsAnyPolygonDoes()
{
    const Box& b = box();
    Polygon same;
    for (const Point& v : b.vertices)
        same.addVertex(v);
    quint32 seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return double(seed >> 8) / double(1u << 24);
    };
    int cut = 0;
    for (int k = 0; k < 2000; ++k) {
        const Point origin(-20 + 50 * next(), -20 + 50 * next());
        const double a = 2 * M_PI * next();
        const Dir d(std::cos(a), std::sin(a));
        for (const bool half : {false, true}) {
            Polygon::Clipped fast, slow;
            const bool fastHit = half ? b.clip(HRay(origin, d), fast) : b.clip(Ray(origin, d), fast);
            const bool slowHit = half ? same.clip(HRay(origin, d), slow) : same.clip(Ray(origin, d), slow);
            const QString what = QStringLiteral("%1 from (%2, %3) at %4 rad")
                                     .arg(half ? "half-line" : "line")
                                     .arg(origin.x, 0, 'g', 17)
                                     .arg(origin.y, 0, 'g', 17)
                                     .arg(a, 0, 'g', 17);
            QVERIFY2(fastHit == slowHit && fast.size() == slow.size(), qPrintable(what));
            for (qsizetype i = 0; i < fast.size(); ++i) {
                QVERIFY2(std::fabs(fast[i].x - slow[i].x) < 1e-12 && std::fabs(fast[i].y - slow[i].y) < 1e-12
                             && std::fabs(fast[i].z - slow[i].z) < 1e-12,
                         qPrintable(what));
            }
            // An origin inside starts the half-line's part as it is.
            if (half && fastHit && origin.x > 0 && origin.x < 10 && origin.y > 0 && origin.y < 10)
                QVERIFY2(fast[0].x == origin.x && fast[0].y == origin.y, qPrintable(what));
            cut += fastHit ? 1 : 0;
        }
    }
    // Both the lines that miss and those that cut the box were met.
    QVERIFY2(cut > 400 && cut < 3600, qPrintable(QString::number(cut)));
}

// Rays the bounds cannot cut plainly (no direction, not finite) go the
// polygon's way, with its answers.
void TestClip::boxLeavesOddRaysToThePolygon()
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Polygon same;
    for (const Point& v : box().vertices)
        same.addVertex(v);
    const auto text = [](const Polygon::Clipped& pts) {
        QStringList parts;
        for (const Point& p : pts)
            parts << QStringLiteral("(%1, %2)").arg(p.x, 0, 'g', 17).arg(p.y, 0, 'g', 17);
        return parts.join(QLatin1Char(' '));
    };
    Ray still(Point(5, 5), Dir(1, 0));
    still.ux = still.uy = 0;
    for (const Ray& r :
         {Ray(Point(5, 5), Dir(nan, 1)), Ray(Point(inf, 5), Dir(1, 0)), Ray(Point(5, nan), Dir(0, 1)), still}) {
        for (const bool half : {false, true}) {
            Polygon::Clipped fast, slow;
            const bool fastHit = half ? box().clip(HRay(r, r), fast) : box().clip(r, fast);
            const bool slowHit = half ? same.clip(HRay(r, r), slow) : same.clip(r, slow);
            QCOMPARE(fastHit, slowHit);
            QCOMPARE(text(fast), text(slow));
        }
    }
}

KIRONDEL_MODEL_TEST_MAIN(TestClip)
#include "tst_clip.moc"
