/*
 * Tests the crystal row panel together with the CrystalList behind it, using Qt Test. A fixture
 * puts one row in a list and a panel on that row; most tests type into the panel's line edits and
 * then read back the texts on screen, the optical model in the list, or both. Typing an angle or
 * an energy turns the crystal about its front end, whereas typing a position or a length keeps its
 * angle. Functions ending in _data fill a table, and Qt Test then calls the matching test function
 * once for each row.
 */
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <cmath>
#include <memory>

#include "gui/optics/ACrystal.h"
#include "model/optics/CrystalList.h"
#include "model/optics/Units.h"
#include "model/geometry/Angle.h"
#include "gui/optics/FieldColour.h"
#include "support/GuiSupport.h"

namespace {

// These are the object names by which the line edits are found, and also the order of the expected
// lists. Adding or moving an entry means changing the lists in the data tables and the header
// titles too.
const char* const kFieldNames[] = {"X", "Y", "Deg", "Energy", "Length", "InBeamC", "BeamW"};

// The seven texts of a crystal row, in the order X, Y, Deg, Energy, Length,
// InBeamC, BeamW.
QStringList fieldTexts(const ACrystal& c)
{
    QStringList texts;
    for (const char* name : kFieldNames)
        texts << GuiSupport::fieldText(&c, name);
    return texts;
}

// One crystal in a list of its own, converted with d = 3.13553, and the
// panel that shows it.
struct OneCrystal {
    OneCrystal(double angleDeg, double centreX, double centreY, double length)
    {
        // The spacing goes in first, because the row is converted with list.spacing(). The panel
        // comes last, since it is built for row 0 of a list that must already hold it.
        list.setSpacing(3.13553);
        list.setRows({CrystalRow::of(CrystalOptics(angleDeg, centreX, centreY, length), list.spacing())});
        panel = std::make_unique<ACrystal>(&list, 0);
    }
    // The crystal's optical model, as the list holds it.
    const CrystalOptics& model() const { return list.optics(0); }
    ACrystal* get() const { return panel.get(); }
    ACrystal* operator->() const { return panel.get(); }

    CrystalList list;
    // Declared after the list, so it is destroyed before it: the panel was given the list's
    // address.
    std::unique_ptr<ACrystal> panel;
};

QString frontEnd(const OneCrystal& c)
{
    return QString::asprintf("%.5f, %.5f", c.model().surface.x, c.model().surface.y);
}

// The panel of the worked example: 8 keV at the rounded angle, centred on
// (100, 0), 10 long.
std::unique_ptr<OneCrystal> exampleCrystal()
{
    return std::make_unique<OneCrystal>(14.308084, 100, 0, 10);
}

// The six half-lines must follow the surface after every change of the model:
// incident ones back along -x from the front end, the centre and the rear end;
// reflected ones from the same points along twice the crystal angle.
void verifyRaysFollowSurface(const OneCrystal& one)
{
    // The QVERIFY2 macros return from this helper only, not from the test that called it, so the
    // callers run it as their last step.
    const CrystalOptics& c = one.model();
    const Line& s = c.surface;
    const double x0 = s.x, y0 = s.y;
    // The checks below use ==, so these points need the same arithmetic as the model's own. Taking
    // the centre as the mean of both ends, for instance, could differ in the last bit.
    const double mx = x0 + s.length / 2 * s.ux, my = y0 + s.length / 2 * s.uy;
    const double x1 = x0 + s.length * s.ux, y1 = y0 + s.length * s.uy;
    const struct {
        const HRay* ray;
        double x, y;
        bool reflected;
        const char* name;
    } rays[] = {
        {&c.incidentStart, x0, y0, false, "incidentStart"},
        {&c.incidentCentre, mx, my, false, "incidentCentre"},
        {&c.incidentEnd, x1, y1, false, "incidentEnd"},
        {&c.reflectedStart, x0, y0, true, "reflectedStart"},
        {&c.reflectedCentre, mx, my, true, "reflectedCentre"},
        {&c.reflectedEnd, x1, y1, true, "reflectedEnd"},
    };
    // Grouping matters here as well: angleDeg * PI / 90 is equal on paper but may round
    // differently. For 14.308084 degrees the reflected rays leave at 28.616168.
    const double outRad = 2 * s.angleDeg / 180 * Geom::PI;
    for (const auto& r : rays) {
        QVERIFY2(r.ray->x == r.x && r.ray->y == r.y, r.name);
        QVERIFY2(r.ray->valid && r.ray->rayValid && r.ray->rayType == 1, r.name);
        if (r.reflected) {
            QVERIFY2(r.ray->angleDeg == 2 * s.angleDeg, r.name);
            QVERIFY2(r.ray->ux == std::cos(outRad) && r.ray->uy == std::sin(outRad), r.name);
        } else {
            QVERIFY2(r.ray->angleDeg == 180 && r.ray->angleRad == Geom::PI, r.name);
            // The double nearest to pi is not pi itself, so its sine comes out as this tiny number
            // and not as 0.
            QVERIFY2(r.ray->ux == -1 && r.ray->uy == 1.2246467991473532e-16, r.name);
            QVERIFY2(r.ray->vx == -1 && r.ray->vy == 1.2246467991473532e-16, r.name);
        }
    }
}

}

