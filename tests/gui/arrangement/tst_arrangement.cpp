#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QSignalSpy>
#include <cmath>
#include <memory>
#include <vector>

#include "gui/app/Body.h"
#include "model/geometry/Intersect.h"
#include "gui/optics/ACrystal.h"
#include "gui/optics/CAlign.h"
#include "model/optics/Units.h"
#include "support/TestSupport.h"

#include "LayoutFigures.h"

namespace {

void flushDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Front ends are compared to five decimals; a -0 prints as 0.
QString frontEnd(const CrystalOptics& c)
{
    return QString::asprintf("%.5f, %.5f", c.surface.x + 0.0, c.surface.y + 0.0);
}

// One crystal row as the user reads it, with the front end the row does not show:
// X|Y|Deg|Energy|Length|BeamW|front end.
QString rowOf(const ACrystal& c)
{
    return QStringList{c.X->text(), c.Y->text(), c.Deg->text(), c.Energy->text(), c.Length->text(),
                       c.BeamW->text(), frontEnd(c)}
        .join(QLatin1Char('|'));
}

// The main window on screen, with the spacing of the worked examples
// (the window itself starts with the spacing its lattice panel shows).
class LayoutWindow {
public:
    LayoutWindow()
    {
        body.show();
        if (!QTest::qWaitForWindowExposed(&body))
            qWarning("main window not exposed");
        units.setD(3.13553);
    }
    ~LayoutWindow() { flushDeferredDeletes(); }

    void type(const char* field, const QString& text) { TestSupport::typeInto(body.CA, field, text); }

    void chooseType(int t)
    {
        auto* button = body.CA->findChild<QRadioButton*>(QStringLiteral("Type%1").arg(t));
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Fills the parameter row as a user would (each Return rebuilds) and picks the type.
    void build(int t, const QString& e0, const QString& de, const QString& num, const QString& dx,
               const QString& dy, const QString& length)
    {
        type("Num", num);
        type("StartE", e0);
        type("DE", de);
        type("DX", dx);
        type("DY", dy);
        type("Length", length);
        chooseType(t);
    }

    QStringList rows() const
    {
        QStringList list;
        for (const ACrystal* c : body.crystals)
            list << rowOf(*c);
        return list;
    }

    Body body;
};

}

// The rebuild of the crystal list from the parameters panel: the placement
// rules of the seven setup types, the crystal count, rotate-all, and what a
// rebuild does to the old panels.
class TstArrangement : public KirondelTest {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { countWindow = std::make_unique<LayoutWindow>(); }
    void cleanupTestCase() { countWindow.reset(); }

    void typeFigures_data();
    void typeFigures();
    void focusOfTheFirstTwo_data();
    void focusOfTheFirstTwo();

    void crystalCount_data();
    void crystalCount();
    void countAbove32BitsReadsAsZero();
    void countIsCappedAt1000_data();
    void countIsCappedAt1000();

    void rotateAllBy90_data();
    void rotateAllBy90();
    void rotateAllBy0_data();
    void rotateAllBy0();

    void rebuildRetracesOnce();
    void rebuildDropsHandEdits();
    void oldPanelsAreDisconnectedAndDeleted();
    void newPanelsAreConnected();

private:
    // One window for the many count cases; each case fills every field again.
    std::unique_ptr<LayoutWindow> countWindow;
};

void TstArrangement::typeFigures_data()
{
    addLayoutFigureRows();
}

void TstArrangement::typeFigures()
{
    QFETCH(int, type);
    QFETCH(QString, e0);
    QFETCH(QString, de);
    QFETCH(QString, num);
    QFETCH(QString, dx);
    QFETCH(QString, dy);
    QFETCH(QString, length);
    QFETCH(QStringList, rows);

    LayoutWindow w;
    w.build(type, e0, de, num, dx, dy, length);
    QCOMPARE(w.body.CA->setupType(), type);
    QCOMPARE(w.rows(), rows);
}

void TstArrangement::focusOfTheFirstTwo_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("de");
    QTest::addColumn<QString>("dx");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("throughFocus");
    // The central reflected rays of crystals 0 and 1 diverge: F lies behind
    // the row. Type 5 aims the central ray of every later crystal along the
    // line through F; type 7 aims from a point that is not the crystal's
    // centre, so its central rays run beside F.
    QTest::newRow("type 5") << 5 << "100" << "10" << "-291.67, -159.13" << true;
    QTest::newRow("type 5, parallel rays") << 5 << "0" << "10" << "0.00, 0.00" << true;
    QTest::newRow("type 7") << 7 << "100" << "55" << "-271.03, -147.87" << false;
}

