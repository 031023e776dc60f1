#include <cmath>
#include <limits>

#include "model/geometry/Intersect.h"
#include "support/TestSupport.h"

// The three kinds of the ray family, in the order from least to most bounded.
enum RayKind { KRay, KHRay, KLine };
Q_DECLARE_METATYPE(RayKind)

// A shape of the ray family as plain numbers: origin, direction vector, length.
struct RaySetup {
    double x = 0, y = 0, dx = 1, dy = 0, length = 1;
};
Q_DECLARE_METATYPE(RaySetup)

namespace {

Line makeLine(const RaySetup& s)
{
    Line l(Point(s.x, s.y), Point(s.x + s.dx, s.y + s.dy));
    l.length = s.length;
    return l;
}

// Calls the overload that the two static kinds select.
bool intersectAs(RayKind ka, const RaySetup& sa, RayKind kb, const RaySetup& sb, Point& out)
{
    const Line la = makeLine(sa);
    const Line lb = makeLine(sb);
    const Ray ra(la, la), rb(lb, lb);
    const HRay ha(la, la), hb(lb, lb);
    switch (ka * 3 + kb) {
    case 0: return intersect(ra, rb, out);
    case 1: return intersect(ra, hb, out);
    case 2: return intersect(ra, lb, out);
    case 3: return intersect(ha, rb, out);
    case 4: return intersect(ha, hb, out);
    case 5: return intersect(ha, lb, out);
    case 6: return intersect(la, rb, out);
    case 7: return intersect(la, hb, out);
    default: return intersect(la, lb, out);
    }
}

// The numbers side by side, for failure messages of exact comparisons.
QByteArray pair(double got, double want)
{
    return QByteArray::number(got, 'g', 17) + " != " + QByteArray::number(want, 'g', 17);
}

const char* kindName(RayKind k)
{
    return k == KRay ? "Ray" : k == KHRay ? "HRay" : "Line";
}

}

class TestIntersect : public KirondelTest {
    Q_OBJECT
private Q_SLOTS:
    void overloads_data();
    void overloads();
    void mixedKindsComputeTheSamePoint_data();
    void mixedKindsComputeTheSamePoint();
    void aheadTest_data();
    void aheadTest();
    void lengthTest();
    void overwritesPreviousOut();
};