// One crystal row: the figures it shows for a model, and what each of its
// fields does when the user types into it.
class TstACrystal : public KirondelTest {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { units.setD(3.13553); }

    void constructedFields_data();
    void constructedFields();

    void editFields_data();
    void editFields();
    void editEmitsUpdatedOnce_data();
    void editEmitsUpdatedOnce();
    void angleTurnsAboutTheFrontEnd();
    void lengthKeepsTheCentre();
    void negativeLengthPutsTheRearEndBehind();
    void zeroLengthPutsAllRaysOnOnePoint();
    void readOutsIgnoreTyping_data();
    void readOutsIgnoreTyping();
    void reflectedCentreAt45PointsUp();
    void anEnergyWithNoBraggAngleIsFlagged_data();
    void anEnergyWithNoBraggAngleIsFlagged();

    void headerShowsTitles();
    void headerIgnoresTyping_data();
    void headerIgnoresTyping();
};

void TstACrystal::constructedFields_data()
{
    // The first four columns go to OneCrystal in its own argument order; the last two are what
    // should come out. The energy text follows hc / (2 d sin angle), and the last of the seven
    // texts is the length times the sine of the angle.
    QTest::addColumn<double>("angle");
    QTest::addColumn<double>("cx");
    QTest::addColumn<double>("cy");
    QTest::addColumn<double>("length");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("frontEnd");

    // The angle argument is rounded, so the energy is not exactly 8 keV.
    QTest::newRow("8 keV at the rounded angle")
        << 14.308084 << 100.0 << 0.0 << 10.0
        << QStringList{"  100.00000", "    0.00000", "  14.308084", " 8000.0002", "  10.00000", "    0.00000",
                       "    2.47136"}
        << "95.15510, -1.23568";
    // A flat crystal reflects no energy: hc / 0.
    QTest::newRow("angle 0 shows a dash")
        << 0.0 << 0.0 << 0.0 << 10.0
        << QStringList{"    0.00000", "    0.00000", "   0.000000", "–", "  10.00000", "    0.00000",
                       "    0.00000"}
        << "-5.00000, 0.00000";
    // hc / 2d is 1977.0859 eV here; divided by sin 45 = 0.70711 it gives 2796.0217. The front end
    // lies half a length back from the centre: -5 * 0.70711 = -3.53553 on both axes.
    QTest::newRow("45 degrees")
        << 45.0 << 0.0 << 0.0 << 10.0
        << QStringList{"    0.00000", "    0.00000", "  45.000000", " 2796.0217", "  10.00000", "    0.00000",
                       "    7.07107"}
        << "-3.53553, -3.53553";
    // Without length both ends fall on the centre, but the angle survives and so does the energy:
    // 1977.0859 / sin 20 = 5780.6125.
    QTest::newRow("zero length sits on its centre")
        << 20.0 << 3.0 << 4.0 << 0.0
        << QStringList{"    3.00000", "    4.00000", "  20.000000", " 5780.6125", "   0.00000", "    4.00000",
                       "    0.00000"}
        << "3.00000, 4.00000";
    // A negative length starts the segment at the far side, pointing back
    // along -x (angle 0 by the arc-sine rule); the turn about its midpoint then
    // sets the direction from the angle alone, so the segment of length 10
    // starts where the midpoint would be and its centre lies 10 along it.
    QTest::newRow("negative length")
        << 30.0 << 0.0 << 0.0 << -10.0
        << QStringList{"    8.66025", "    5.00000", "  30.000000", " 3954.1718", "  10.00000", "    5.00000",
                       "    5.00000"}
        << "4.33013, 2.50000";
    // The -1 degree of an unreachable energy, as the arrangement passes it.
    QTest::newRow("minus one degree")
        << -1.0 << 0.0 << 0.0 << 10.0
        << QStringList{"    0.00000", "    0.00000", "  -1.000000", "–", "  10.00000", "    0.00000",
                       "   -0.17452"}
        << "-4.99924, 0.08726";
}

