#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <cmath>
#include <memory>

#include "gui/optics/CrystalTable.h"
#include "gui/optics/CrystalTableModel.h"
#include "model/optics/CrystalList.h"
#include "model/geometry/BraggLaw.h"
#include "model/geometry/Angle.h"
#include "gui/optics/FieldColour.h"
#include "support/GuiSupport.h"

namespace {

const char* const kFieldNames[] = {"X", "Y", "Deg", "Energy", "Length", "InBeamC", "BeamW"};

// One crystal in a list of its own, converted with d = 3.13553, and the
// table that shows it.
struct OneCrystal {
    OneCrystal(double angleDeg, double centreX, double centreY, double length) : model(list)
    {
        list.setSpacing(3.13553);
        model.setRows({CrystalRow::of(CrystalOptics(angleDeg, centreX, centreY, length), list.spacing())});
        view.setModel(&model);
        view.show();
    }
    // The crystal's optical model, as the list holds it.
    const CrystalOptics& optics() const { return list.optics(0); }
    CrystalTable* table() { return &view; }
    const CrystalTable* table() const { return &view; }
    QString text(const char* field) const { return GuiSupport::cellText(&view, 0, field); }
    void type(const char* field, const QString& text) { GuiSupport::typeIntoCell(&view, 0, field, text); }

    CrystalList list;
    CrystalTableModel model;
    CrystalTable view;
};

// The seven texts of a crystal row, in the order X, Y, Deg, Energy, Length,
// InBeamC, BeamW.
QStringList fieldTexts(const OneCrystal& c)
{
    QStringList texts;
    for (const char* name : kFieldNames)
        texts << c.text(name);
    return texts;
}

QString frontEnd(const OneCrystal& c)
{
    return QString::asprintf("%.5f, %.5f", c.optics().surface.x, c.optics().surface.y);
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
    const CrystalOptics& c = one.optics();
    const Line& s = c.surface;
    const double x0 = s.x, y0 = s.y;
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
    const double outRad = 2 * s.angleDeg / 180 * Geom::PI;
    for (const auto& r : rays) {
        QVERIFY2(r.ray->x == r.x && r.ray->y == r.y, r.name);
        QVERIFY2(r.ray->valid && r.ray->rayValid && r.ray->rayType == 1, r.name);
        if (r.reflected) {
            QVERIFY2(r.ray->angleDeg == 2 * s.angleDeg, r.name);
            QVERIFY2(r.ray->ux == std::cos(outRad) && r.ray->uy == std::sin(outRad), r.name);
        } else {
            QVERIFY2(r.ray->angleDeg == 180 && r.ray->angleRad == Geom::PI, r.name);
            QVERIFY2(r.ray->ux == -1 && r.ray->uy == 1.2246467991473532e-16, r.name);
            QVERIFY2(r.ray->vx == -1 && r.ray->vy == 1.2246467991473532e-16, r.name);
        }
    }
}

}

// One crystal row: the figures it shows for a model, and what each of its
// fields does when the user types into it.
class TstCrystalTable : public KirondelTest {
    Q_OBJECT
private Q_SLOTS:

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
};

void TstCrystalTable::constructedFields_data()
{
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
    QTest::newRow("45 degrees")
        << 45.0 << 0.0 << 0.0 << 10.0
        << QStringList{"    0.00000", "    0.00000", "  45.000000", " 2796.0217", "  10.00000", "    0.00000",
                       "    7.07107"}
        << "-3.53553, -3.53553";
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

void TstCrystalTable::constructedFields()
{
    QFETCH(double, angle);
    QFETCH(double, cx);
    QFETCH(double, cy);
    QFETCH(double, length);
    QFETCH(QStringList, fields);
    QFETCH(QString, frontEnd);

    const OneCrystal one(angle, cx, cy, length);
    QCOMPARE(fieldTexts(one), fields);
    QCOMPARE(::frontEnd(one), frontEnd);
    QCOMPARE(one.model.headerData(0, Qt::Vertical).toString(), QStringLiteral("1"));
    QCOMPARE(GuiSupport::cellBackground(one.table(), 0, "InBeamC"), QColor(255, 255, 224));
    QCOMPARE(GuiSupport::cellBackground(one.table(), 0, "BeamW"), QColor(255, 255, 224));
    verifyRaysFollowSurface(one);
}

void TstCrystalTable::editFields_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("frontEnd");

    // Starting from the crystal at 14.308084 degrees centred on (100, 0), 10 long, front end (95.15510, -1.23568).
    QTest::newRow("energy 8000 keeps the unrounded angle")
        << "Energy" << "8000"
        << QStringList{"  100.00000", "    0.00000", "  14.308084", " 8000.0000", "  10.00000", "    0.00000",
                       "    2.47136"}
        << "95.15510, -1.23568";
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
    QTest::newRow("negative energy gives a negative angle")
        << "Energy" << "-8000"
        << QStringList{"  100.00000", "   -2.47136", " -14.308084", "–", "  10.00000", "   -2.47136",
                       "   -2.47136"}
        << "95.15510, -1.23568";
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

void TstCrystalTable::editFields()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QStringList, fields);
    QFETCH(QString, frontEnd);

    auto c = exampleCrystal();
    c->type(field.toLatin1().constData(), typed);
    QCOMPARE(fieldTexts(*c), fields);
    QCOMPARE(::frontEnd(*c), frontEnd);
    verifyRaysFollowSurface(*c);
}

