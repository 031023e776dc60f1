#include <climits>
#include <cmath>
#include <vector>

#include "model/arrangement/Arrangement.h"
#include "model/arrangement/ParamFields.h"
#include "model/geometry/Angle.h"
#include "model/geometry/Intersect.h"
#include "model/optics/CrystalRow.h"
#include "model/geometry/BraggLaw.h"
#include "support/LayoutSupport.h"
#include "support/TestSupport.h"

#include "LayoutFigures.h"

namespace {

constexpr double kRefD = 3.13553;

// The parameters panel holding these texts, read as a rebuild reads it.
ArrangementParams paramsOf(int type, const QString& e0, const QString& de, const QString& num, const QString& dx,
                           const QString& dy, const QString& length)
{
    ParamFields f;
    f.type = type;
    f.startE = e0;
    f.dE = de;
    f.num = num;
    f.dX = dx;
    f.dY = dy;
    f.length = length;
    return f.params(kRefD);
}

ArrangementParams workedExample(int type)
{
    return paramsOf(type, "8000", "100", "4", "10", "3", "10");
}

// One crystal as its row shows it, with the front end it does not show:
// X|Y|Deg|Energy|Length|BeamW|front end.
QString rowOf(const CrystalOptics& c, double d)
{
    const CrystalRow row = CrystalRow::of(c, d);
    QStringList texts;
    for (const CrystalRow::Field f : {CrystalRow::X, CrystalRow::Y, CrystalRow::Deg, CrystalRow::Energy,
                                      CrystalRow::Length, CrystalRow::BeamW})
        texts << row.text(f);
    texts << QString::asprintf("%.5f, %.5f", c.surface.x + 0.0, c.surface.y + 0.0);
    return texts.join(QLatin1Char('|'));
}

QStringList rowsOf(const std::vector<CrystalOptics>& crystals, double d = kRefD)
{
    QStringList rows;
    for (const CrystalOptics& c : crystals)
        rows << rowOf(c, d);
    return rows;
}

// Every number of a surface, bit for bit.
bool sameSurface(const CrystalOptics& a, const CrystalOptics& b)
{
    return CrystalRow::of(a, kRefD) == CrystalRow::of(b, kRefD);
}

}

// The placement rules of the seven setup types, without any widget. Every
// Bragg angle is taken with the spacing of the parameters: the program-wide
// one is set to something else throughout.
class TstPlacement : public KirondelTest {
    Q_OBJECT
private Q_SLOTS:

    void figures_data() { addLayoutFigureRows(); }
    void figures();
    void raysFollowEveryPlacedSurface_data();
    void raysFollowEveryPlacedSurface();

    void crystalCount_data();
    void crystalCount();
    void aRebuildCapsTheCount();
    void unknownTypePlacesNothing_data();
    void unknownTypePlacesNothing();

    void chainEndsMeetExactly_data();
    void chainEndsMeetExactly();
    void planeFrontEndsAreWholeSteps_data();
    void planeFrontEndsAreWholeSteps();
    void aimedCrystalsAndTheFocus_data();
    void aimedCrystalsAndTheFocus();

    void aimAngle_data();
    void aimAngle();

    void rotateAll_data();
    void rotateAll();
    void rotateAllByZeroChangesNothing_data();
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
    for (const CrystalOptics& placed : Arrangement::place(p)) {
        CrystalOptics rebuilt = placed;
        rebuilt.updateRays();
        const HRay* got[] = {&placed.incidentStart, &placed.incidentCentre, &placed.incidentEnd,
                             &placed.reflectedStart, &placed.reflectedCentre, &placed.reflectedEnd};
        const HRay* want[] = {&rebuilt.incidentStart, &rebuilt.incidentCentre, &rebuilt.incidentEnd,
                              &rebuilt.reflectedStart, &rebuilt.reflectedCentre, &rebuilt.reflectedEnd};
        for (int i = 0; i < 6; ++i) {
            QCOMPARE_EQ(got[i]->x, want[i]->x);
            QCOMPARE_EQ(got[i]->y, want[i]->y);
            QCOMPARE_EQ(got[i]->angleDeg, want[i]->angleDeg);
            QCOMPARE_EQ(got[i]->ux, want[i]->ux);
            QCOMPARE_EQ(got[i]->uy, want[i]->uy);
        }
        QCOMPARE_EQ(placed.reflectedCentre.angleDeg, 2 * placed.surface.angleDeg);
    }
}