void TstACrystal::constructedFields()
{
    QFETCH(double, angle);
    QFETCH(double, cx);
    QFETCH(double, cy);
    QFETCH(double, length);
    QFETCH(QStringList, fields);
    QFETCH(QString, frontEnd);

    const OneCrystal one(angle, cx, cy, length);
    const ACrystal& c = *one.panel;
    QCOMPARE(fieldTexts(c), fields);
    // The fetched column hides the helper of the same name, hence the leading colons.
    QCOMPARE(::frontEnd(one), frontEnd);
    QCOMPARE(c.No->text(), QStringLiteral("1"));
    QCOMPARE(FieldColour::background(c.InBeamC), QColor(255, 255, 224));
    QCOMPARE(FieldColour::background(c.BeamW), QColor(255, 255, 224));
    verifyRaysFollowSurface(one);
}

void TstACrystal::editFields_data()
{
    // Deg and Energy rows keep the front end, as the last column shows; X, Y and Length rows move
    // it. The padding blanks belong to the expected texts, because the fields are compared as
    // strings.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("frontEnd");

    // Starting from ACrystal(14.308084, 100, 0, 10), front end (95.15510, -1.23568).
    QTest::newRow("energy 8000 keeps the unrounded angle")
        << "Energy" << "8000"
        << QStringList{"  100.00000", "    0.00000", "  14.308084", " 8000.0000", "  10.00000", "    0.00000",
                       "    2.47136"}
        << "95.15510, -1.23568";
    // No sine can be 1977.0859 / 1000, so the angle becomes -1. Turned about the front end, the
    // centre lands at y = -1.23568 + 5 sin(-1) = -1.32294, and the beam width is 10 sin(-1) =
    // -0.17452.
    QTest::newRow("energy below the cut-off gives -1 degree")
        << "Energy" << "1000"
        << QStringList{"  100.15433", "   -1.32294", "  -1.000000", "–", "  10.00000", "   -1.32294",
                       "   -0.17452"}
        << "95.15510, -1.23568";
    QTest::newRow("empty energy reads as 0, unreachable")
        << "Energy" << ""
        << QStringList{"  100.15433", "   -1.32294", "  -1.000000", "–", "  10.00000", "   -1.32294",
                       "   -0.17452"}
        << "95.15510, -1.23568";
    // The sine is 1977.0859 / -8000 = -0.24714, which does have an angle, so the -1 degree is not
    // used. The centre now lies as far below the front end as it was above: -1.23568 - 1.23568 =
    // -2.47136.
    QTest::newRow("negative energy gives a negative angle")
        << "Energy" << "-8000"
        << QStringList{"  100.00000", "   -2.47136", " -14.308084", "–", "  10.00000", "   -2.47136",
                       "   -2.47136"}
        << "95.15510, -1.23568";
    // The centre is found again from the fixed front end: 95.15510 + 5 cos 20 = 99.85356 and
    // -1.23568 + 5 sin 20 = 0.47442.
    QTest::newRow("angle 20 turns about the front end")
        << "Deg" << "20"
        << QStringList{"   99.85356", "    0.47442", "  20.000000", " 5780.6125", "  10.00000", "    0.47442",
                       "    3.42020"}
        << "95.15510, -1.23568";
    QTest::newRow("angle 0 shows a dash")
        << "Deg" << "0"
        << QStringList{"  100.15510", "   -1.23568", "   0.000000", "–", "  10.00000", "   -1.23568",
                       "    0.00000"}
        << "95.15510, -1.23568";
    QTest::newRow("unreadable angle reads as 0")
        << "Deg" << "abc"
        << QStringList{"  100.15510", "   -1.23568", "   0.000000", "–", "  10.00000", "   -1.23568",
                       "    0.00000"}
        << "95.15510, -1.23568";
    QTest::newRow("x moves the centre")
        << "X" << "-5"
        << QStringList{"   -5.00000", "    0.00000", "  14.308084", " 8000.0002", "  10.00000", "    0.00000",
                       "    2.47136"}
        << "-9.84490, -1.23568";
    QTest::newRow("x with surrounding blanks")
        << "X" << "  12.5 "
        << QStringList{"   12.50000", "    0.00000", "  14.308084", " 8000.0002", "  10.00000", "    0.00000",
                       "    2.47136"}
        << "7.65510, -1.23568";
    QTest::newRow("y moves the centre")
        << "Y" << "7"
        << QStringList{"  100.00000", "    7.00000", "  14.308084", " 8000.0002", "  10.00000", "    7.00000",
                       "    2.47136"}
        << "95.15510, 5.76432";
    // The centre is held and the front end moves out to 100 - 10 cos 14.308084 = 90.31019, while
    // the beam width doubles.
    QTest::newRow("length 20 keeps the centre")
        << "Length" << "20"
        << QStringList{"  100.00000", "    0.00000", "  14.308084", " 8000.0002", "  20.00000", "    0.00000",
                       "    4.94271"}
        << "90.31019, -2.47136";
    QTest::newRow("length 5")
        << "Length" << "5"
        << QStringList{"  100.00000", "    0.00000", "  14.308084", " 8000.0002", "   5.00000", "    0.00000",
                       "    1.23568"}
        << "97.57755, -0.61784";
    // Construction turned -10 into 10 in the table above, but an edit leaves the sign. The front
    // end changes sides, 100 + 4.84490 = 104.84490, and the beam width becomes negative.
    QTest::newRow("negative length is kept as typed")
        << "Length" << "-10"
        << QStringList{"  100.00000", "    0.00000", "  14.308084", " 8000.0002", " -10.00000", "    0.00000",
                       "   -2.47136"}
        << "104.84490, 1.23568";
    QTest::newRow("zero length")
        << "Length" << "0"
        << QStringList{"  100.00000", "    0.00000", "  14.308084", " 8000.0002", "   0.00000", "    0.00000",
                       "    0.00000"}
        << "100.00000, 0.00000";
}

