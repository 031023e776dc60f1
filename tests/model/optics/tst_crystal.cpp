#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "model/geometry/Angle.h"
#include "model/optics/CrystalOptics.h"
#include "model/optics/CrystalRow.h"
#include "model/optics/CrystalSurface.h"
#include "model/optics/FieldFormat.h"
#include "model/geometry/BraggLaw.h"
#include "support/TestSupport.h"

namespace {

constexpr double kRefD = 3.13553;

// The seven texts of a row, in the order of a saved file.
QStringList textsOf(const CrystalRow& row)
{
    QStringList texts;
    for (int f = 0; f < CrystalRow::FieldCount; ++f)
        texts << row.text(static_cast<CrystalRow::Field>(f));
    return texts;
}

QString frontEndOf(const Line& s)
{
    return QString::asprintf("%.5f, %.5f", s.x + 0.0, s.y + 0.0);
}

// The crystal that the worked examples start from: 14.308084 degrees (8 keV
// to six decimals) centred on (100, 0), 10 long.
CrystalRow referenceRow()
{
    return CrystalRow::of(CrystalOptics(14.308084, 100, 0, 10), kRefD);
}

double nextUp(double v)
{
    return std::nextafter(v, std::numeric_limits<double>::infinity());
}

// A change of one number or flag of a row, and whether the row still equals
// the unchanged one.
struct RowChange {
    const char* name;
    std::function<void(CrystalRow&)> change;
    bool equal;
};

const QList<RowChange>& rowChanges()
{
    static const QList<RowChange> changes{
        {"nothing", [](CrystalRow&) {}, true},
        {"x one bit up", [](CrystalRow& r) { r.surface.x = nextUp(r.surface.x); }, false},
        {"y one bit up", [](CrystalRow& r) { r.surface.y = nextUp(r.surface.y); }, false},
        {"z one bit up", [](CrystalRow& r) { r.surface.z = nextUp(r.surface.z); }, false},
        {"angleDeg one bit up", [](CrystalRow& r) { r.surface.angleDeg = nextUp(r.surface.angleDeg); }, false},
        {"angleRad one bit up", [](CrystalRow& r) { r.surface.angleRad = nextUp(r.surface.angleRad); }, false},
        {"ux one bit up", [](CrystalRow& r) { r.surface.ux = nextUp(r.surface.ux); }, false},
        {"uy one bit up", [](CrystalRow& r) { r.surface.uy = nextUp(r.surface.uy); }, false},
        {"vx one bit up", [](CrystalRow& r) { r.surface.vx = nextUp(r.surface.vx); }, false},
        {"vy one bit up", [](CrystalRow& r) { r.surface.vy = nextUp(r.surface.vy); }, false},
        {"length one bit up", [](CrystalRow& r) { r.surface.length = nextUp(r.surface.length); }, false},
        {"valid off", [](CrystalRow& r) { r.surface.valid = !r.surface.valid; }, false},
        {"rayValid off", [](CrystalRow& r) { r.surface.rayValid = !r.surface.rayValid; }, false},
        {"textD one bit up", [](CrystalRow& r) { r.textD = nextUp(r.textD); }, false},
        // -0 == 0 as numbers, but not bit for bit.
        {"z -0 for 0", [](CrystalRow& r) { r.surface.z = -0.0; }, false},
        // The read-outs count by the texts they show, loaded or derived.
        {"In Beam C. set to its derived text",
         [](CrystalRow& r) { r.inBeamC = r.text(CrystalRow::InBeamC); }, true},
        {"In Beam C. set to another text", [](CrystalRow& r) { r.inBeamC = QStringLiteral(" 0.00000"); }, false},
        {"Beam W. another text", [](CrystalRow& r) { r.beamW = QStringLiteral("8"); }, false},
        {"Beam W. an empty text", [](CrystalRow& r) { r.beamW = QString(); }, false},
        {"Beam W. back to its derived text", [](CrystalRow& r) { r.beamW.reset(); }, false},
    };
    return changes;
}

}

// One crystal: its optical model (the surface and the beams on it), the
// moves of its surface, and the seven texts its row shows.
class TestCrystal : public KirondelTest {
    Q_OBJECT
private Q_SLOTS:
    // Rows carry their own spacing: the program-wide one is another.