void TstPlacement::crystalCount_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("num");
    QTest::addColumn<int>("count");
    // Types 1 to 4 make crystal 0 before they look at the count, types 5 and
    // 7 make the first two, type 6 makes exactly the count. A count that does
    // not read as a base-10 integer of 32 bits is 0; a layout holds at most
    // 1000 crystals.
    const struct {
        const char* num;
        int oneToFour, fiveSeven, six;
    } counts[] = {
        {"0", 1, 2, 0},          {"1", 1, 2, 1},        {"2", 2, 2, 2},           {"3", 3, 3, 3},
        {"-4", 1, 2, 0},         {"-2147483648", 1, 2, 0}, {"abc", 1, 2, 0},      {"4.5", 1, 2, 0},
        {"", 1, 2, 0},           {" 5 ", 5, 5, 5},      {"2147483648", 1, 2, 0},  {"999", 999, 999, 999},
        {"1000", 1000, 1000, 1000}, {"1001", 1000, 1000, 1000}, {"2147483647", 1000, 1000, 1000},
    };
    for (int type = 1; type <= 7; ++type) {
        for (const auto& c : counts) {
            const int count = type == 6 ? c.six : (type == 5 || type == 7) ? c.fiveSeven : c.oneToFour;
            QTest::addRow("type %d, Num \"%s\"", type, c.num) << type << QString::fromLatin1(c.num) << count;
        }
    }
}

void TstPlacement::crystalCount()
{
    QFETCH(int, type);
    QFETCH(QString, num);
    QFETCH(int, count);
    const ArrangementParams p = paramsOf(type, "8000", "-1", num, "10", "3", "10");
    QCOMPARE(Arrangement::crystalCount(type, p.count), count);
    const std::vector<CrystalOptics> c = Arrangement::place(p);
    QCOMPARE(static_cast<int>(c.size()), count);
    if (count == 1 && type <= 4) {
        // The lone crystal 0 is centred on the origin.
        QCOMPARE_EQ(c[0].centreX(), 0.0);
        QCOMPARE_EQ(c[0].centreY(), 0.0);
    }
    if (type == 6 && count >= 1) {
        // Type 6 starts with its front end on the origin.
        QCOMPARE_EQ(c[0].surface.x, 0.0);
        QCOMPARE_EQ(c[0].surface.y, 0.0);
    }
    if (count == 1000 && type == 6) {
        // The last crystal is the thousandth of the rule: 999 steps up the
        // plane, energy E0 + 999 dE.
        QCOMPARE(CrystalRow::of(c.back(), kRefD).text(CrystalRow::Energy), QStringLiteral(" 7001.0000"));
        QCOMPARE_EQ(c.back().surface.x, 999 * (3 * std::cos(Geom::degToRad(braggAngle(8000, kRefD)))));
    }
}

void TstPlacement::aRebuildCapsTheCount()
{
    // The count field then shows the number that is built.
    ParamFields f = LayoutSupport::params(6, QStringLiteral("100000"), QStringLiteral("8000"), QStringLiteral("-1"));
    f.dY = QStringLiteral("3");
    const LayoutState s = LayoutSupport::built(LayoutSupport::startLayout(), f);
    QCOMPARE(s.crystals.size(), 1000);
    QCOMPARE(s.params.num, QStringLiteral("1000"));
    QCOMPARE(s.crystals.last().text(CrystalRow::Energy), QStringLiteral(" 7001.0000"));
    // A count that does not read is left as typed.
    f.num = QStringLiteral("2147483648");
    const LayoutState unread = LayoutSupport::built(LayoutSupport::startLayout(), f);
    QCOMPARE(unread.crystals.size(), 0);
    QCOMPARE(unread.params.num, QStringLiteral("2147483648"));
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
    // A step that no double holds: each energy from k dE + E0, not summed up.
    QTest::newRow("type 2, a step of 0.1 eV") << 2 << 0.1 << 8000.3;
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
    for (size_t k = 0; k < c.size(); ++k) {
        // Crystal k reflects E0 + k dE, computed as k dE + E0.
        QCOMPARE_EQ(c[k].surface.angleDeg, braggAngle(static_cast<double>(k) * de + e0, kRefD));
        if (type == 1) {
            // Just long enough to take a slice dY = 1 high out of the beam.
            QCOMPARE_EQ(c[k].surface.length, std::fabs(1 / std::sin(Geom::degToRad(c[k].surface.angleDeg))));
        } else {
            QCOMPARE_EQ(c[k].surface.length, 10.0);
        }
        if (k == 0)
            continue;
        // Each front end lies exactly on the previous rear end: no gap, no overlap.
        const Point rear = c[k - 1].rearEnd();
        QCOMPARE_EQ(c[k].surface.x, rear.x);
        QCOMPARE_EQ(c[k].surface.y, rear.y);
    }
}

