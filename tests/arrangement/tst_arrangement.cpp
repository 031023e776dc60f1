/*
 * Drives the real main window through its parameters panel and checks the crystal row that
 * results. LayoutWindow types into the fields and clicks a type button, the window rebuilds its
 * crystals, and the tests compare row texts, surfaces or list sizes. The length of avgCrossTrail
 * serves as a counter of traces. A rebuild replaces the panels, so whatever a test needs from the
 * earlier row must be copied before the next input, and pointers to old panels hold only until the
 * deferred deletes are flushed.
 */
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <cmath>

#include "app/Body.h"
#include "geometry/Intersect.h"
#include "optics/ACrystal.h"
#include "optics/CAlign.h"
#include "optics/Units.h"
#include "support/TestSupport.h"

namespace {

// Qt carries out deleteLater() when control returns to an event loop, which a test function does
// not do by itself. Sending the DeferredDelete events by hand, for all receivers, makes the
// deletion happen at a known point.
void flushDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Front ends are compared to five decimals; a -0 prints as 0.
QString frontEnd(const CrystalOptics& c)
{
    // Adding 0.0 turns an exact -0.0 into +0.0 and leaves other values alone. A tiny negative
    // number would still print as -0.00000.
    return QString::asprintf("%.5f, %.5f", c.surface.x + 0.0, c.surface.y + 0.0);
}

// One crystal row as the user reads it, with the front end the row does not show:
// X|Y|Deg|Energy|Length|BeamW|front end.
QString rowOf(const ACrystal& c)
{
    // The texts are joined untrimmed, so the padding of each field is part of what is compared.
    // The front end is computed from the surface and shows errors that the rounded centre could
    // hide.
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
        // Must follow the construction of body, which sets its own spacing. The units object is
        // global, so the value also governs the braggEnergy() calls that the tests make
        // themselves.
        units.setD(3.13553);
    }
    // The destructor body runs before the member body is destroyed, so panels still waiting for
    // deletion go while the window exists and do not linger into the next test.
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
        // The type is chosen last, so the rebuilds on the way run with partly old fields and the
        // previous type. That does no harm, since a rebuild reads all parameters afresh; only the
        // state after the last input counts. A test that counts traces must therefore take its
        // starting count after build().
        type("Num", num);
        type("StartE", e0);
        type("DE", de);
        type("DX", dx);
        type("DY", dy);
        type("Length", length);
        chooseType(t);
    }

    // Rows come in list order, so comparing the whole list also checks the number of crystals and
    // their sequence.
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
    // Qt Test runs the private slots as tests, and a slot named like another plus _data supplies
    // its table: the test body runs once per row. Renaming one of a pair without the other leaves
    // the test without its data.
    void typeFigures_data();
    void typeFigures();
    void focusOfTheFirstTwo_data();
    void focusOfTheFirstTwo();
    void chainsHaveNoGaps_data();
    void chainsHaveNoGaps();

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
};

