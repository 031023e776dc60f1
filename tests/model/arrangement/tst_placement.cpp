#include <climits>
#include <cmath>
#include <vector>

#include "model/arrangement/Arrangement.h"
#include "model/geometry/Intersect.h"
#include "model/optics/Units.h"
#include "support/TestSupport.h"

#include "LayoutFigures.h"

namespace {

// The parameters as the panel reads its texts: numbers leniently, the count
// as a base-10 integer that is 0 when it does not read.
ArrangementParams paramsOf(int type, const QString& e0, const QString& de, const QString& num, const QString& dx,
                           const QString& dy, const QString& length)
{
    ArrangementParams p;
    p.type = type;
    p.startEnergy = e0.toDouble();
    p.deltaEnergy = de.toDouble();
    bool ok = false;
    p.count = num.toInt(&ok, 10);
    if (!ok)
        p.count = 0;
    p.deltaX = dx.toDouble();
    p.deltaY = dy.toDouble();
    p.length = length.toDouble();
    return p;
}

ArrangementParams workedExample(int type)
{
    return paramsOf(type, "8000", "100", "4", "10", "3", "10");
}

// One crystal in the formats of its row: X|Y|Deg|Energy|Length|BeamW|front end.
QString rowOf(const CrystalOptics& c)
{
    return QStringList{QString::asprintf("%11.5f", c.centreX()),
                       QString::asprintf("%11.5f", c.centreY()),
                       QString::asprintf("%11.6f", c.surface.angleDeg),
                       QString::asprintf("%10.4f", braggEnergy(c.surface.angleDeg)),
                       QString::asprintf("%10.5f", c.surface.length),
                       QString::asprintf("%11.5f", c.beamWidth()),
                       QString::asprintf("%.5f, %.5f", c.surface.x + 0.0, c.surface.y + 0.0)}
        .join(QLatin1Char('|'));
}

QStringList rowsOf(const std::vector<CrystalOptics>& crystals)
{
    QStringList rows;
    for (const CrystalOptics& c : crystals)
        rows << rowOf(c);
    return rows;
}

}

// The placement rules of the seven setup types, without any widget.
class TstPlacement : public KirondelTest {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { units.setD(3.13553); }

    void figures_data() { addLayoutFigureRows(); }
    void figures();
    void raysFollowEveryPlacedSurface_data();
    void raysFollowEveryPlacedSurface();

    void crystalCount_data();
    void crystalCount();
    void unknownTypePlacesNothing_data();
    void unknownTypePlacesNothing();

    void chainEndsMeetExactly_data();
    void chainEndsMeetExactly();
    void planeFrontEndsAreWholeSteps_data();
    void planeFrontEndsAreWholeSteps();
    void laterAimedCrystalsReflectThroughTheFocus();

    void aimAngle_data();
    void aimAngle();

    void rotateAll_data();
    void rotateAll();
    void rotateAllByZeroChangesNothing();
};

void TstPlacement::figures()
{
    QFETCH(int, type);
    QFETCH(QString, e0);
    QFETCH(QString, de);
    QFETCH(QString, num);
    QFETCH(QString, dx);
    QFETCH(QString, dy);
    QFETCH(QString, length);
    QFETCH(QStringList, rows);
    QCOMPARE(rowsOf(Arrangement::place(paramsOf(type, e0, de, num, dx, dy, length))), rows);
}

void TstPlacement::raysFollowEveryPlacedSurface_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("rotate");
    for (int type = 1; type <= 7; ++type) {
        QTest::addRow("type %d", type) << type << false;
        QTest::addRow("type %d, rotated", type) << type << true;
    }
}

void TstPlacement::raysFollowEveryPlacedSurface()
{
    QFETCH(int, type);
    QFETCH(bool, rotate);
    ArrangementParams p = workedExample(type);
    p.rotate = rotate;
    p.rotateDeg = 33;
    // A crystal moved or turned without rebuilding its rays would trace from
    // where it was.
    for (const CrystalOptics& c : Arrangement::place(p)) {
        const Point rear = c.rearEnd();
        QCOMPARE(c.reflectedStart.x, c.surface.x);
        QCOMPARE(c.reflectedStart.y, c.surface.y);
        QCOMPARE(c.reflectedCentre.x, c.centreX());
        QCOMPARE(c.reflectedCentre.y, c.centreY());
        QCOMPARE(c.reflectedEnd.x, rear.x);
        QCOMPARE(c.incidentEnd.y, rear.y);
        QCOMPARE(c.incidentCentre.x, c.centreX());
        QCOMPARE(c.reflectedCentre.angleDeg, 2 * c.surface.angleDeg);
        QCOMPARE(c.reflectedEnd.uy, std::sin(2 * c.surface.angleDeg / 180 * Optics::PI));
    }
}