void TstPlacement::planeFrontEndsAreWholeSteps_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("e0");
    QTest::newRow("type 6") << 6 << 8000.0;
    QTest::newRow("type 6, plane at -1 degree") << 6 << 1000.0;
    QTest::newRow("type 7") << 7 << 8000.0;
    QTest::newRow("type 7, plane at -1 degree") << 7 << 1000.0;
}

void TstPlacement::planeFrontEndsAreWholeSteps()
{
    QFETCH(int, type);
    QFETCH(double, e0);
    ArrangementParams p = workedExample(type);
    p.startEnergy = e0;
    p.count = 6;
    p.length = 4; // shorter than the step: the ends do not touch
    const std::vector<CrystalOptics> c = Arrangement::place(p);
    QCOMPARE(c.size(), size_t(6));
    const double theta0 = braggAngle(e0, kRefD);
    const double sx = 3 * std::cos(Geom::degToRad(theta0)), sy = 3 * std::sin(Geom::degToRad(theta0));
    // Crystal k's front end is exactly k S, whatever the other crystals'
    // lengths and angles; type 7 keeps crystal 0 centred on the origin.
    for (size_t k = type == 7 ? 1 : 0; k < c.size(); ++k) {
        QCOMPARE_EQ(c[k].surface.x, static_cast<double>(k) * sx);
        QCOMPARE_EQ(c[k].surface.y, static_cast<double>(k) * sy);
    }
    if (type == 6) {
        for (size_t k = 0; k < c.size(); ++k)
            QCOMPARE_EQ(c[k].surface.angleDeg, braggAngle(static_cast<double>(k) * 100 + e0, kRefD));
    } else {
        QCOMPARE_EQ(c[0].centreX(), 0.0);
        QCOMPARE_EQ(c[0].centreY(), 0.0);
        QCOMPARE_EQ(c[1].surface.angleDeg, braggAngle(e0 + 100, kRefD));
    }
}

void TstPlacement::aimedCrystalsAndTheFocus_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("de");
    QTest::addColumn<QString>("dx");
    QTest::addColumn<QString>("dy");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("through"); // crystals 2 and 3: y on the line through F, n beside it
    // The central reflected rays of crystals 0 and 1 diverge: F lies behind
    // the row. Type 5 turns every later crystal so that its central ray lies
    // on the line through F; with equal first angles F is the origin. When F
    // lies below and to the right of a crystal, the crystal still reflects
    // upwards, along the mirror image of the direction to F, and misses it
    // (crystal 3 of the third row; F is up and to the right of crystal 2).
    // Type 7 aims from a point that is not the crystal's centre, so its
    // central rays run beside F.
    QTest::newRow("type 5") << 5 << "100" << "10" << "3" << "-291.67, -159.13" << "yy";
    QTest::newRow("type 5, parallel rays") << 5 << "0" << "10" << "3" << "0.00, 0.00" << "yy";
    QTest::newRow("type 5, F below and to the right") << 5 << "1000" << "40" << "30" << "154.88, 84.50" << "yn";
    QTest::newRow("type 7") << 7 << "100" << "55" << "3" << "-271.03, -147.87" << "nn";
}