void TestIntersect::overloads_data()
{
    QTest::addColumn<RayKind>("ka");
    QTest::addColumn<RaySetup>("a");
    QTest::addColumn<RayKind>("kb");
    QTest::addColumn<RaySetup>("b");
    QTest::addColumn<bool>("result");
    QTest::addColumn<double>("px");
    QTest::addColumn<double>("py");
    QTest::addColumn<bool>("valid");

    const RayKind kinds[3] = {KRay, KHRay, KLine};
    // Each situation is run through all nine overloads; `expect` gives the
    // result per (kind of a, kind of b).
    struct Situation {
        const char* name;
        RaySetup a, b;
        bool expect[3][3];
        double px, py;
        bool valid;
    };
    const Situation situations[] = {
        // Parallel carriers have no crossing, whatever the bounds.
        {"identical directions", {0, 0, 1, 1, 5}, {0, 3, 2, 2, 5},
         {{false, false, false}, {false, false, false}, {false, false, false}}, 0, 0, false},
        {"identical directions, same line", {0, 0, 1, 0, 5}, {2, 0, 1, 0, 5},
         {{false, false, false}, {false, false, false}, {false, false, false}}, 0, 0, false},
        {"opposite directions", {0, 0, 1, 0, 5}, {3, 2, -1, 0, 5},
         {{false, false, false}, {false, false, false}, {false, false, false}}, 0, 0, false},
        {"opposite directions, same line", {0, 0, 0, 1, 5}, {0, 3, 0, -1, 5},
         {{false, false, false}, {false, false, false}, {false, false, false}}, 0, 0, false},
        // The carriers cross at (0, 0), behind both origins.
        {"crossing behind both", {1, 0, 1, 0, 5}, {0, 1, 0, 1, 5},
         {{true, false, false}, {false, false, false}, {false, false, false}}, 0, 0, true},
        // Behind a only: only shapes where a is a full line accept it.
        {"crossing behind a", {1, 0, 1, 0, 5}, {0, -3, 0, 1, 5},
         {{true, true, true}, {false, false, false}, {false, false, false}}, 0, 0, true},
        // Ahead of both and within both lengths.
        {"crossing on both", {-2, 0, 1, 0, 4}, {0, -3, 0, 1, 5},
         {{true, true, true}, {true, true, true}, {true, true, true}}, 0, 0, true},
        // a as a segment ends before the crossing.
        {"crossing past a's end", {-2, 0, 1, 0, 1.5}, {0, -3, 0, 1, 5},
         {{true, true, true}, {true, true, true}, {false, false, false}}, 0, 0, true},
        // b as a segment ends before the crossing.
        {"crossing past b's end", {-2, 0, 1, 0, 4}, {0, -3, 0, 1, 2.5},
         {{true, true, false}, {true, true, false}, {true, true, false}}, 0, 0, true},
        // Exactly at a distance of length from both segment origins.
        {"crossing exactly at length", {-2, 0, 1, 0, 2}, {0, -3, 0, 1, 3},
         {{true, true, true}, {true, true, true}, {true, true, true}}, 0, 0, true},
        // Exactly at a's origin: a pointing +x has it ahead.
        {"crossing at origin, ux > 0", {0, 0, 1, 0, 4}, {0, -3, 0, 1, 5},
         {{true, true, true}, {true, true, true}, {true, true, true}}, 0, 0, true},
        // Pointing straight up counts as ux >= 0.
        {"crossing at origin, ux = 0", {0, 0, 0, 1, 4}, {-3, 0, 1, 0, 5},
         {{true, true, true}, {true, true, true}, {true, true, true}}, 0, 0, true},
        // Pointing -x, the crossing at its own origin is not ahead.
        {"crossing at origin, ux < 0", {0, 0, -1, 0, 4}, {0, -3, 0, 1, 5},
         {{true, true, true}, {false, false, false}, {false, false, false}}, 0, 0, true},
        {"crossing at b's origin, ux < 0", {0, -3, 0, 1, 5}, {0, 0, -1, 1, 4},
         {{true, false, false}, {true, false, false}, {true, false, false}}, 0, 0, true},
    };
    for (const Situation& s : situations)
        for (RayKind ka : kinds)
            for (RayKind kb : kinds)
                QTest::addRow("%s: %s-%s", s.name, kindName(ka), kindName(kb))
                    << ka << s.a << kb << s.b << s.expect[ka][kb] << s.px << s.py << s.valid;
}

void TestIntersect::overloads()
{
    QFETCH(RayKind, ka);
    QFETCH(RaySetup, a);
    QFETCH(RayKind, kb);
    QFETCH(RaySetup, b);
    QFETCH(bool, result);
    QFETCH(double, px);
    QFETCH(double, py);
    QFETCH(bool, valid);

    // out is overwritten in every case, also when the result is false.
    Point out(7, 7);
    out.z = 3;
    out.label = QStringLiteral("old");
    QCOMPARE(intersectAs(ka, a, kb, b, out), result);
    // Exact: every crossing of the table lies on representable numbers.
    QVERIFY2(out.x == px, pair(out.x, px).constData());
    QVERIFY2(out.y == py, pair(out.y, py).constData());
    QCOMPARE(out.valid, valid);
    QCOMPARE(out.z, 0.0);
    QCOMPARE(out.kind, 2);
    QVERIFY(out.label.isEmpty());
}

void TestIntersect::mixedKindsComputeTheSamePoint_data()
{
    QTest::addColumn<RayKind>("ka");
    QTest::addColumn<RayKind>("kb");
    QTest::newRow("Ray, HRay") << KRay << KHRay;
    QTest::newRow("Ray, Line") << KRay << KLine;
    QTest::newRow("HRay, Line") << KHRay << KLine;
}