void TstACrystal::editFields()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QStringList, fields);
    QFETCH(QString, frontEnd);

    auto c = exampleCrystal();
    GuiSupport::typeInto(c->get(), field.toLatin1().constData(), typed);
    QCOMPARE(fieldTexts(*c->panel), fields);
    QCOMPARE(::frontEnd(*c), frontEnd);
    verifyRaysFollowSurface(*c);
}

void TstACrystal::editEmitsUpdatedOnce_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("announced");
    QTest::newRow("X") << "X" << "3" << 1;
    QTest::newRow("Y") << "Y" << "3" << 1;
    QTest::newRow("Deg") << "Deg" << "12" << 1;
    QTest::newRow("Energy") << "Energy" << "9000" << 1;
    QTest::newRow("Length") << "Length" << "7" << 1;
    // Another text of the same value is still an edit: the row is
    // recomputed and announced.
    QTest::newRow("Deg same value") << "Deg" << "14.3080840" << 1;
    // The text the panel wrote, typed again ("=" below), is no edit at all.
    for (const char* f : {"X", "Y", "Deg", "Energy", "Length"})
        QTest::newRow(qPrintable(QStringLiteral("%1 as written").arg(QLatin1String(f)))) << f << "=" << 0;
    // 10 eV has no Bragg angle, yet it sets the crystal to -1 degree, so it is announced like
    // other edits.
    QTest::newRow("unreachable energy") << "Energy" << "10" << 1;
}