void TstPlacement::aimedCrystalsAndTheFocus()
{
    QFETCH(int, type);
    QFETCH(QString, de);
    QFETCH(QString, dx);
    QFETCH(QString, dy);
    QFETCH(QString, focus);
    QFETCH(QString, through);
    const ArrangementParams p = paramsOf(type, "8000", de, "4", dx, dy, "10");
    const std::vector<CrystalOptics> c = Arrangement::place(p);
    QCOMPARE(c.size(), size_t(4));
    Point f;
    intersect(c[0].reflectedCentre, c[1].reflectedCentre, f);
    QCOMPARE(QString::asprintf("%.2f, %.2f", f.x + 0.0, f.y + 0.0), focus);
    for (size_t m = 2; m < c.size(); ++m) {
        // Every later crystal is turned towards F, and takes the angle that
        // aim() gives from its aiming point.
        const double step = static_cast<double>(m) + (type == 7 ? 0.5 : 0.0);
        const double theta0 = braggAngle(8000, kRefD);
        const Point q = type == 5 ? Point(static_cast<double>(m) * p.deltaX, static_cast<double>(m) * p.deltaY)
                                  : Point(step * (p.deltaY * std::cos(Geom::degToRad(theta0))),
                                          step * (p.deltaY * std::sin(Geom::degToRad(theta0))));
        QCOMPARE_EQ(c[m].surface.angleDeg, Arrangement::aimAngle(f, q));
        if (type == 5) {
            QCOMPARE_EQ(c[m].centreX(), static_cast<double>(m) * p.deltaX);
            QCOMPARE_EQ(c[m].centreY(), static_cast<double>(m) * p.deltaY);
        }
        const double miss = c[m].reflectedCentre.distanceTo(f);
        if (through[static_cast<qsizetype>(m) - 2] == QLatin1Char('y'))
            QVERIFY2(miss < 1e-12 * (1 + std::hypot(f.x, f.y)), qPrintable(QString::number(miss)));
        else
            QVERIFY2(miss > 0.1, qPrintable(QString::number(miss)));
        // They reflect what their angle gives, not E0 + m dE.
        if (p.deltaEnergy != 0)
            QVERIFY(std::fabs(braggEnergy(c[m].surface.angleDeg, kRefD)
                              - (8000 + p.deltaEnergy * static_cast<double>(m))) > 1);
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
    QTest::newRow("F up, steeper") << 4.0 << 3.0 << "18.434949";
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
    QTest::addColumn<QString>("alpha");
    for (int type = 1; type <= 7; ++type) {
        QTest::addRow("type %d by 90", type) << type << "90";
        QTest::addRow("type %d by -30", type) << type << "-30";
    }
}

void TstPlacement::rotateAll()
{
    QFETCH(int, type);
    QFETCH(QString, alpha);
    ParamFields fields;
    fields.type = type;
    fields.startE = QStringLiteral("8000");
    fields.dE = QStringLiteral("100");
    fields.num = QStringLiteral("4");
    fields.dX = QStringLiteral("10");
    fields.dY = QStringLiteral("3");
    fields.length = QStringLiteral("10");
    fields.rotateAllDeg = alpha;
    const std::vector<CrystalOptics> plain = Arrangement::place(fields.params(kRefD));
    fields.rotateAll = true;
    const std::vector<CrystalOptics> turned = Arrangement::place(fields.params(kRefD));
    QCOMPARE(turned.size(), plain.size());
    const double a = alpha.toDouble();
    const double ca = std::cos(Geom::degToRad(a)), sa = std::sin(Geom::degToRad(a));
    for (size_t i = 0; i < plain.size(); ++i) {
        const Line& s0 = plain[i].surface;
        const Line& s1 = turned[i].surface;
        // The placement is that of the unrotated layout, turned rigidly
        // counter-clockwise about the origin; the beam stays along +x.
        QCOMPARE_EQ(s1.x, ca * s0.x - sa * s0.y);
        QCOMPARE_EQ(s1.y, sa * s0.x + ca * s0.y);
        if (a == 90) {
            // (x, y) -> (-y, x), up to the rounding of cos(90 degrees).
            const double rounding = 1e-15 * (std::fabs(s0.x) + std::fabs(s0.y));
            QVERIFY(std::fabs(s1.x + s0.y) <= rounding);
            QVERIFY(std::fabs(s1.y - s0.x) <= rounding);
        }
        QCOMPARE_EQ(s1.angleDeg, s0.angleDeg + a);
        QCOMPARE_EQ(s1.angleRad, Geom::degToRad(s0.angleDeg + a));
        QCOMPARE_EQ(s1.ux, std::cos(s1.angleRad));
        QCOMPARE_EQ(s1.vy, std::sin(s1.angleRad));
        QCOMPARE_EQ(s1.length, s0.length);
        QCOMPARE_EQ(turned[i].incidentStart.angleDeg, 180.0);
        QCOMPARE_EQ(turned[i].reflectedCentre.angleDeg, 2 * (s0.angleDeg + a));
        // The energy follows the turned angle.
        QCOMPARE(CrystalRow::of(turned[i], kRefD).text(CrystalRow::Energy),
                 QString::asprintf("%10.4f", braggEnergy(s0.angleDeg + a, kRefD)));
    }
}

void TstPlacement::rotateAllByZeroChangesNothing_data()
{
    QTest::addColumn<int>("type");
    for (int type = 1; type <= 7; ++type)
        QTest::addRow("type %d", type) << type;
}

void TstPlacement::rotateAllByZeroChangesNothing()
{
    QFETCH(int, type);
    ArrangementParams p = workedExample(type);
    const std::vector<CrystalOptics> plain = Arrangement::place(p);
    p.rotate = true;
    p.rotateDeg = 0;
    const std::vector<CrystalOptics> turned = Arrangement::place(p);
    QCOMPARE(turned.size(), plain.size());
    for (size_t i = 0; i < plain.size(); ++i)
        QVERIFY2(sameSurface(turned[i], plain[i]), qPrintable(rowOf(turned[i], kRefD)));
    // An angle set while rotation is off is not applied.
    p.rotate = false;
    p.rotateDeg = 45;
    QCOMPARE(rowsOf(Arrangement::place(p)), rowsOf(plain));
}

KIRONDEL_MODEL_TEST_MAIN(TstPlacement)
#include "tst_placement.moc"