void TstArrangement::typeFigures_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("e0");
    QTest::addColumn<QString>("de");
    QTest::addColumn<QString>("num");
    QTest::addColumn<QString>("dx");
    QTest::addColumn<QString>("dy");
    QTest::addColumn<QString>("length");
    QTest::addColumn<QStringList>("rows");

    // d = 3.13553. Every row: X|Y|Deg|Energy|Length|BeamW|front end. A type
    // that ignores a field gets an odd value there (dX 55, type 1 length 99,
    // type 2 dY 7) to show that it is ignored. Type 1: each crystal takes a
    // slice dY high, centre heights k dY. Type 2: fixed length, heights from
    // the chain. Types 3 and 4: centre heights k dY, front (type 3) or rear
    // (type 4) end on the previous crystal's reflected edge; flat crystals
    // (infinite energy) reflect along the level line, which meets no edge, so
    // the end goes to the origin. Type 5: from the third on aimed at the
    // focus of the first two; with equal angles the focus is the origin.
    // Types 6 and 7: front ends dY apart on the plane of the first crystal.
    QTest::newRow("type 1, full width chain")
        << 1 << "8000" << "100" << "3" << "55" << "1" << "99"
        << QStringList{
            "    0.00000|    0.00000|  14.308084| 8000.0000|   4.04636|    1.00000|-1.96042, -0.50000",
            "    3.94693|    1.00000|  14.127748| 8100.0000|   4.09694|    1.00000|1.96042, 0.50000",
            "    7.94602|    2.00000|  13.951947| 8200.0000|   4.14752|    1.00000|5.93344, 1.50000"};
    // The lowest energy that can be reflected is hc / (2 d), about 1977 eV, so 1000 and 1100 eV
    // both get the angle -1 from braggAngle(). The length 1 / sin(-1 degree) = -57.29869 is shown
    // as a magnitude, and the sign survives in BeamW: 57.29869 times sin(-1 degree) is -1. The
    // shown energy is worked back from -1 degree, hence the large negative number.
    QTest::newRow("type 1, unreachable energy, negative length")
        << 1 << "1000" << "100" << "2" << "55" << "1" << "99"
        << QStringList{
            "   57.28996|   -1.00000|  -1.000000|-113284.4296|  57.29869|   -1.00000|28.64498, -0.50000",
            "  114.57992|   -2.00000|  -1.000000|-113284.4296|  57.29869|   -1.00000|85.93494, -1.50000"};
    // Heights add up along the chain: crystal 1 starts at the rear end of crystal 0, 1.23568, and
    // half its own beam width 2.44085 puts its centre at 2.45610.
    QTest::newRow("type 2, fixed length chain")
        << 2 << "8000" << "100" << "3" << "55" << "7" << "10"
        << QStringList{
            "    0.00000|    0.00000|  14.308084| 8000.0000|  10.00000|    2.47136|-4.84490, -1.23568",
            "    9.69367|    2.45610|  14.127748| 8100.0000|  10.00000|    2.44085|4.84490, 1.23568",
            "   19.39493|    4.88207|  13.951947| 8200.0000|  10.00000|    2.41108|14.54244, 3.67653"};
    // Crystal 1 has its centre at 3, so its front end is at 3 - 2.44085 / 2 = 1.77958. The ray
    // reflected at the rear end (4.84490, 1.23568) of crystal 0 climbs at 28.616168 degrees, slope
    // 0.545584. Rising 0.54390 takes 0.99691 in x, which gives the front end x of 5.84181.
    QTest::newRow("type 3, behind the reflected beam")
        << 3 << "8000" << "100" << "3" << "55" << "3" << "10"
        << QStringList{
            "    0.00000|    0.00000|  14.308084| 8000.0000|  10.00000|    2.47136|-4.84490, -1.23568",
            "   10.69058|    3.00000|  14.127748| 8100.0000|  10.00000|    2.44085|5.84181, 1.77958",
            "   21.45993|    6.00000|  13.951947| 8200.0000|  10.00000|    2.41108|16.60744, 4.79446"};
    QTest::newRow("type 3, equal angles")
        << 3 << "8000" << "0" << "3" << "55" << "3" << "10"
        << QStringList{
            "    0.00000|    0.00000|  14.308084| 8000.0000|  10.00000|    2.47136|-4.84490, -1.23568",
            "   10.65876|    3.00000|  14.308084| 8000.0000|  10.00000|    2.47136|5.81385, 1.76432",
            "   21.31751|    6.00000|  14.308084| 8000.0000|  10.00000|    2.47136|16.47261, 4.76432"};
    // The origin replaces the whole end point, height included: Y is 0 and not 3 or 6, the centre
    // lies half a length further on at 5, and crystals 1 and 2 coincide.
    QTest::newRow("type 3, flat crystals meet parallel beams")
        << 3 << "inf" << "100" << "3" << "55" << "3" << "10"
        << QStringList{
            "    0.00000|    0.00000|   0.000000|       inf|  10.00000|    0.00000|-5.00000, 0.00000",
            "    5.00000|    0.00000|   0.000000|       inf|  10.00000|    0.00000|0.00000, 0.00000",
            "    5.00000|    0.00000|   0.000000|       inf|  10.00000|    0.00000|0.00000, 0.00000"};
    // Here the rear end is placed, on the ray from the front end (-4.84490, -1.23568) of crystal
    // 0. The rear end of crystal 1 is at height 3 + 1.22042 = 4.22042, a rise of 5.45610, which
    // takes about 10.0005 in x and leads to 5.1556. Half a length back along the surface lies the
    // centre X of 0.30681.
    QTest::newRow("type 4, on the source side")
        << 4 << "8000" << "100" << "3" << "55" << "3" << "10"
        << QStringList{
            "    0.00000|    0.00000|  14.308084| 8000.0000|  10.00000|    2.47136|-4.84490, -1.23568",
            "    0.30681|    3.00000|  14.127748| 8100.0000|  10.00000|    2.44085|-4.54196, 1.77958",
            "    0.70144|    6.00000|  13.951947| 8200.0000|  10.00000|    2.41108|-4.15106, 4.79446"};
    // With the rear end at the origin the front end is at -10 and the centre at -5, the mirror
    // image of the type 3 figures.
    QTest::newRow("type 4, flat crystals meet parallel beams")
        << 4 << "inf" << "100" << "3" << "55" << "3" << "10"
        << QStringList{
            "    0.00000|    0.00000|   0.000000|       inf|  10.00000|    0.00000|-5.00000, 0.00000",
            "   -5.00000|    0.00000|   0.000000|       inf|  10.00000|    0.00000|-10.00000, 0.00000",
            "   -5.00000|    0.00000|   0.000000|       inf|  10.00000|    0.00000|-10.00000, 0.00000"};
    // Centres are at (k dX, k dY). The first two angles come from the energies and fix the focus
    // (-291.67, -159.13). For crystal 2 at (20, 6) the line from there has the slope 165.13 /
    // 311.67, or 27.916 degrees, and the surface takes half of it, 13.958. Its energy follows from
    // that angle, so it reads 8196.5891 and not the 8200 of the energy steps.
    QTest::newRow("type 5, aimed at a focus behind the row")
        << 5 << "8000" << "100" << "4" << "10" << "3" << "10"
        << QStringList{
            "    0.00000|    0.00000|  14.308084| 8000.0000|  10.00000|    2.47136|-4.84490, -1.23568",
            "   10.00000|    3.00000|  14.127748| 8100.0000|  10.00000|    2.44085|5.15123, 1.77958",
            "   20.00000|    6.00000|  13.957870| 8196.5891|  10.00000|    2.41208|15.14763, 4.79396",
            "   30.00000|    9.00000|  13.797579| 8289.9316|  10.00000|    2.38492|25.14428, 7.80754"};
    // From the origin, (20, 6) and (30, 9) lie in the same direction, 16.699244 degrees. Crystals
    // 2 and 3 therefore share the half angle 8.349622 and the same energy.
    QTest::newRow("type 5, equal angles, focus at the origin")
        << 5 << "8000" << "0" << "4" << "10" << "3" << "10"
        << QStringList{
            "    0.00000|    0.00000|  14.308084| 8000.0000|  10.00000|    2.47136|-4.84490, -1.23568",
            "   10.00000|    3.00000|  14.308084| 8000.0000|  10.00000|    2.47136|5.15510, 1.76432",
            "   20.00000|    6.00000|   8.349622|13615.0616|  10.00000|    1.45213|15.05300, 5.27393",
            "   30.00000|    9.00000|   8.349622|13615.0616|  10.00000|    1.45213|25.05300, 8.27393"};
    QTest::newRow("type 5, focus below and to the right")
        << 5 << "8000" << "1000" << "4" << "40" << "30" << "10"
        << QStringList{
            "    0.00000|    0.00000|  14.308084| 8000.0000|  10.00000|    2.47136|-4.84490, -1.23568",
            "   40.00000|   30.00000|  12.690016| 9000.0000|  10.00000|    2.19676|35.12214, 28.90162",
            "   80.00000|   60.00000|   9.058754|12557.1356|  10.00000|    1.57447|75.06236, 59.21276",
            "  120.00000|   90.00000|   4.480753|25306.9600|  10.00000|    0.78124|115.01528, 89.60938"};
    // Crystal 0 starts at the origin here instead of being centred there. Front ends step by 3 cos
    // and 3 sin of its angle, (2.90694, 0.74141), while each crystal is tilted for its own energy:
    // the centre X of crystal 1 is 2.90694 + 4.84877 = 7.75571.
    QTest::newRow("type 6, on the plane of the first")
        << 6 << "8000" << "100" << "4" << "55" << "3" << "10"
        << QStringList{
            "    4.84490|    1.23568|  14.308084| 8000.0000|  10.00000|    2.47136|0.00000, 0.00000",
            "    7.75571|    1.96183|  14.127748| 8100.0000|  10.00000|    2.44085|2.90694, 0.74141",
            "   10.66638|    2.68835|  13.951947| 8200.0000|  10.00000|    2.41108|5.81389, 1.48281",
            "   13.57690|    3.41524|  13.780511| 8300.0000|  10.00000|    2.38203|8.72083, 2.22422"};
    // The plane falls with the angle of crystal 0, so the step is (3 cos, 3 sin) of -1 degree =
    // (2.99954, -0.05236).
    QTest::newRow("type 6, plane at -1 degree")
        << 6 << "1000" << "0" << "2" << "55" << "3" << "10"
        << QStringList{
            "    4.99924|   -0.08726|  -1.000000|-113284.4296|  10.00000|   -0.17452|0.00000, 0.00000",
            "    7.99878|   -0.13962|  -1.000000|-113284.4296|  10.00000|   -0.17452|2.99954, -0.05236"};
    // Crystal 0 is centred on the origin, yet the later front ends are counted from the origin and
    // match those of type 6. Crystal 1 still takes its angle from its energy; from crystal 2 on
    // the angle comes from the aim, 14.140057 where type 6 has 13.951947.
    QTest::newRow("type 7, on the plane, aimed")
        << 7 << "8000" << "100" << "4" << "55" << "3" << "10"
        << QStringList{
            "    0.00000|    0.00000|  14.308084| 8000.0000|  10.00000|    2.47136|-4.84490, -1.23568",
            "    7.75571|    1.96183|  14.127748| 8100.0000|  10.00000|    2.44085|2.90694, 0.74141",
            "   10.66239|    2.70428|  14.140057| 8093.0924|  10.00000|    2.44293|5.81389, 1.48281",
            "   13.57072|    3.44018|  14.074992| 8129.7435|  10.00000|    2.43192|8.72083, 2.22422"};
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
    // The focus is worked out again from the finished rays of the first two crystals, so the test
    // does not depend on how the placement found it. Parallel rays are expected to leave f at (0,
    // 0).
    intersect(c[0]->reflectedCentre, c[1]->reflectedCentre, f);
    QCOMPARE(QString::asprintf("%.2f, %.2f", f.x + 0.0, f.y + 0.0), focus);
    for (int m = 2; m < 4; ++m) {
        const double miss = c[m]->reflectedCentre.distanceTo(f);
        // The bound grows with the distance of the focus, since rounding errors do: for (-291.67,
        // -159.13) it is about 3.3e-7. The 1 in the sum keeps it above zero when the focus is the
        // origin.
        if (throughFocus)
            QVERIFY2(miss < 1e-9 * (1 + std::hypot(f.x, f.y)), qPrintable(QString::number(miss)));
        else
            QVERIFY2(miss > 0.1, qPrintable(QString::number(miss)));
    }
}