void TstCrystalTable::editEmitsUpdatedOnce_data()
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
    QTest::newRow("unreachable energy") << "Energy" << "10" << 1;
}

void TstCrystalTable::editEmitsUpdatedOnce()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    auto c = exampleCrystal();
    QFETCH(int, announced);
    QSignalSpy spy(&c->model, &CrystalTableModel::crystalEdited);
    if (typed == QLatin1String("="))
        typed = c->text(qPrintable(field));
    c->type(field.toLatin1().constData(), typed);
    QCOMPARE(spy.count(), announced);
}

void TstCrystalTable::angleTurnsAboutTheFrontEnd()
{
    auto c = exampleCrystal();
    const Line& s = c->optics().surface;
    const double x0 = s.x, y0 = s.y, length = s.length;
    for (const char* angle : {"20", "-30", "90", "0"}) {
        c->type("Deg", QString::fromLatin1(angle));
        QCOMPARE(s.x, x0);
        QCOMPARE(s.y, y0);
        QCOMPARE(s.length, length);
        QCOMPARE(s.angleDeg, QString::fromLatin1(angle).toDouble());
    }
}

void TstCrystalTable::lengthKeepsTheCentre()
{
    auto one = exampleCrystal();
    OneCrystal* c = one.get();
    const double x = c->text("X").toDouble(), y = c->text("Y").toDouble();
    const double width = c->text("BeamW").toDouble();
    // The centre stays up to rounding in the last decimal (the y of 0 may
    // come back as -0.00000).
    for (const char* length : {"20", "2.5", "40", "10"}) {
        c->type("Length", QString::fromLatin1(length));
        QVERIFY2(std::fabs(c->text("X").toDouble() - x) <= 1e-5, length);
        QVERIFY2(std::fabs(c->text("Y").toDouble() - y) <= 1e-5, length);
        const double scale = QString::fromLatin1(length).toDouble() / 10;
        QVERIFY2(std::fabs(c->text("BeamW").toDouble() - width * scale) <= 1e-5, length);
    }
}

void TstCrystalTable::negativeLengthPutsTheRearEndBehind()
{
    auto c = exampleCrystal();
    c->type("Length", QStringLiteral("-10"));
    // The rear end P0 + L u now lies on the source side of the front end.
    const CrystalOptics& m = c->optics();
    const Point rear = m.rearEnd();
    QVERIFY(rear.x < m.surface.x);
    QVERIFY(rear.y < m.surface.y);
    QCOMPARE(QString::asprintf("%.5f, %.5f", rear.x, rear.y), QStringLiteral("95.15510, -1.23568"));
    QCOMPARE(m.incidentEnd.x, rear.x);
    QCOMPARE(m.reflectedEnd.y, rear.y);
}

void TstCrystalTable::zeroLengthPutsAllRaysOnOnePoint()
{
    auto c = exampleCrystal();
    c->type("Length", QStringLiteral("0"));
    const CrystalOptics& m = c->optics();
    for (const HRay* r : {&m.incidentStart, &m.incidentCentre, &m.incidentEnd, &m.reflectedStart,
                          &m.reflectedCentre, &m.reflectedEnd}) {
        QCOMPARE(r->x, 100.0);
        QCOMPARE(r->y, 0.0);
    }
}

void TstCrystalTable::readOutsIgnoreTyping_data()
{
    QTest::addColumn<QString>("field");
    QTest::newRow("InBeamC") << "InBeamC";
    QTest::newRow("BeamW") << "BeamW";
}

void TstCrystalTable::readOutsIgnoreTyping()
{
    QFETCH(QString, field);
    auto c = exampleCrystal();
    const QStringList before = fieldTexts(*c);
    const QString front = frontEnd(*c);
    QSignalSpy spy(&c->model, &CrystalTableModel::crystalEdited);

    // The cell opens no editor: keys typed on it go nowhere.
    QVERIFY(!GuiSupport::cellEditable(c->table(), 0, qPrintable(field)));
    QVERIFY(!GuiSupport::openCell(c->table(), 0, qPrintable(field)));
    QTest::keyClicks(c->table(), QStringLiteral("123"));
    QTest::keyClick(c->table(), Qt::Key_Return);
    QCOMPARE(fieldTexts(*c), before);
    // Nor does the model take a text for it.
    QVERIFY(!c->model.setData(GuiSupport::cellIndex(c->table(), 0, qPrintable(field)), QStringLiteral("123")));
    QCOMPARE(fieldTexts(*c), before);
    QCOMPARE(frontEnd(*c), front);
    QCOMPARE(spy.count(), 0);

    // The next change of the crystal rewrites the read-out.
    c->type("Length", QStringLiteral("10"));
    QCOMPARE(fieldTexts(*c), before);
    QCOMPARE(spy.count(), 1);
}