    void fixedFormatShowsNoMinusZero_data();
    void fixedFormatShowsNoMinusZero();
    void derivedTexts_data();
    void derivedTexts();
    void moves_data();
    void moves();
    void anglesTurnWithTheDoubleNearestPi();
    void raysFollowTheSurface_data();
    void raysFollowTheSurface();
    void loadedReadOutsShowUntilRefreshed();
    void aShownTextThatIsTheDerivedOneIsNoneOfItsOwn();
    void energyTextKeepsItsSpacing();
    void equalityIsBitwise_data();
    void equalityIsBitwise();
    void equalityOfNotANumber();
};

void TestCrystal::fixedFormatShowsNoMinusZero_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    // "-0.00000" would read back as 0 and print without its sign: a saved
    // layout would not come back byte for byte.
    QTest::newRow("X: -0.000001") << "%11.5f" << -0.000001 << "    0.00000";
    QTest::newRow("X: -0.000006") << "%11.5f" << -0.000006 << "   -0.00001";
    QTest::newRow("X: -0") << "%11.5f" << -0.0 << "    0.00000";
    QTest::newRow("X: -12.5") << "%11.5f" << -12.5 << "  -12.50000";
    QTest::newRow("Deg: -0.0000004") << "%11.6f" << -0.0000004 << "   0.000000";
    QTest::newRow("Deg: -0.0000006") << "%11.6f" << -0.0000006 << "  -0.000001";
    QTest::newRow("Energy: -0.00004") << "%10.4f" << -0.00004 << "    0.0000";
    QTest::newRow("Energy: -0.00006") << "%10.4f" << -0.00006 << "   -0.0001";
    QTest::newRow("Energy: -100") << "%10.4f" << -100.0 << " -100.0000";
    QTest::newRow("Energy: -inf") << "%10.4f" << -qInf() << "      -inf";
    QTest::newRow("Length: -0.000001") << "%10.5f" << -0.000001 << "   0.00000";
}

void TestCrystal::fixedFormatShowsNoMinusZero()
{
    QFETCH(QString, format);
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(FieldFormat::fixed(format.toLatin1().constData(), value), text);
}

void TestCrystal::derivedTexts_data()
{
    QTest::addColumn<double>("angle");
    QTest::addColumn<double>("cx");
    QTest::addColumn<double>("cy");
    QTest::addColumn<double>("length");
    QTest::addColumn<double>("d");
    QTest::addColumn<QStringList>("texts"); // X, Y, Deg, Energy, Length, In Beam C., Beam W.
    // The angle argument is rounded, so the energy is not exactly 8 keV.
    QTest::newRow("8 keV at the rounded angle")
        << 14.308084 << 100.0 << 0.0 << 10.0 << kRefD
        << QStringList{"  100.00000", "    0.00000", "  14.308084", " 8000.0002", "  10.00000", "    0.00000",
                       "    2.47136"};
    QTest::newRow("Si (3 3 3) at its 8 keV angle")
        << 47.860918148120376 << 0.0 << 0.0 << 10.0 << 1.04502
        << QStringList{"    0.00000", "    0.00000", "  47.860918", " 8000.0000", "  10.00000", "    0.00000",
                       "    7.41518"};
    // A flat crystal reflects no energy: hc / 0.
    QTest::newRow("flat: infinite energy")
        << 0.0 << 0.0 << 0.0 << 10.0 << kRefD
        << QStringList{"    0.00000", "    0.00000", "   0.000000", "       inf", "  10.00000", "    0.00000",
                       "    0.00000"};
    QTest::newRow("45 degrees")
        << 45.0 << 0.0 << 0.0 << 10.0 << kRefD
        << QStringList{"    0.00000", "    0.00000", "  45.000000", " 2796.0217", "  10.00000", "    0.00000",
                       "    7.07107"};
    QTest::newRow("no length: on its centre")
        << 20.0 << 3.0 << 4.0 << 0.0 << kRefD
        << QStringList{"    3.00000", "    4.00000", "  20.000000", " 5780.6125", "   0.00000", "    4.00000",
                       "    0.00000"};
    // The -1 degree of an unreachable energy.
    QTest::newRow("-1 degree")
        << -1.0 << 0.0 << 0.0 << 10.0 << kRefD
        << QStringList{"    0.00000", "    0.00000", "  -1.000000", "-113284.4296", "  10.00000", "    0.00000",
                       "   -0.17452"};
    // Everything just below zero shows as zero without a sign; the energy
    // of a nearly flat crystal is far from zero and keeps its sign.
    QTest::newRow("just below zero")
        << -0.0000004 << -0.000001 << -0.000004 << 10.0 << kRefD
        << QStringList{"    0.00000", "    0.00000", "   0.000000", "-283196695806.8913", "  10.00000",
                       "    0.00000", "    0.00000"};
}