void TstACrystal::editEmitsUpdatedOnce()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    auto c = exampleCrystal();
    QFETCH(int, announced);
    // The spy has to exist before the typing, or the signal would be missed. The SIGNAL form is
    // matched by its text at run time, so a renamed signal would show up as a count of 0 and not
    // as a build error.
    QSignalSpy spy(c->get(), SIGNAL(updated()));
    // The mark stands for the field's present text, padding included, which can only be read once
    // the panel exists. The row typing 14.3080840 is different: equal in value but not as text,
    // and therefore an edit.
    if (typed == QLatin1String("="))
        typed = c->panel->findChild<QLineEdit*>(field)->text();
    GuiSupport::typeInto(c->get(), field.toLatin1().constData(), typed);
    QCOMPARE(spy.count(), announced);
}

void TstACrystal::angleTurnsAboutTheFrontEnd()
{
    auto c = exampleCrystal();
    const Line& s = c->model().surface;
    // s refers to the model in the list and follows each edit, whereas these three are copies
    // taken before the first one.
    const double x0 = s.x, y0 = s.y, length = s.length;
    for (const char* angle : {"20", "-30", "90", "0"}) {
        GuiSupport::typeInto(c->get(), "Deg", QString::fromLatin1(angle));
        QCOMPARE(s.x, x0);
        QCOMPARE(s.y, y0);
        QCOMPARE(s.length, length);
        QCOMPARE(s.angleDeg, QString::fromLatin1(angle).toDouble());
    }
}

void TstACrystal::lengthKeepsTheCentre()
{
    auto one = exampleCrystal();
    ACrystal* c = one->get();
    const double x = c->X->text().toDouble(), y = c->Y->text().toDouble();
    const double width = c->BeamW->text().toDouble();
    // The centre stays up to rounding in the last decimal (the y of 0 may
    // come back as -0.00000).
    for (const char* length : {"20", "2.5", "40", "10"}) {
        GuiSupport::typeInto(c, "Length", QString::fromLatin1(length));
        QVERIFY2(std::fabs(c->X->text().toDouble() - x) <= 1e-5, length);
        QVERIFY2(std::fabs(c->Y->text().toDouble() - y) <= 1e-5, length);
        // At a fixed angle the beam width grows with the length. The scale is taken against the
        // starting length of 10, not the previous step: 2.5 gives 0.25, and the final 10 gives 1
        // again.
        const double scale = QString::fromLatin1(length).toDouble() / 10;
        QVERIFY2(std::fabs(c->BeamW->text().toDouble() - width * scale) <= 1e-5, length);
    }
}

void TstACrystal::negativeLengthPutsTheRearEndBehind()
{
    auto c = exampleCrystal();
    GuiSupport::typeInto(c->get(), "Length", QStringLiteral("-10"));
    // The rear end P0 + L u now lies on the source side of the front end.
    const CrystalOptics& m = c->model();
    // The front end is now at (104.84490, 1.23568); adding -10 times the direction leads to
    // (95.15510, -1.23568), where the front end was before the edit.
    const Point rear = m.rearEnd();
    QVERIFY(rear.x < m.surface.x);
    QVERIFY(rear.y < m.surface.y);
    QCOMPARE(QString::asprintf("%.5f, %.5f", rear.x, rear.y), QStringLiteral("95.15510, -1.23568"));
    QCOMPARE(m.incidentEnd.x, rear.x);
    QCOMPARE(m.reflectedEnd.y, rear.y);
}