void TstArrangement::chainsHaveNoGaps_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("e0");
    QTest::addColumn<QString>("de");
    QTest::newRow("type 1") << 1 << "8000" << "100";
    // Six crystals go down to 8000 - 5 * 250 = 6750 eV, which can still be reflected, so each next
    // crystal is steeper than the one before.
    QTest::newRow("type 1, falling energies") << 1 << "8000" << "-250";
    // The energies run from 1000 to 1500 eV, below the limit of about 1977 eV, so the whole chain
    // lies at -1 degree and its beam widths are negative.
    QTest::newRow("type 1, unreachable energies") << 1 << "1000" << "100";
    QTest::newRow("type 2") << 2 << "8000" << "100";
    QTest::newRow("type 2, falling energies") << 2 << "8000" << "-250";
}

void TstArrangement::chainsHaveNoGaps()
{
    QFETCH(int, type);
    QFETCH(QString, e0);
    QFETCH(QString, de);

    LayoutWindow w;
    w.build(type, e0, de, "6", "0", "1", "10");
    const QList<ACrystal*>& c = w.body.crystals;
    QCOMPARE(c.size(), 6);
    for (int k = 1; k < c.size(); ++k) {
        const Point rear = c[k - 1]->rearEnd();
        // QCOMPARE on doubles allows a relative error of about 1e-12, so this is far stricter than
        // comparing the five-decimal texts.
        QCOMPARE(c[k]->surface.x, rear.x);
        QCOMPARE(c[k]->surface.y, rear.y);
    }
    if (type == 1) {
        // Every crystal takes a slice dY = 1 high out of the beam.
        for (const ACrystal* k : c)
            QCOMPARE(k->BeamW->text().trimmed(), QString::fromLatin1(e0 == "1000" ? "-1.00000" : "1.00000"));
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
            // The text "1" gives one crystal for types 1 to 4, two for types 5 and 7 and one for
            // type 6. With "0" or an unreadable text the three groups give 1, 2 and 0.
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

    LayoutWindow w;
    w.build(type, "8000", "100", "3", "10", "3", "10");
    // The row already stands with three crystals, so this input has to shrink, keep or extend an
    // existing list.
    w.type("Num", num);
    QCOMPARE(w.body.crystals.size(), count);
    QCOMPARE(w.body.CA->Num->text(), num);
    // Each crystal contributes the ten entries of its drawingList(). A different total would mean
    // that shapes of the replaced row were left in the scene or that new ones are absent.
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
    // One more than the largest 32-bit signed integer, 2147483647. The count reads as 0 instead of
    // being capped at 1000, and type 6 then makes no crystal, while the typed text stays in the
    // field.
    w.type("Num", "2147483648");
    QCOMPARE(w.body.crystals.size(), 0);
    QCOMPARE(w.body.CA->Num->text(), QStringLiteral("2147483648"));
    // The same count of 0 under another type: crystal 0 is made before the count is looked at, so
    // one crystal appears.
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
    // Steps of -1 eV keep all thousand energies above the reflection limit and give the last one a
    // round value, 8000 - 999 = 7001.
    w.build(6, "8000", "-1", "3", "10", "3", "10");
    w.type("Num", num);
    QCOMPARE(w.body.crystals.size(), 1000);
    QCOMPARE(w.body.CA->Num->text(), QStringLiteral("1000"));
    // The last crystal is the thousandth of the rule: front end 999 steps up
    // the plane, energy E0 + 999 dE.
    QCOMPARE(w.body.crystals.last()->Energy->text(), QStringLiteral(" 7001.0000"));
    // The horizontal step along the plane, 3 * 0.968981 = 2.90694. It uses the unrounded angle of
    // the surface, because the rounding of the shown text would be multiplied by 999.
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
    // Copies only the CrystalOptics part of each panel. The copies are needed because the next
    // input rebuilds the row and the panels in it are replaced.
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
        // An absolute bound, because coordinates can be 0, as the first front end of type 6 is,
        // and a relative comparison such as QCOMPARE fails when 0 meets a tiny rounding error.
        QVERIFY2(std::fabs(s1.x + s0.y) < 1e-9 && std::fabs(s1.y - s0.x) < 1e-9,
                 qPrintable(QStringLiteral("crystal %1: %2").arg(i).arg(frontEnd(*after[i]))));
        // The angle is not folded back into a range: 14.308084 becomes 104.308084, and the energy
        // is that of this angle, not the one the crystal was placed for.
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
    // Same rows as the 90 degree test, one for each setup type.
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
    // The comparison is on the shown texts, so a turn by 0 must not even change a last printed
    // digit.
    QCOMPARE(w.rows(), before);
}

void TstArrangement::rebuildRetracesOnce()
{
    LayoutWindow w;
    w.build(3, "8000", "100", "3", "10", "3", "10");
    const qsizetype trail = w.body.avgCrossTrail.points.size();
    w.type("Length", "12");
    // One point more means exactly one trace for the rebuild. A trace for each new crystal would
    // add several points, and a rebuild without a trace none. The two lengths differ so that both
    // inputs are real changes.
    QCOMPARE(w.body.avgCrossTrail.points.size(), trail + 1);
    w.type("Length", "13");
    QCOMPARE(w.body.avgCrossTrail.points.size(), trail + 2);
}

void TstArrangement::rebuildDropsHandEdits()
{
    LayoutWindow w;
    w.build(3, "8000", "100", "3", "10", "3", "10");
    const QStringList placed = w.rows();
    // The edit is checked in its reformatted form first, to prove that it was accepted before the
    // rebuild has to discard it.
    TestSupport::typeInto(w.body.crystals[1], "Deg", "20");
    QCOMPARE(w.body.crystals[1]->Deg->text(), QStringLiteral("  20.000000"));
    w.type("DX", "11"); // ignored by type 3, but still a rebuild
    QCOMPARE(w.rows(), placed);
}

void TstArrangement::oldPanelsAreDisconnectedAndDeleted()
{
    LayoutWindow w;
    w.build(3, "8000", "100", "3", "10", "3", "10");
    // A QPointer becomes null when its object is destroyed, so the old panels can be watched
    // without touching freed memory.
    QList<QPointer<ACrystal>> old;
    for (ACrystal* c : w.body.crystals)
        old << c;
    w.type("DX", "11");
    // Taken after the rebuild, whose own trace would otherwise be counted as an effect of the edit
    // below.
    const qsizetype trail = w.body.avgCrossTrail.points.size();
    for (const QPointer<ACrystal>& c : old) {
        QVERIFY(!c.isNull()); // deferred, not yet deleted
        QVERIFY(!w.body.crystals.contains(c.data()));
    }
    // An edit in a panel on its way out no longer reaches the scene.
    TestSupport::typeInto(old[1].data(), "Energy", "9000");
    QCOMPARE(w.body.avgCrossTrail.points.size(), trail);
    // Only now do the panels go; until this call the checks above may still use them.
    flushDeferredDeletes();
    for (const QPointer<ACrystal>& c : old)
        QVERIFY(c.isNull());
}

void TstArrangement::newPanelsAreConnected()
{
    LayoutWindow w;
    w.build(3, "8000", "100", "3", "10", "3", "10");
    const QList<ACrystal*> panels = w.body.crystals;
    const qsizetype trail = w.body.avgCrossTrail.points.size();
    // Editing every panel in turn shows that none was left out when the new row was connected. The
    // expected trail is i + 1 longer, so a panel connected twice would fail as well.
    for (int i = 0; i < panels.size(); ++i) {
        TestSupport::typeInto(panels[i], "Energy", "9000");
        QCOMPARE(w.body.avgCrossTrail.points.size(), trail + i + 1);
    }
    QCOMPARE(w.body.crystals, panels); // a crystal edit retraces, it does not rebuild
}

// The class with Q_OBJECT is defined in this source and not in a header, so the code that moc
// generates for it has to be included here, after the class is complete.
KIRONDEL_TEST_MAIN(TstArrangement)
#include "tst_arrangement.moc"