void TestCrystal::derivedTexts()
{
    QFETCH(double, angle);
    QFETCH(double, cx);
    QFETCH(double, cy);
    QFETCH(double, length);
    QFETCH(double, d);
    QFETCH(QStringList, texts);
    const CrystalOptics optics(angle, cx, cy, length);
    const CrystalRow row = CrystalRow::of(optics, d);
    QCOMPARE(textsOf(row), texts);
    QCOMPARE_EQ(row.textD, d);
    // The row holds the model's surface, bit for bit.
    QCOMPARE(std::memcmp(&row.surface.x, &optics.surface.x, sizeof(double)), 0);
    QCOMPARE(std::memcmp(&row.surface.angleRad, &optics.surface.angleRad, sizeof(double)), 0);
    for (int f = 0; f < CrystalRow::FieldCount; ++f) {
        const auto field = static_cast<CrystalRow::Field>(f);
        QCOMPARE(CrystalRow::derivedText(field, optics.surface, d), texts[f]);
    }
}

namespace {
enum Move { SetAngle, TurnAboutCentre, SetCentre, SetLength, SetFrontEnd };
}
Q_DECLARE_METATYPE(Move)

void TestCrystal::moves_data()
{
    QTest::addColumn<Move>("move");
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("frontEnd");
    // From the reference crystal: front end (95.15510, -1.23568).
    QTest::newRow("angle 20 about the front end")
        << SetAngle << 20.0 << 0.0
        << QStringList{"   99.85356", "    0.47442", "  20.000000", " 5780.6125", "  10.00000", "    0.47442",
                       "    3.42020"}
        << "95.15510, -1.23568";
    QTest::newRow("angle 20 about the centre")
        << TurnAboutCentre << 20.0 << 0.0
        << QStringList{"  100.00000", "    0.00000", "  20.000000", " 5780.6125", "  10.00000", "    0.00000",
                       "    3.42020"}
        << "95.30154, -1.71010";
    QTest::newRow("centre to (3, -4)")
        << SetCentre << 3.0 << -4.0
        << QStringList{"    3.00000", "   -4.00000", "  14.308084", " 8000.0002", "  10.00000", "   -4.00000",
                       "    2.47136"}
        << "-1.84490, -5.23568";
    QTest::newRow("length 20 about the centre")
        << SetLength << 20.0 << 0.0
        << QStringList{"  100.00000", "    0.00000", "  14.308084", " 8000.0002", "  20.00000", "    0.00000",
                       "    4.94271"}
        << "90.31019, -2.47136";
    // A negative length is kept as typed: the rear end lies behind the front end.
    QTest::newRow("length -10")
        << SetLength << -10.0 << 0.0
        << QStringList{"  100.00000", "    0.00000", "  14.308084", " 8000.0002", " -10.00000", "    0.00000",
                       "   -2.47136"}
        << "104.84490, 1.23568";
    QTest::newRow("front end to the origin")
        << SetFrontEnd << 0.0 << 0.0
        << QStringList{"    4.84490", "    1.23568", "  14.308084", " 8000.0002", "  10.00000", "    1.23568",
                       "    2.47136"}
        << "0.00000, 0.00000";
}

void TestCrystal::moves()
{
    QFETCH(Move, move);
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(QStringList, texts);
    QFETCH(QString, frontEnd);
    CrystalRow row = referenceRow();
    const Line before = row.surface;
    Line& s = row.surface;
    switch (move) {
    case SetAngle: CrystalSurface::setAngle(s, a); break;
    case TurnAboutCentre: CrystalSurface::turnAboutCentre(s, a); break;
    case SetCentre: CrystalSurface::setCentre(s, a, b); break;
    case SetLength: CrystalSurface::setLength(s, a); break;
    case SetFrontEnd: CrystalSurface::setFrontEnd(s, a, b); break;
    }
    row.refreshed(kRefD);
    QCOMPARE(textsOf(row), texts);
    QCOMPARE(frontEndOf(s), frontEnd);
    if (move == SetAngle) {
        // Turned about the front end: it does not move at all.
        QCOMPARE_EQ(s.x, before.x);
        QCOMPARE_EQ(s.y, before.y);
    }
    if (move != SetAngle && move != TurnAboutCentre) {
        // The direction is not touched.
        QCOMPARE_EQ(s.angleDeg, before.angleDeg);
        QCOMPARE_EQ(s.ux, before.ux);
        QCOMPARE_EQ(s.uy, before.uy);
    }
    if (move != SetLength)
        QCOMPARE_EQ(s.length, before.length);
}