void TstArrangement::focusOfTheFirstTwo()
{
    QFETCH(int, type);
    QFETCH(QString, de);
    QFETCH(QString, dx);
    QFETCH(QString, focus);
    QFETCH(bool, throughFocus);

    LayoutWindow w;
    w.build(type, "8000", de, "4", dx, "3", "10");
    const QList<ACrystal*>& c = w.body.crystals;
    QCOMPARE(c.size(), 4);
    Point f;
    intersect(c[0]->reflectedCentre, c[1]->reflectedCentre, f);
    QCOMPARE(QString::asprintf("%.2f, %.2f", f.x + 0.0, f.y + 0.0), focus);
    for (int m = 2; m < 4; ++m) {
        const double miss = c[m]->reflectedCentre.distanceTo(f);
        if (throughFocus)
            QVERIFY2(miss < 1e-9 * (1 + std::hypot(f.x, f.y)), qPrintable(QString::number(miss)));
        else
            QVERIFY2(miss > 0.1, qPrintable(QString::number(miss)));
    }
}

void TstArrangement::crystalCount_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("num");
    QTest::addColumn<int>("count");
    // Types 1 to 4 make crystal 0 before they look at the count, types 5 and
    // 7 make the first two, type 6 makes exactly the count.
    const struct {
        const char* num;
        int oneToFour, fiveSeven, six;
    } counts[] = {
        {"0", 1, 2, 0},  {"1", 1, 2, 1},   {"2", 2, 2, 2},      {"3", 3, 3, 3},
        {"-4", 1, 2, 0}, {"abc", 1, 2, 0}, {"4.5", 1, 2, 0},    {"", 1, 2, 0},
        {" 5 ", 5, 5, 5},
    };
    for (int type = 1; type <= 7; ++type) {
        for (const auto& c : counts) {
            const int count = type == 6 ? c.six : (type == 5 || type == 7) ? c.fiveSeven : c.oneToFour;
            QTest::addRow("type %d, Num \"%s\"", type, c.num) << type << QString::fromLatin1(c.num) << count;
        }
    }
}

void TstArrangement::crystalCount()
{
    QFETCH(int, type);
    QFETCH(QString, num);
    QFETCH(int, count);

    LayoutWindow& w = *countWindow;
    w.build(type, "8000", "100", "3", "10", "3", "10");
    w.type("Num", num);
    QCOMPARE(w.body.crystals.size(), count);
    QCOMPARE(w.body.CA->Num->text(), num);
    QCOMPARE(w.body.shapes.size(), 10 * count);
    if (count == 1 && type <= 4) {
        QCOMPARE(w.body.crystals[0]->X->text(), QStringLiteral("    0.00000"));
        QCOMPARE(w.body.crystals[0]->Y->text(), QStringLiteral("    0.00000"));
    }
    if (count == 1 && type == 6)
        QCOMPARE(frontEnd(*w.body.crystals[0]), QStringLiteral("0.00000, 0.00000"));
}

