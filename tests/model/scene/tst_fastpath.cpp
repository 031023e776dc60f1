#include <QRandomGenerator>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "model/geometry/Points.h"
#include "model/optics/CrystalOptics.h"
#include "model/geometry/BraggLaw.h"
#include "model/scene/CrossPointTracer.h"
#include "model/scene/CrossPoints.h"
#include "support/TestSupport.h"

#include "PlacedCrystals.h"

namespace {

constexpr double kRefD = PlacedCrystals::kD;

// The same number: the same bits, or both not a number.
bool identical(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
}

QByteArray pair(double got, double want)
{
    return QByteArray::number(got, 'g', 17) + " against " + QByteArray::number(want, 'g', 17);
}

// The crystals of a layout of the type and the list the tracer reads them
// through.
struct Scene : PlacedCrystals {
    explicit Scene(int type, int count = 7) : PlacedCrystals(count, type) {}
};

enum Edit { X, Y, Deg, Energy, Length };

// An edit of one field of a crystal row, as the row applies it to the model.
void edit(CrystalOptics& c, Edit field, double value)
{
    switch (field) {
    case X: c.setCentre(value, c.centreY()); break;
    case Y: c.setCentre(c.centreX(), value); break;
    case Deg: c.setAngle(value); break;
    case Energy: c.setAngle(braggAngle(value, kRefD)); break;
    case Length: c.setLength(value); break;
    }
    c.updateRays();
}

// The plain sum in pair order, as a full trace adds the crossings up.
double plainSum(const std::vector<double>& v)
{
    double s = 0;
    for (const double x : v)
        s += x;
    return s;
}

// A sum that replaces terms one by one stays within the rounding of a fresh
// sum of the same terms: (terms) epsilons of their total magnitude.
void verifySumWithinRounding(double got, const std::vector<double>& terms, const char* axis)
{
    const double fresh = plainSum(terms);
    if (!std::isfinite(fresh)) {
        // Not finite: the sum says what a plain sum says (inf or nan).
        QVERIFY2(identical(got, fresh), pair(got, fresh).prepend(axis));
        return;
    }
    double magnitude = 0;
    for (const double x : terms)
        magnitude += std::fabs(x);
    const double bound = static_cast<double>(terms.size()) * std::numeric_limits<double>::epsilon() * magnitude;
    QVERIFY2(std::fabs(got - fresh) <= bound, pair(got, fresh).prepend(axis));
}

// What the tracer holds after its last trace against a full trace from
// nothing: every crossing and centre to the last bit, the sums to rounding.
void verifyAgainstFullTrace(const QList<CrystalOptics*>& list, const CrossPoints& cross, const Points& centres)
{
    CrossPointTracer fresh;
    CrossPoints full;
    Points fullCentres;
    fresh.traceAll(list, full, fullCentres);
    const qsizetype n = list.size();
    QCOMPARE(cross.size(), n > 1 ? n * (n - 1) / 2 : 0);
    QCOMPARE(full.size(), cross.size());
    for (qsizetype i = 0; i < n; ++i) {
        for (qsizetype j = i + 1; j < n; ++j) {
            const qsizetype k = CrossPoints::pairIndex(i, j, n);
            // The crossing of the two reflected central beams, as the
            // geometry's intersection gives it (also behind the crystals).
            const Point want = CrossPointTracer::crossing(*list[i], *list[j]);
            const Point got = cross.at(k);
            const QByteArray where = QByteArray::number(i) + "-" + QByteArray::number(j) + ": ";
            QVERIFY2(identical(got.x, want.x) && identical(got.y, want.y), where + pair(got.x, want.x));
            QVERIFY2(identical(full.at(k).x, want.x) && identical(full.at(k).y, want.y), where);
        }
    }
    // The full trace adds up in pair order.
    QVERIFY(identical(full.sum.x, plainSum(full.x)));
    QVERIFY(identical(full.sum.y, plainSum(full.y)));
    CHECKED(verifySumWithinRounding(cross.sum.x, cross.x, "x: "));
    CHECKED(verifySumWithinRounding(cross.sum.y, cross.y, "y: "));

    // The centres of the crystals' surfaces and their plain sum.
    QCOMPARE(centres.points.size(), n);
    QCOMPARE(fullCentres.points.size(), n);
    double sx = 0, sy = 0;
    for (qsizetype i = 0; i < n; ++i) {
        QVERIFY(identical(centres.points[i].x, list[i]->centreX()));
        QVERIFY(identical(centres.points[i].y, list[i]->centreY()));
        QVERIFY(centres.points[i].valid);
        sx += list[i]->centreX();
        sy += list[i]->centreY();
    }
    for (const Points* p : {&centres, static_cast<const Points*>(&fullCentres)}) {
        QVERIFY2(identical(p->sum.x, sx), pair(p->sum.x, sx));
        QVERIFY2(identical(p->sum.y, sy), pair(p->sum.y, sy));
    }
}

}