void TstPlacement::crystalCount_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("count");
    const struct {
        int n;
        int oneToFour, fiveSeven, six;
    } counts[] = {
        {INT_MIN, 1, 2, 0}, {-1, 1, 2, 0}, {0, 1, 2, 0},     {1, 1, 2, 1},          {2, 2, 2, 2},
        {3, 3, 3, 3},       {999, 999, 999, 999},            {1000, 1000, 1000, 1000},
        {1001, 1000, 1000, 1000}, {100000, 1000, 1000, 1000}, {INT_MAX, 1000, 1000, 1000},
    };
    for (int type = 1; type <= 7; ++type) {
        for (const auto& c : counts) {
            const int count = type == 6 ? c.six : (type == 5 || type == 7) ? c.fiveSeven : c.oneToFour;
            QTest::addRow("type %d, n %d", type, c.n) << type << c.n << count;
        }
    }
}

void TstPlacement::crystalCount()
{
    QFETCH(int, type);
    QFETCH(int, n);
    QFETCH(int, count);
    QCOMPARE(Arrangement::crystalCount(type, n), count);
    if (count <= 3) {
        ArrangementParams p = workedExample(type);
        p.count = n;
        QCOMPARE(static_cast<int>(Arrangement::place(p).size()), count);
    }
}

void TstPlacement::unknownTypePlacesNothing_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("0") << 0;
    QTest::newRow("8") << 8;
    QTest::newRow("-1") << -1;
}

void TstPlacement::unknownTypePlacesNothing()
{
    QFETCH(int, type);
    QCOMPARE(Arrangement::crystalCount(type, 5), 0);
    QVERIFY(Arrangement::place(workedExample(type)).empty());
}

void TstPlacement::chainEndsMeetExactly_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("de");
    QTest::addColumn<double>("e0");
    QTest::newRow("type 1") << 1 << 100.0 << 8000.0;
    QTest::newRow("type 1, falling energies") << 1 << -250.0 << 8000.0;
    QTest::newRow("type 1, unreachable energies") << 1 << 100.0 << 1000.0;
    QTest::newRow("type 2") << 2 << 100.0 << 8000.0;
    QTest::newRow("type 2, falling energies") << 2 << -250.0 << 8000.0;
}

void TstPlacement::chainEndsMeetExactly()
{
    QFETCH(int, type);
    QFETCH(double, de);
    QFETCH(double, e0);
    ArrangementParams p = workedExample(type);
    p.deltaEnergy = de;
    p.startEnergy = e0;
    p.deltaY = 1;
    p.count = 8;
    const std::vector<CrystalOptics> c = Arrangement::place(p);
    QCOMPARE(c.size(), size_t(8));
    for (size_t k = 1; k < c.size(); ++k) {
        const Point rear = c[k - 1].rearEnd();
        QCOMPARE(c[k].surface.x, rear.x);
        QCOMPARE(c[k].surface.y, rear.y);
        QCOMPARE(c[k].surface.angleDeg, braggAngle(static_cast<double>(k) * de + e0));
        if (type == 1)
            QCOMPARE(c[k].surface.length, std::fabs(1 / std::sin(c[k].surface.angleDeg / 180 * Optics::PI)));
    }
}

void TstPlacement::planeFrontEndsAreWholeSteps_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("e0");
    QTest::newRow("type 6") << 6 << 8000.0;
    QTest::newRow("type 6, plane at -1 degree") << 6 << 1000.0;
    QTest::newRow("type 7") << 7 << 8000.0;
}

void TstPlacement::planeFrontEndsAreWholeSteps()
{
    QFETCH(int, type);
    QFETCH(double, e0);
    ArrangementParams p = workedExample(type);
    p.startEnergy = e0;
    p.count = 6;
    p.length = 4; // shorter than the step in y: ends do not touch
    const std::vector<CrystalOptics> c = Arrangement::place(p);
    const double theta0 = braggAngle(e0);
    const double sx = 3 * std::cos(theta0 / 180 * Optics::PI), sy = 3 * std::sin(theta0 / 180 * Optics::PI);
    // Type 7 keeps crystal 0 centred on the origin.
    for (size_t k = type == 7 ? 1 : 0; k < c.size(); ++k) {
        QCOMPARE(c[k].surface.x, static_cast<double>(k) * sx);
        QCOMPARE(c[k].surface.y, static_cast<double>(k) * sy);
    }
    if (type == 7) {
        QCOMPARE(c[0].centreX(), 0.0);
        QCOMPARE(c[0].centreY(), 0.0);
    }
}