void TstArrangement::countAbove32BitsReadsAsZero()
{
    LayoutWindow w;
    w.build(6, "8000", "100", "3", "10", "3", "10");
    w.type("Num", "2147483648");
    QCOMPARE(w.body.crystals.size(), 0);
    QCOMPARE(w.body.CA->Num->text(), QStringLiteral("2147483648"));
    w.chooseType(3);
    QCOMPARE(w.body.crystals.size(), 1);
    QCOMPARE(w.body.CA->Num->text(), QStringLiteral("2147483648"));
}

void TstArrangement::countIsCappedAt1000_data()
{
    QTest::addColumn<QString>("num");
    QTest::newRow("100000") << "100000";
    QTest::newRow("largest 32-bit count") << "2147483647";
}

void TstArrangement::countIsCappedAt1000()
{
    QFETCH(QString, num);
    LayoutWindow w;
    w.build(6, "8000", "-1", "3", "10", "3", "10");
    w.type("Num", num);
    QCOMPARE(w.body.crystals.size(), 1000);
    QCOMPARE(w.body.CA->Num->text(), QStringLiteral("1000"));
    // The last crystal is the thousandth of the rule: front end 999 steps up
    // the plane, energy E0 + 999 dE.
    QCOMPARE(w.body.crystals.last()->Energy->text(), QStringLiteral(" 7001.0000"));
    const double step = 3 * std::cos(w.body.crystals[0]->surface.angleDeg / 180 * Optics::PI);
    QCOMPARE(w.body.crystals.last()->surface.x, 999 * step);
}

void TstArrangement::rotateAllBy90_data()
{
    QTest::addColumn<int>("type");
    for (int type = 1; type <= 7; ++type)
        QTest::addRow("type %d", type) << type;
}

void TstArrangement::rotateAllBy90()
{
    QFETCH(int, type);
    LayoutWindow w;
    w.build(type, "8000", "100", "4", "10", "3", "10");
    QList<CrystalOptics> before;
    for (const ACrystal* c : w.body.crystals)
        before << *c;

    w.type("RotateAllDeg", "90");
    QCOMPARE(w.body.crystals.size(), before.size()); // not checked yet: nothing turned
    for (int i = 0; i < before.size(); ++i)
        QCOMPARE(w.body.crystals[i]->surface.angleDeg, before[i].surface.angleDeg);
    QTest::mouseClick(w.body.CA->RotateAll, Qt::LeftButton);
    QVERIFY(w.body.CA->RotateAll->isChecked());

    // The placement is that of the unrotated layout, turned about the origin:
    // (x, y) -> (-y, x), every angle 90 degrees more.
    const QList<ACrystal*>& after = w.body.crystals;
    QCOMPARE(after.size(), before.size());
    for (int i = 0; i < after.size(); ++i) {
        const Line& s0 = before[i].surface;
        const Line& s1 = after[i]->surface;
        QVERIFY2(std::fabs(s1.x + s0.y) < 1e-9 && std::fabs(s1.y - s0.x) < 1e-9,
                 qPrintable(QStringLiteral("crystal %1: %2").arg(i).arg(frontEnd(*after[i]))));
        QCOMPARE(s1.angleDeg, s0.angleDeg + 90);
        QCOMPARE(after[i]->Deg->text(), QString::asprintf("%11.6f", s0.angleDeg + 90));
        QCOMPARE(after[i]->Energy->text(), QString::asprintf("%10.4f", braggEnergy(s0.angleDeg + 90)));
        QCOMPARE(after[i]->Length->text(), QString::asprintf("%10.5f", s0.length));
        QCOMPARE(after[i]->reflectedCentre.angleDeg, 2 * (s0.angleDeg + 90));
    }

    // Unchecking it brings the unrotated layout back.
    QTest::mouseClick(w.body.CA->RotateAll, Qt::LeftButton);
    for (int i = 0; i < before.size(); ++i) {
        QCOMPARE(w.body.crystals[i]->surface.x, before[i].surface.x);
        QCOMPARE(w.body.crystals[i]->surface.angleDeg, before[i].surface.angleDeg);
    }
}

void TstArrangement::rotateAllBy0_data()
{
    rotateAllBy90_data();
}