Q_DECLARE_METATYPE(Edit)

// An edit of one crystal retraces only that crystal's n - 1 crossings. Over a
// long run of edits the cross points must stay what a full trace gives: the
// same crossings to the last bit, and sums within the rounding of a fresh sum.
class TestFastPath : public KirondelTest {
    Q_OBJECT
private Q_SLOTS:
    void randomEditsMatchAFullRetrace_data();
    void randomEditsMatchAFullRetrace();
    void parallelBeamsCrossAtTheOrigin();
    void nonFiniteEdits_data();
    void nonFiniteEdits();
    void aFarCrossingLeavesNoRoundingBehind();
    void aStaleTraceIsRedone_data();
    void aStaleTraceIsRedone();
    void fewerThanTwoCrystals_data();
    void fewerThanTwoCrystals();
    void pairsAreNumberedInOrder();
};

void TestFastPath::randomEditsMatchAFullRetrace_data()
{
    QTest::addColumn<int>("type");
    for (int t = 1; t <= 7; ++t)
        QTest::addRow("type %d", t) << t;
}

void TestFastPath::randomEditsMatchAFullRetrace()
{
    QFETCH(int, type);
    Scene scene(type);
    CrossPointTracer tracer;
    CrossPoints cross;
    Points centres;
    tracer.traceAll(scene.list, cross, centres);
    CHECKED(verifyAgainstFullTrace(scene.list, cross, centres));

    QRandomGenerator random(static_cast<quint32>(type) * 7919u);
    for (int step = 0; step < 200; ++step) {
        const int k = static_cast<int>(random.bounded(static_cast<int>(scene.crystals.size())));
        CrystalOptics& c = scene.crystals[static_cast<size_t>(k)];
        Edit field = static_cast<Edit>(random.bounded(5));
        double value = 0;
        switch (step % 10) {
        case 7: value = 0; break; // a flat crystal: beams along +x
        case 8: value = 1000; break; // an unreachable energy or a far move
        case 9:                      // another crystal's angle: parallel beams
            field = Deg;
            value = scene.crystals[static_cast<size_t>(random.bounded(static_cast<int>(scene.crystals.size())))]
                        .surface.angleDeg;
            break;
        default:
            value = field == Energy ? 4000 + random.generateDouble() * 8000 : random.generateDouble() * 40 - 10;
            break;
        }
        edit(c, field, value);
        tracer.traceOne(k, scene.list, cross, centres);
        CHECKED(verifyAgainstFullTrace(scene.list, cross, centres));
    }
    // Every edit took the short way, also the far and the parallel ones.
    QCOMPARE(tracer.fullTraces(), qint64(1));
}