void TestCrystal::anglesTurnWithTheDoubleNearestPi()
{
    // The crystal geometry converts with PI = 3.141592653589793; only the
    // two Bragg conversions use pi to ten decimals.
    for (const double angle : {20.0, -1.0, 14.308084449070329, 135.0}) {
        Line s = referenceRow().surface;
        CrystalSurface::setAngle(s, angle);
        const double rad = angle / 180 * 3.141592653589793;
        QCOMPARE_EQ(s.angleDeg, angle);
        QCOMPARE_EQ(s.angleRad, rad);
        QCOMPARE_EQ(s.ux, std::cos(rad));
        QCOMPARE_EQ(s.vx, std::cos(rad));
        QCOMPARE_EQ(s.uy, std::sin(rad));
        QCOMPARE_EQ(s.vy, std::sin(rad));
        CrystalSurface::turnAboutCentre(s, angle);
        QCOMPARE_EQ(s.angleRad, rad);
        QCOMPARE_EQ(s.uy, std::sin(rad));
    }
}

void TestCrystal::raysFollowTheSurface_data()
{
    QTest::addColumn<double>("angle");
    QTest::newRow("0") << 0.0;
    QTest::newRow("8 keV") << 14.308084;
    QTest::newRow("45: reflected straight up") << 45.0;
    QTest::newRow("-1") << -1.0;
    QTest::newRow("100") << 100.0;
}

void TestCrystal::raysFollowTheSurface()
{
    QFETCH(double, angle);
    CrystalOptics c(0, 3, -2, 10);
    c.setAngle(angle);
    c.setLength(7);
    c.updateRays();
    const Line& s = c.surface;
    const Point rear = c.rearEnd();
    QCOMPARE_EQ(rear.x, s.x + 7 * s.ux);
    QCOMPARE_EQ(rear.y, s.y + 7 * s.uy);
    QCOMPARE_EQ(c.beamWidth(), 7 * s.uy);

    // The incident half-lines point back to the source, along -x; their
    // direction is that of pi as doubles.
    const HRay* incident[] = {&c.incidentStart, &c.incidentCentre, &c.incidentEnd};
    const HRay* reflected[] = {&c.reflectedStart, &c.reflectedCentre, &c.reflectedEnd};
    const double ox[] = {s.x, c.centreX(), rear.x};
    const double oy[] = {s.y, c.centreY(), rear.y};
    const double out = 2 * angle / 180 * Geom::PI;
    for (int i = 0; i < 3; ++i) {
        QCOMPARE_EQ(incident[i]->x, ox[i]);
        QCOMPARE_EQ(incident[i]->y, oy[i]);
        QCOMPARE_EQ(incident[i]->angleDeg, 180.0);
        QCOMPARE_EQ(incident[i]->angleRad, Geom::PI);
        QCOMPARE_EQ(incident[i]->ux, -1.0);
        QCOMPARE_EQ(incident[i]->uy, 1.2246467991473532e-16);
        QCOMPARE_EQ(incident[i]->vy, 1.2246467991473532e-16);
        QCOMPARE(incident[i]->rayType, 1);
        QVERIFY(incident[i]->rayValid);
        // The reflected half-lines leave at twice the crystal's angle.
        QCOMPARE_EQ(reflected[i]->x, ox[i]);
        QCOMPARE_EQ(reflected[i]->y, oy[i]);
        QCOMPARE_EQ(reflected[i]->angleDeg, 2 * angle);
        QCOMPARE_EQ(reflected[i]->angleRad, out);
        QCOMPARE_EQ(reflected[i]->ux, std::cos(out));
        QCOMPARE_EQ(reflected[i]->vx, std::cos(out));
        QCOMPARE_EQ(reflected[i]->uy, std::sin(out));
        QCOMPARE_EQ(reflected[i]->vy, std::sin(out));
    }
    const QList<Shape*> list = c.drawingList();
    const QList<Shape*> order{&c.incidentPen,    &c.incidentStart, &c.incidentCentre,  &c.incidentEnd,
                              &c.surfacePen,     &c.surface,       &c.reflectedPen,    &c.reflectedStart,
                              &c.reflectedCentre, &c.reflectedEnd};
    QCOMPARE(list, order);
}