void TstCrystalTable::anEnergyWithNoBraggAngleIsFlagged_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");
    // Below the cut-off hc / 2d = 1977.0859 eV: the -1 degree.
    QTest::newRow("15.5 eV") << "15.5" << "-113284.4296";
    QTest::newRow("just below the cut-off") << "1977.08" << "-113284.4296";
    // A negative energy has a negative angle, which reflects nothing either.
    QTest::newRow("negative") << "-8000" << "-8000.0000";
}

void TstCrystalTable::anEnergyWithNoBraggAngleIsFlagged()
{
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    auto c = exampleCrystal();
    const QColor normal = GuiSupport::cellBackground(c->table(), 0, "Energy");
    QVERIFY(normal != FieldColour::noBraggAngle());
    QVERIFY(c->list.row(0).hasBraggAngle());
    c->type("Energy", typed);

    // The field names no energy, turns red and says what d can reflect; the
    // row keeps the figures a layout file has always carried.
    QCOMPARE(c->text("Energy"), QStringLiteral("–"));
    QCOMPARE(GuiSupport::cellBackground(c->table(), 0, "Energy"), FieldColour::noBraggAngle());
    QCOMPARE(GuiSupport::cellToolTip(c->table(), 0, "Energy"),
             QStringLiteral("No Bragg angle: with d = 3.13553 Å no energy below 1977.0859 eV is reflected."));
    QCOMPARE(c->list.row(0).text(CrystalRow::Energy), saved);
    QVERIFY(!c->list.row(0).hasBraggAngle());
    QCOMPARE(c->list.withoutBraggAngle(), qsizetype(1));

    // A visit with Return leaves the crystal as it is.
    const CrystalRow before = c->list.row(0);
    QSignalSpy spy(&c->model, &CrystalTableModel::crystalEdited);
    QTest::keyClick(GuiSupport::openCell(c->table(), 0, "Energy"), Qt::Key_Return);
    QCOMPARE(spy.count(), 0);
    QVERIFY(c->list.row(0) == before);

    // Just above the cut-off the crystal reflects again (near 90 degrees).
    c->type("Energy", QStringLiteral("1977.09"));
    QVERIFY(c->list.row(0).hasBraggAngle());
    QCOMPARE(c->text("Energy"), QStringLiteral(" 1977.0900"));
    QCOMPARE(GuiSupport::cellBackground(c->table(), 0, "Energy"), normal);
    QVERIFY(!GuiSupport::cellToolTip(c->table(), 0, "Energy").contains(QStringLiteral("Bragg")));
    QCOMPARE(c->list.withoutBraggAngle(), qsizetype(0));
}

void TstCrystalTable::reflectedCentreAt45PointsUp()
{
    const OneCrystal c(45, 0, 0, 10);
    QCOMPARE(c.optics().reflectedCentre.angleDeg, 90.0);
    QCOMPARE(c.optics().reflectedCentre.uy, 1.0);
    QVERIFY(std::fabs(c.optics().reflectedCentre.ux) < 1e-15);

    // The same after the angle is typed.
    auto typed = exampleCrystal();
    typed->type("Deg", QStringLiteral("45"));
    const HRay& r = typed->optics().reflectedCentre;
    QCOMPARE(r.angleDeg, 90.0);
    QCOMPARE(r.uy, 1.0);
    QVERIFY(std::fabs(r.ux) < 1e-15);
}

void TstCrystalTable::headerShowsTitles()
{
    // The titles in the header row, each naming its field for scripts, in
    // the header's own colour; the number in the crystal's colour.
    const OneCrystal c(14.308084, 100, 0, 10);
    const QStringList titles{"Pos. X",     "Pos. Y",  "Angle [deg]",    "Energy[eV]",      "Length",
                             "In Beam C.", "Beam W.", "Bandwidth [eV]", "Reflectivity [%]"};
    const QStringList names{"X", "Y", "Deg", "Energy", "Length", "InBeamC", "BeamW", "Bandwidth", "Reflectivity"};
    QCOMPARE(c.model.columnCount(), int(titles.size()));
    for (int col = 0; col < c.model.columnCount(); ++col) {
        QCOMPARE(c.model.headerData(col, Qt::Horizontal).toString(), titles[col]);
        QCOMPARE(c.model.headerData(col, Qt::Horizontal, Qt::UserRole).toString(), names[col]);
        QCOMPARE(c.model.headerData(col, Qt::Horizontal, Qt::BackgroundRole).value<QColor>(), QColor(240, 240, 224));
        QCOMPARE(GuiSupport::cellEditable(c.table(), 0, qPrintable(names[col])), col < 5);
    }
    QCOMPARE(c.model.headerData(0, Qt::Vertical, Qt::ForegroundRole).value<QColor>(), QColor(0, 255, 0));
}

KIRONDEL_GUI_TEST_MAIN(TstCrystalTable)
#include "tst_crystaltable.moc"