void TstACrystal::zeroLengthPutsAllRaysOnOnePoint()
{
    auto c = exampleCrystal();
    GuiSupport::typeInto(c->get(), "Length", QStringLiteral("0"));
    const CrystalOptics& m = c->model();
    for (const HRay* r : {&m.incidentStart, &m.incidentCentre, &m.incidentEnd, &m.reflectedStart,
                          &m.reflectedCentre, &m.reflectedEnd}) {
        // QCOMPARE allows doubles a small relative difference, but against 0.0 that leaves no
        // room: each y must be exactly zero.
        QCOMPARE(r->x, 100.0);
        QCOMPARE(r->y, 0.0);
    }
}

void TstACrystal::readOutsIgnoreTyping_data()
{
    QTest::addColumn<QString>("field");
    QTest::newRow("InBeamC") << "InBeamC";
    QTest::newRow("BeamW") << "BeamW";
}

void TstACrystal::readOutsIgnoreTyping()
{
    QFETCH(QString, field);
    auto c = exampleCrystal();
    const QStringList before = fieldTexts(*c->panel);
    const QString front = frontEnd(*c);
    QSignalSpy spy(c->get(), SIGNAL(updated()));

    auto* readOut = c->panel->findChild<QLineEdit*>(field);
    QVERIFY(readOut->isReadOnly());
    // ClickFocus lets the mouse reach the field, to select and copy its text, but keeps it out of
    // the Tab order.
    QCOMPARE(readOut->focusPolicy(), Qt::ClickFocus);
    GuiSupport::typeInto(c->get(), field.toLatin1().constData(), QStringLiteral("123"));
    QCOMPARE(fieldTexts(*c->panel), before);
    QCOMPARE(frontEnd(*c), front);
    QCOMPARE(spy.count(), 0);

    // The next change of the crystal rewrites the read-out.
    GuiSupport::typeInto(c->get(), "Length", QStringLiteral("10"));
    // The typed 10 differs as text from the padded 10.00000 in the field, so it counts as an edit
    // and updated() comes once, but it leads to the same figures as before.
    QCOMPARE(fieldTexts(*c->panel), before);
    QCOMPARE(spy.count(), 1);
}

void TstACrystal::anEnergyWithNoBraggAngleIsFlagged_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");
    // Below the cut-off hc / 2d = 1977.0859 eV: the -1 degree.
    QTest::newRow("15.5 eV") << "15.5" << "-113284.4296";
    // 1977.08 misses the cut-off by only 0.0059 eV. The saved figure is the same as for 15.5
    // because it comes from the -1 degree, not from the typed energy: 1977.0859 / sin(-1) =
    // -113284.4296.
    QTest::newRow("just below the cut-off") << "1977.08" << "-113284.4296";
    // A negative energy has a negative angle, which reflects nothing either.
    QTest::newRow("negative") << "-8000" << "-8000.0000";
}

void TstACrystal::anEnergyWithNoBraggAngleIsFlagged()
{
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    auto c = exampleCrystal();
    ACrystal* panel = c->get();
    // Remembered so that the last step can check that the colour comes back.
    const QColor normal = FieldColour::background(panel->Energy);
    QVERIFY(normal != FieldColour::noBraggAngle());
    QVERIFY(c->list.row(0).hasBraggAngle());
    GuiSupport::typeInto(panel, "Energy", typed);

    // The field names no energy, turns red and says what d can reflect; the
    // row keeps the figures a layout file has always carried.
    QCOMPARE(panel->Energy->text(), QStringLiteral("–"));
    QCOMPARE(FieldColour::background(panel->Energy), FieldColour::noBraggAngle());
    QCOMPARE(panel->Energy->toolTip(),
             QStringLiteral("No Bragg angle: with d = 3.13553 Å no energy below 1977.0859 eV is reflected."));
    QCOMPARE(c->list.row(0).text(CrystalRow::Energy), saved);
    QVERIFY(!c->list.row(0).hasBraggAngle());
    QCOMPARE(c->list.withoutBraggAngle(), qsizetype(1));

    // A visit with Return leaves the crystal as it is.
    const CrystalRow before = c->list.row(0);
    QSignalSpy spy(panel, SIGNAL(updated()));
    panel->Energy->setFocus();
    // The field holds a dash, which is no number; Return on this unedited text must not be taken
    // as a new energy.
    QTest::keyClick(panel->Energy, Qt::Key_Return);
    QCOMPARE(spy.count(), 0);
    QVERIFY(c->list.row(0) == before);

    // Just above the cut-off the crystal reflects again (near 90 degrees).
    GuiSupport::typeInto(panel, "Energy", QStringLiteral("1977.09"));
    // The sine is 1977.0859 / 1977.09 = 0.999998, which makes the angle about 89.9 degrees.
    QVERIFY(c->list.row(0).hasBraggAngle());
    QCOMPARE(panel->Energy->text(), QStringLiteral(" 1977.0900"));
    QCOMPARE(FieldColour::background(panel->Energy), normal);
    QVERIFY(!panel->Energy->toolTip().contains(QStringLiteral("Bragg")));
    QCOMPARE(c->list.withoutBraggAngle(), qsizetype(0));
}