void TestCrystal::loadedReadOutsShowUntilRefreshed()
{
    CrystalRow row = referenceRow();
    const QStringList derived = textsOf(row);
    row.inBeamC = QStringLiteral("typed");
    row.beamW = QStringLiteral(" 12");
    QStringList shown = derived;
    shown[CrystalRow::InBeamC] = QStringLiteral("typed");
    shown[CrystalRow::BeamW] = QStringLiteral(" 12");
    QCOMPARE(textsOf(row), shown);
    // Their texts are their own: the derived ones are still there underneath.
    QCOMPARE(CrystalRow::derivedText(CrystalRow::BeamW, row.surface, kRefD), derived[CrystalRow::BeamW]);
    // The next change of the crystal shows the derived texts again.
    row.refreshed(kRefD);
    QVERIFY(!row.inBeamC);
    QVERIFY(!row.beamW);
    QCOMPARE(textsOf(row), derived);
}

void TestCrystal::aShownTextThatIsTheDerivedOneIsNoneOfItsOwn()
{
    CrystalRow row = referenceRow();
    row.show(CrystalRow::BeamW, QStringLiteral("    2.47136"));
    QVERIFY(!row.beamW);
    row.show(CrystalRow::InBeamC, QStringLiteral("0"));
    QCOMPARE(row.inBeamC, std::optional<QString>(QStringLiteral("0")));
    QVERIFY(!row.beamW);
    row.show(CrystalRow::BeamW, QStringLiteral("2.47136")); // not the text the field shows
    QCOMPARE(row.text(CrystalRow::BeamW), QStringLiteral("2.47136"));
    row.show(CrystalRow::InBeamC, QStringLiteral("    0.00000"));
    QVERIFY(!row.inBeamC);
    QCOMPARE(row.text(CrystalRow::InBeamC), QStringLiteral("    0.00000"));
}

void TestCrystal::energyTextKeepsItsSpacing()
{
    // The Energy text is the one derived with the spacing in force when the
    // crystal last changed, whatever the spacing is now.
    CrystalRow row = referenceRow();
    QCOMPARE(row.text(CrystalRow::Energy), QStringLiteral(" 8000.0002"));
    row.refreshed(1.04502);
    QCOMPARE_EQ(row.textD, 1.04502);
    QCOMPARE(row.text(CrystalRow::Energy), FieldFormat::fixed("%10.4f", braggEnergy(14.308084, 1.04502)));
    QVERIFY(row.text(CrystalRow::Energy) != QStringLiteral(" 8000.0002"));
}

void TestCrystal::equalityIsBitwise_data()
{
    QTest::addColumn<int>("change");
    for (int i = 0; i < rowChanges().size(); ++i)
        QTest::newRow(rowChanges()[i].name) << i;
}

void TestCrystal::equalityIsBitwise()
{
    QFETCH(int, change);
    const RowChange& c = rowChanges()[change];
    // A row with a loaded Beam W. text, and a copy with one change.
    CrystalRow a = referenceRow();
    a.beamW = QStringLiteral("7");
    CrystalRow b = a;
    c.change(b);
    QCOMPARE(a == b, c.equal);
    QCOMPARE(b == a, c.equal);
    QCOMPARE(a != b, !c.equal);
}

void TestCrystal::equalityOfNotANumber()
{
    // A crystal moved to a position that is not a number equals itself, so
    // that an unchanged layout compares as unchanged.
    CrystalRow a = referenceRow();
    CrystalSurface::setCentre(a.surface, qQNaN(), 1);
    const CrystalRow b = a;
    QVERIFY(a == b);
    QVERIFY(!(a != b));
}

KIRONDEL_MODEL_TEST_MAIN(TestCrystal)
#include "tst_crystal.moc"