void TestFastPath::parallelBeamsCrossAtTheOrigin()
{
    // Reflected beams of exactly the same direction have no crossing; the
    // pair contributes (0, 0), which pulls the mean towards the origin.
    Scene scene(3, 3);
    CrossPointTracer tracer;
    CrossPoints cross;
    Points centres;
    tracer.traceAll(scene.list, cross, centres);
    edit(scene.crystals[1], Deg, scene.crystals[0].surface.angleDeg);
    tracer.traceOne(1, scene.list, cross, centres);
    CHECKED(verifyAgainstFullTrace(scene.list, cross, centres));
    QCOMPARE_EQ(cross.at(0).x, 0.0);
    QCOMPARE_EQ(cross.at(0).y, 0.0);
    QVERIFY(!CrossPointTracer::crossing(scene.crystals[0], scene.crystals[1]).valid);
    // The other two pairs do cross.
    QVERIFY(cross.at(1).x != 0);
    QVERIFY(cross.at(2).x != 0);
    QCOMPARE_EQ(cross.centre().x, cross.sum.x / 3);
}

void TestFastPath::nonFiniteEdits_data()
{
    QTest::addColumn<int>("crystal");
    QTest::addColumn<Edit>("field");
    QTest::addColumn<double>("value");
    QTest::newRow("X inf") << 2 << X << qInf();
    QTest::newRow("Y -inf") << 2 << Y << -qInf();
    QTest::newRow("X nan") << 2 << X << qQNaN();
    QTest::newRow("angle nan") << 2 << Deg << qQNaN();
    QTest::newRow("huge length") << 2 << Length << 1e308;
    QTest::newRow("nearly parallel") << 2 << Deg << 14.308084449070329 + 1e-13;
    // The last crystal's crossings, all computed along the other beams,
    // overflow to infinity of one sign: the sum is infinite, not undefined.
    QTest::newRow("X 1e308, the last crystal") << 6 << X << 1e308;
    // Crossings so far out that the rest are lost in their rounding; when they
    // go, that rounding must go too.
    QTest::newRow("X 1e200") << 2 << X << 1e200;
}

void TestFastPath::nonFiniteEdits()
{
    QFETCH(int, crystal);
    QFETCH(Edit, field);
    QFETCH(double, value);
    Scene scene(6); // seven crystals
    CrossPointTracer tracer;
    CrossPoints cross;
    Points centres;
    tracer.traceAll(scene.list, cross, centres);
    // One ordinary edit first, so that the running sums are in use.
    edit(scene.crystals[1], Y, 0.75);
    tracer.traceOne(1, scene.list, cross, centres);
    CHECKED(verifyAgainstFullTrace(scene.list, cross, centres));

    const size_t k = static_cast<size_t>(crystal);
    edit(scene.crystals[k], field, value);
    tracer.traceOne(crystal, scene.list, cross, centres);
    CHECKED(verifyAgainstFullTrace(scene.list, cross, centres));
    // Further edits of another crystal while it stays so.
    const int other = crystal == 6 ? 3 : 5;
    edit(scene.crystals[static_cast<size_t>(other)], Y, 3.25);
    tracer.traceOne(other, scene.list, cross, centres);
    CHECKED(verifyAgainstFullTrace(scene.list, cross, centres));

    // Edited back to finite numbers, the sums are finite and exact again:
    // a term that was infinite has not stayed in them.
    scene.crystals[k] = CrystalOptics(13.9, 2, 1, 4);
    tracer.traceOne(crystal, scene.list, cross, centres);
    CHECKED(verifyAgainstFullTrace(scene.list, cross, centres));
    QVERIFY(std::isfinite(cross.sum.x));
    QVERIFY(std::isfinite(cross.sum.y));
    edit(scene.crystals[0], X, 1.5);
    tracer.traceOne(0, scene.list, cross, centres);
    CHECKED(verifyAgainstFullTrace(scene.list, cross, centres));
}