// The crossing is always computed along the less bounded shape, so swapping
// the arguments of two different kinds gives the very same double values.
void TestIntersect::mixedKindsComputeTheSamePoint()
{
    QFETCH(RayKind, ka);
    QFETCH(RayKind, kb);
    const RaySetup a{0.1, 0.7, 3, 7, 100};
    const RaySetup b{-1.3, 0.2, 5, 1.1, 100};
    Point ab, ba, reference;
    intersectAs(ka, a, kb, b, ab);
    intersectAs(kb, b, ka, a, ba);
    intersectAs(KRay, a, KRay, b, reference);
    QVERIFY2(ab.x == ba.x, pair(ab.x, ba.x).constData());
    QVERIFY2(ab.y == ba.y, pair(ab.y, ba.y).constData());
    QVERIFY(ab.valid);
    // Same numbers as the plain full-line crossing with a first.
    QVERIFY2(ab.x == reference.x, pair(ab.x, reference.x).constData());
    QVERIFY2(ab.y == reference.y, pair(ab.y, reference.y).constData());
}

void TestIntersect::aheadTest_data()
{
    QTest::addColumn<double>("dx");
    QTest::addColumn<double>("dy");
    QTest::addColumn<double>("px");
    QTest::addColumn<double>("py");
    QTest::addColumn<bool>("ahead");
    QTest::newRow("in front") << 1.0 << 1.0 << 3.0 << 2.0 << true;
    QTest::newRow("behind") << 1.0 << 1.0 << -3.0 << -2.0 << false;
    QTest::newRow("square to the direction") << 1.0 << 0.0 << 0.0 << 5.0 << true;
    QTest::newRow("on the origin, +x") << 1.0 << 0.0 << 0.0 << 0.0 << true;
    QTest::newRow("on the origin, up") << 0.0 << 1.0 << 0.0 << 0.0 << true;
    QTest::newRow("on the origin, -x") << -1.0 << 0.0 << 0.0 << 0.0 << false;
    QTest::newRow("on the origin, down-left") << -1.0 << -1.0 << 0.0 << 0.0 << false;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("not a number") << -1.0 << 0.0 << nan << 0.0 << true;
    QTest::newRow("infinitely far behind") << 1.0 << 0.0 << -inf << 0.0 << true;
}

void TestIntersect::aheadTest()
{
    QFETCH(double, dx);
    QFETCH(double, dy);
    QFETCH(double, px);
    QFETCH(double, py);
    QFETCH(bool, ahead);
    const HRay h(Point(0, 0), Dir(dx, dy));
    QCOMPARE(isAhead(h, Point(px, py)), ahead);
}

void TestIntersect::lengthTest()
{
    const Line s(Point(1, 1), Point(4, 5)); // length 5
    QCOMPARE(s.length, 5.0);
    QVERIFY(isWithinLength(s, Point(4, 5)));
    QVERIFY(isWithinLength(s, Point(-2, -3))); // distance only, not direction
    // One unit in the last place beyond the end is outside.
    QVERIFY(!isWithinLength(s, Point(4, std::nextafter(5.0, 6.0))));
    QVERIFY(isWithinLength(s, Point(std::nan(""), 0)));
}

// A previous valid result never survives a failed intersection.
void TestIntersect::overwritesPreviousOut()
{
    const HRay a(Point(0, 0), Dir(1, 0));
    const HRay b(Point(0, -1), Dir(0, 1));
    const HRay parallel(Point(0, 3), Dir(1, 0));
    Point out;
    QVERIFY(intersect(a, b, out));
    QVERIFY(out.valid);
    QVERIFY(!intersect(a, parallel, out));
    QVERIFY(!out.valid);
    QCOMPARE(out.x, 0.0);
    QCOMPARE(out.y, 0.0);
}

KIRONDEL_MODEL_TEST_MAIN(TestIntersect)
#include "tst_intersect.moc"