void TstACrystal::reflectedCentreAt45PointsUp()
{
    const OneCrystal c(45, 0, 0, 10);
    // The reflected ray leaves at twice the crystal angle, 90 degrees here. PI / 2 is rounded as a
    // double, so its cosine comes out near 6e-17 and not 0, while the sine rounds to 1.0; hence
    // the tolerance on ux only.
    QCOMPARE(c.model().reflectedCentre.angleDeg, 90.0);
    QCOMPARE(c.model().reflectedCentre.uy, 1.0);
    QVERIFY(std::fabs(c.model().reflectedCentre.ux) < 1e-15);

    // The same after the angle is typed.
    auto typed = exampleCrystal();
    GuiSupport::typeInto(typed->get(), "Deg", QStringLiteral("45"));
    const HRay& r = typed->model().reflectedCentre;
    QCOMPARE(r.angleDeg, 90.0);
    QCOMPARE(r.uy, 1.0);
    QVERIFY(std::fabs(r.ux) < 1e-15);
}

void TstACrystal::headerShowsTitles()
{
    // The header is an ACrystal too, made without a list being passed in. It has no parent, as the
    // last check confirms, so this pointer owns it.
    std::unique_ptr<ACrystal> header(ACrystal::createHeader());
    QCOMPARE(header->No->text(), QString());
    QCOMPARE(fieldTexts(*header), (QStringList{"Pos. X", "Pos. Y", "Angle [deg]", "Energy[eV]", "Length",
                                               "In Beam C.", "Beam W."}));
    for (const char* name : kFieldNames) {
        auto* edit = header->findChild<QLineEdit*>(QString::fromLatin1(name));
        QCOMPARE(FieldColour::background(edit), QColor(240, 240, 224));
        QVERIFY2(edit->isReadOnly(), name);
    }
    QVERIFY(header->parent() == nullptr);
}

void TstACrystal::headerIgnoresTyping_data()
{
    QTest::addColumn<QString>("field");
    for (const char* name : kFieldNames)
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TstACrystal::headerIgnoresTyping()
{
    QFETCH(QString, field);
    std::unique_ptr<ACrystal> header(ACrystal::createHeader());
    header->show();
    QVERIFY(QTest::qWaitForWindowExposed(header.get()));
    const QStringList titles = fieldTexts(*header);
    QSignalSpy spy(header.get(), SIGNAL(updated()));

    auto* edit = header->findChild<QLineEdit*>(field);
    // In an editable field, Backspace would take the last letter off the title, the digits would
    // be added, and Return and Tab would finish the edit. Here none of this may change a text or
    // raise updated().
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, QStringLiteral("42"));
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClick(edit, Qt::Key_Tab);
    // The same again through the ordinary typing helper.
    GuiSupport::typeInto(header.get(), field.toLatin1().constData(), QStringLiteral("7"));

    QCOMPARE(fieldTexts(*header), titles);
    QCOMPARE(spy.count(), 0);
}

// The class with Q_OBJECT is declared in a .cpp and not in a header, so its moc code has to be
// included here, after the class.
KIRONDEL_GUI_TEST_MAIN(TstACrystal)
#include "tst_acrystal.moc"