void TestFastPath::aFarCrossingLeavesNoRoundingBehind()
{
    // Two nearly parallel beams cross very far away; when the edit is undone
    // that huge term leaves the sum, and the rounding it caused must go with it.
    Scene scene(3, 12);
    CrossPointTracer tracer;
    CrossPoints cross;
    Points centres;
    tracer.traceAll(scene.list, cross, centres);
    const double original = scene.crystals[5].surface.angleDeg;
    for (int round = 0; round < 20; ++round) {
        edit(scene.crystals[5], Deg, scene.crystals[4].surface.angleDeg * (1 + 1e-12 * (round + 1)));
        tracer.traceOne(5, scene.list, cross, centres);
        CHECKED(verifyAgainstFullTrace(scene.list, cross, centres));
        edit(scene.crystals[5], Deg, original);
        tracer.traceOne(5, scene.list, cross, centres);
        CHECKED(verifyAgainstFullTrace(scene.list, cross, centres));
        edit(scene.crystals[8], Y, 8 + 0.001 * round);
        tracer.traceOne(8, scene.list, cross, centres);
        CHECKED(verifyAgainstFullTrace(scene.list, cross, centres));
    }
}

void TestFastPath::aStaleTraceIsRedone_data()
{
    QTest::addColumn<QString>("why");
    QTest::newRow("forgotten") << "invalidate";
    QTest::newRow("another list") << "list";
    QTest::newRow("index before the list") << "-1";
    QTest::newRow("index past the list") << "n";
}

void TestFastPath::aStaleTraceIsRedone()
{
    QFETCH(QString, why);
    Scene scene(5);
    CrossPointTracer tracer;
    CrossPoints cross;
    Points centres;
    tracer.traceAll(scene.list, cross, centres);
    // Two crystals change: a trace of one of them alone would not do.
    edit(scene.crystals[1], Deg, 12);
    edit(scene.crystals[3], X, 7);
    QList<CrystalOptics*> list = scene.list;
    int k = 1;
    if (why == QLatin1String("invalidate"))
        tracer.invalidate();
    else if (why == QLatin1String("list"))
        std::reverse(list.begin(), list.end()); // as many crystals, in another order
    else if (why == QLatin1String("-1"))
        k = -1;
    else
        k = static_cast<int>(list.size());
    tracer.traceOne(k, list, cross, centres);
    CHECKED(verifyAgainstFullTrace(list, cross, centres));
    QCOMPARE(tracer.fullTraces(), qint64(2));
}

void TestFastPath::fewerThanTwoCrystals_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("none") << 0;
    QTest::newRow("one") << 1;
}

void TestFastPath::fewerThanTwoCrystals()
{
    QFETCH(int, count);
    Scene scene(6, count);
    QCOMPARE(scene.list.size(), count);
    CrossPointTracer tracer;
    CrossPoints cross;
    Points centres;
    // Whatever the lists held before is replaced.
    cross.x = {5};
    cross.y = {5};
    for (int i = 0; i < count; ++i)
        centres.add(Point(9, 9));
    tracer.traceAll(scene.list, cross, centres);
    QVERIFY(cross.isEmpty());
    QCOMPARE_EQ(cross.sum.x, 0.0);
    QCOMPARE_EQ(cross.centre().y, 0.0);
    if (count == 1) {
        edit(scene.crystals[0], X, 3);
        tracer.traceOne(0, scene.list, cross, centres);
        QVERIFY(cross.isEmpty());
        QCOMPARE_EQ(centres.points[0].x, 3.0);
    }
    CHECKED(verifyAgainstFullTrace(scene.list, cross, centres));
}

void TestFastPath::pairsAreNumberedInOrder()
{
    const qsizetype n = 6;
    qsizetype expected = 0;
    for (qsizetype i = 0; i < n; ++i) {
        for (qsizetype j = i + 1; j < n; ++j)
            QCOMPARE(CrossPoints::pairIndex(i, j, n), expected++);
    }
    QCOMPARE(expected, n * (n - 1) / 2);
}

KIRONDEL_MODEL_TEST_MAIN(TestFastPath)
#include "tst_fastpath.moc"