void TstPlacement::laterAimedCrystalsReflectThroughTheFocus()
{
    const std::vector<CrystalOptics> c = Arrangement::place(workedExample(5));
    Point f;
    intersect(c[0].reflectedCentre, c[1].reflectedCentre, f);
    QCOMPARE(QString::asprintf("%.2f, %.2f", f.x, f.y), QStringLiteral("-291.67, -159.13"));
    for (size_t m = 2; m < c.size(); ++m) {
        QCOMPARE(c[m].centreX(), 10.0 * static_cast<double>(m));
        QVERIFY(c[m].reflectedCentre.distanceTo(f) < 1e-9);
        // The crystals reflect what their aimed angle gives, not E0 + m dE.
        QVERIFY(std::fabs(braggEnergy(c[m].surface.angleDeg) - (8000 + 100.0 * static_cast<double>(m))) > 1);
    }
}

void TstPlacement::aimAngle_data()
{
    QTest::addColumn<double>("dx");
    QTest::addColumn<double>("dy");
    QTest::addColumn<QString>("angle");
    // D = F - Q; the angle is half of |asin(Dy / |D|)| whatever the quadrant.
    QTest::newRow("F up and to the right") << 3.0 << 4.0 << "26.565051";
    QTest::newRow("F down and to the left") << -3.0 << -4.0 << "26.565051";
    QTest::newRow("F down and to the right") << 3.0 << -4.0 << "26.565051";
    QTest::newRow("F up and to the left") << -3.0 << 4.0 << "26.565051";
    QTest::newRow("F straight ahead") << 5.0 << 0.0 << "0.000000";
    QTest::newRow("F straight behind") << -5.0 << 0.0 << "0.000000";
    QTest::newRow("F straight below") << 0.0 << -2.0 << "45.000000";
    QTest::newRow("F on Q") << 0.0 << 0.0 << "0.000000";
}

void TstPlacement::aimAngle()
{
    QFETCH(double, dx);
    QFETCH(double, dy);
    QFETCH(QString, angle);
    const Point q(7, -2);
    QCOMPARE(QString::asprintf("%.6f", Arrangement::aimAngle(Point(q.x + dx, q.y + dy), q)), angle);
}

void TstPlacement::rotateAll_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("alpha");
    for (int type = 1; type <= 7; ++type) {
        QTest::addRow("type %d by 90", type) << type << 90.0;
        QTest::addRow("type %d by -30", type) << type << -30.0;
    }
}

void TstPlacement::rotateAll()
{
    QFETCH(int, type);
    QFETCH(double, alpha);
    ArrangementParams p = workedExample(type);
    const std::vector<CrystalOptics> plain = Arrangement::place(p);
    p.rotate = true;
    p.rotateDeg = alpha;
    const std::vector<CrystalOptics> turned = Arrangement::place(p);
    QCOMPARE(turned.size(), plain.size());
    const double a = alpha / 180 * Optics::PI;
    for (size_t i = 0; i < plain.size(); ++i) {
        const Line& s0 = plain[i].surface;
        const Line& s1 = turned[i].surface;
        // Counter-clockwise about the origin; the beam stays along +x.
        QVERIFY(std::fabs(s1.x - (std::cos(a) * s0.x - std::sin(a) * s0.y)) < 1e-12);
        QVERIFY(std::fabs(s1.y - (std::sin(a) * s0.x + std::cos(a) * s0.y)) < 1e-12);
        if (alpha == 90) {
            QVERIFY(std::fabs(s1.x + s0.y) < 1e-12);
            QVERIFY(std::fabs(s1.y - s0.x) < 1e-12);
        }
        QCOMPARE(s1.angleDeg, s0.angleDeg + alpha);
        QCOMPARE(s1.angleRad, (s0.angleDeg + alpha) / 180 * Optics::PI);
        QCOMPARE(s1.ux, std::cos(s1.angleRad));
        QCOMPARE(s1.vy, std::sin(s1.angleRad));
        QCOMPARE(s1.length, s0.length);
        QCOMPARE(turned[i].incidentStart.angleDeg, 180.0);
    }
}

void TstPlacement::rotateAllByZeroChangesNothing()
{
    for (int type = 1; type <= 7; ++type) {
        ArrangementParams p = workedExample(type);
        const QStringList plain = rowsOf(Arrangement::place(p));
        p.rotate = true;
        p.rotateDeg = 0;
        QCOMPARE(rowsOf(Arrangement::place(p)), plain);
        // An angle set while rotation is off is not applied.
        p.rotate = false;
        p.rotateDeg = 45;
        QCOMPARE(rowsOf(Arrangement::place(p)), plain);
    }
}

KIRONDEL_TEST_MAIN(TstPlacement)
#include "tst_placement.moc"