void TstArrangement::rotateAllBy0()
{
    QFETCH(int, type);
    LayoutWindow w;
    w.build(type, "8000", "100", "4", "10", "3", "10");
    const QStringList before = w.rows();
    QTest::mouseClick(w.body.CA->RotateAll, Qt::LeftButton);
    QVERIFY(w.body.CA->RotateAll->isChecked());
    QCOMPARE(w.body.CA->RotateAllDeg->text(), QStringLiteral("0"));
    QCOMPARE(w.rows(), before);
}

void TstArrangement::rebuildRetracesOnce()
{
    LayoutWindow w;
    w.build(3, "8000", "100", "3", "10", "3", "10");
    const qsizetype trail = w.body.avgCrossTrail.points.size();
    w.type("Length", "12");
    QCOMPARE(w.body.avgCrossTrail.points.size(), trail + 1);
    w.type("Length", "13");
    QCOMPARE(w.body.avgCrossTrail.points.size(), trail + 2);
}

void TstArrangement::rebuildDropsHandEdits()
{
    LayoutWindow w;
    w.build(3, "8000", "100", "3", "10", "3", "10");
    const QStringList placed = w.rows();
    TestSupport::typeInto(w.body.crystals[1], "Deg", "20");
    QCOMPARE(w.body.crystals[1]->Deg->text(), QStringLiteral("  20.000000"));
    w.type("DX", "11"); // ignored by type 3, but still a rebuild
    QCOMPARE(w.rows(), placed);
}

void TstArrangement::oldPanelsAreDisconnectedAndDeleted()
{
    LayoutWindow w;
    w.build(3, "8000", "100", "3", "10", "3", "10");
    QList<QPointer<ACrystal>> old;
    for (ACrystal* c : w.body.crystals)
        old << c;
    w.type("DX", "11");
    // Leave DX before counting: leaving a line edit may finish its edit again.
    old[1]->Energy->setFocus();
    QVERIFY(w.body.crystals.size() == 3);
    const qsizetype trail = w.body.avgCrossTrail.points.size();
    for (const QPointer<ACrystal>& c : old) {
        QVERIFY(!c.isNull()); // deferred, not yet deleted
        QVERIFY(!w.body.crystals.contains(c.data()));
    }
    // An edit in a panel on its way out no longer reaches the scene.
    TestSupport::typeInto(old[1].data(), "Energy", "9000");
    QCOMPARE(w.body.avgCrossTrail.points.size(), trail);
    flushDeferredDeletes();
    for (const QPointer<ACrystal>& c : old)
        QVERIFY(c.isNull());
}

void TstArrangement::newPanelsAreConnected()
{
    LayoutWindow w;
    w.build(3, "8000", "100", "3", "10", "3", "10");
    const QList<ACrystal*> panels = w.body.crystals;
    // Leaving a line edit also finishes its edit, so moving on to the next
    // panel may announce the previous one once more: count every announcement.
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (ACrystal* c : panels)
        spies.push_back(std::make_unique<QSignalSpy>(c, SIGNAL(updated())));
    const auto announced = [&spies] {
        qsizetype n = 0;
        for (const auto& s : spies)
            n += s->count();
        return n;
    };
    const qsizetype trail = w.body.avgCrossTrail.points.size();
    for (int i = 0; i < panels.size(); ++i) {
        const qsizetype before = spies[static_cast<size_t>(i)]->count();
        TestSupport::typeInto(panels[i], "Energy", "9000");
        QCOMPARE(spies[static_cast<size_t>(i)]->count(), before + 1);
        // Every announcement retraces once.
        QCOMPARE(w.body.avgCrossTrail.points.size(), trail + announced());
    }
    QCOMPARE(w.body.crystals, panels); // a crystal edit retraces, it does not rebuild
}

KIRONDEL_TEST_MAIN(TstArrangement)
#include "tst_arrangement.moc"
