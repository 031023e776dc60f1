/*
 * Checks how a text put into a field changes a crystal, first on a lone row through
 * CrystalEdit::apply, then through a CrystalList that keeps an optical model beside each row.
 * Expected positions are texts worked out to five decimals, while the list tests mostly compare a
 * model or figure with the row it came from. Each test builds its own row or list, so no state
 * passes between them. In the list tests the spacing is set before the rows where it matters, and
 * models are read back after every kind of change.
 */
#include <cmath>

#include "model/geometry/Shape.h"
#include "model/optics/CrystalEdit.h"
#include "model/optics/CrystalList.h"
#include "model/optics/CrystalSurface.h"
#include "model/optics/LatticeFields.h"
#include "model/geometry/BraggLaw.h"
#include "support/TestSupport.h"

namespace {

constexpr double kD = 3.13553;

// The crystal of the worked examples: 14.308084 degrees (8 keV to six
// decimals) centred on (100, 0), 10 long, its fields derived with kD.
CrystalRow exampleRow()
{
    return CrystalRow::of(CrystalOptics(14.308084, 100, 0, 10), kD);
}

// Row i is centred on (10i, i) at 14 - 0.1i degrees, so no two rows agree in angle or position and
// a model paired with the wrong row shows up.
QList<CrystalRow> rowsOf(int n)
{
    QList<CrystalRow> rows;
    for (int i = 0; i < n; ++i)
        rows.append(CrystalRow::of(CrystalOptics(14 - 0.1 * i, 10.0 * i, i, 4), kD));
    return rows;
}

QString frontEnd(const CrystalRow& r)
{
    // Adding 0.0 turns an exact -0.0 into 0.0, so the text gets no minus sign. A tiny negative
    // such as -0.000001 would still print as -0.00000.
    return QString::asprintf("%.5f, %.5f", r.surface.x + 0.0, r.surface.y + 0.0);
}

}

// The one owner of the crystals, and the one rule by which a value typed
// into a crystal's field or read from a layout file changes the crystal.
class TestCrystalList : public KirondelTest {
    Q_OBJECT
private Q_SLOTS:
    void typedAndLoadedValues_data();
    void typedAndLoadedValues();
    void aTypedTextAsShownChangesNothingALoadedOneApplies();
    void readOutsTakeALoadedTextOnly();
    void editsConvertWithTheListsSpacing();
    void modelsAndFiguresFollowTheRows();
    void coloursRunFromGreenToRedAlongTheRow();
    void modelsKeepTheirPlaceWhileTheCountStays();
};

void TestCrystalList::typedAndLoadedValues_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QString>("centre");
    QTest::addColumn<QString>("frontEnd");
    QTest::addColumn<QString>("deg");

    // A typed angle turns the crystal about its front end, a loaded one
    // about its centre, which the file's X and Y lines put where it was.
    QTest::newRow("angle typed") << int(CrystalRow::Deg) << "20" << false << "99.85356, 0.47442"
                                 << "95.15510, -1.23568" << "  20.000000";
    QTest::newRow("angle loaded") << int(CrystalRow::Deg) << "20" << true << "100.00000, 0.00000"
                                  << "95.30154, -1.71010" << "  20.000000";
    // 5780.6125 is the energy at 20 degrees rounded to four decimals. The angle it converts back
    // to differs from 20 by less than the six decimals shown, so the energy rows expect the same
    // figures as the angle rows.
    QTest::newRow("energy typed") << int(CrystalRow::Energy) << "5780.6125" << false << "99.85356, 0.47442"
                                  << "95.15510, -1.23568" << "  20.000000";
    QTest::newRow("energy loaded") << int(CrystalRow::Energy) << "5780.6125" << true << "100.00000, 0.00000"
                                   << "95.30154, -1.71010" << "  20.000000";
    // Position and length move alike from both.
    for (bool loaded : {false, true}) {
        const char* how = loaded ? "loaded" : "typed";
        // Moving the centre from x = 100 to -5 carries the front end along by the same -105, from
        // 95.15510 to -9.84490.
        QTest::newRow(qPrintable(QStringLiteral("x %1").arg(QLatin1String(how))))
            << int(CrystalRow::X) << "-5" << loaded << "-5.00000, 0.00000" << "-9.84490, -1.23568" << "  14.308084";
        // The centre stays, so the front end lies half the new length before it: 100 - 10
        // cos(14.308084) = 90.31019.
        QTest::newRow(qPrintable(QStringLiteral("length %1").arg(QLatin1String(how))))
            << int(CrystalRow::Length) << "20" << loaded << "100.00000, 0.00000" << "90.31019, -2.47136"
            << "  14.308084";
        // Unreadable text is not refused: apply must still return true, and the centre ends at y =
        // 0, where the example starts.
        QTest::newRow(qPrintable(QStringLiteral("unreadable y %1").arg(QLatin1String(how))))
            << int(CrystalRow::Y) << "abc" << loaded << "100.00000, 0.00000" << "95.15510, -1.23568" << "  14.308084";
    }
}

void TestCrystalList::typedAndLoadedValues()
{
    QFETCH(int, field);
    QFETCH(QString, value);
    QFETCH(bool, loaded);
    CrystalRow row = exampleRow();
    const auto source = loaded ? CrystalEdit::Source::Loaded : CrystalEdit::Source::Typed;
    // True means that the row took the value, which every data row here expects, whichever the
    // source.
    QVERIFY(CrystalEdit::apply(row, static_cast<CrystalRow::Field>(field), value, kD, source));
    QTEST(QString::asprintf("%.5f, %.5f", CrystalSurface::centreX(row.surface) + 0.0,
                            CrystalSurface::centreY(row.surface) + 0.0),
          "centre");
    QTEST(frontEnd(row), "frontEnd");
    QTEST(row.text(CrystalRow::Deg), "deg");
    QCOMPARE(row.textD, kD);
}

void TestCrystalList::aTypedTextAsShownChangesNothingALoadedOneApplies()
{
    // The X field shows the centre to five decimals; the centre itself has more.
    CrystalRow row = CrystalRow::of(CrystalOptics(14.308084, 100.123456789, 0, 10), kD);
    const CrystalRow before = row;
    const QString shown = row.text(CrystalRow::X);
    // Applying the shown text would round the centre from 100.123456789 to 100.12346. Leaving a
    // field without changing its text must not shift the crystal, so apply returns false.
    QVERIFY(!CrystalEdit::apply(row, CrystalRow::X, shown, kD, CrystalEdit::Source::Typed));
    QCOMPARE(row, before);
    // A file restores what it says, to its printed precision.
    QVERIFY(CrystalEdit::apply(row, CrystalRow::X, shown, kD, CrystalEdit::Source::Loaded));
    QCOMPARE(CrystalSurface::centreX(row.surface), 100.12346);
    QCOMPARE(row.text(CrystalRow::X), shown);
}

void TestCrystalList::readOutsTakeALoadedTextOnly()
{
    for (CrystalRow::Field f : {CrystalRow::InBeamC, CrystalRow::BeamW}) {
        CrystalRow row = exampleRow();
        const QString derived = row.text(f);
        QVERIFY(!CrystalEdit::apply(row, f, QStringLiteral("123"), kD, CrystalEdit::Source::Typed));
        QCOMPARE(row.text(f), derived);
        QVERIFY(CrystalEdit::apply(row, f, QStringLiteral("123"), kD, CrystalEdit::Source::Loaded));
        QCOMPARE(row.text(f), QStringLiteral("123"));
        // Until the crystal next changes.
        QVERIFY(CrystalEdit::apply(row, CrystalRow::Length, QStringLiteral("10"), kD, CrystalEdit::Source::Loaded));
        // The length loaded was 10 already, yet applying it drops the loaded read-out. As the
        // geometry is the same, the derived text equals the one taken at the start.
        QCOMPARE(row.text(f), derived);
    }
}

void TestCrystalList::editsConvertWithTheListsSpacing()
{
    CrystalList list;
    list.setSpacing(1.04502); // Si (3 3 3)
    // The row arrives with its texts derived at kD. The edit must use the list's spacing instead:
    // 9000 eV gives about 41.2 degrees at 1.04502, but about 12.7 at kD.
    list.setRows({exampleRow()});
    QVERIFY(list.edit(0, CrystalRow::Energy, QStringLiteral("9000")));
    QCOMPARE(list.row(0).surface.angleDeg, braggAngle(9000, 1.04502));
    QCOMPARE(list.row(0).textD, 1.04502);
    QCOMPARE(list.row(0).text(CrystalRow::Energy), QStringLiteral(" 9000.0000"));
}

void TestCrystalList::modelsAndFiguresFollowTheRows()
{
    const LatticeFields lattice = LatticeFields::initial(); // Si (1 1 1)
    const Reflections::Reflection reflection = lattice.reflection();
    CrystalList list;
    // The list is handed a pointer, so the reflection is declared before it and outlives it.
    list.setReflection(&reflection);
    list.setSpacing(lattice.spacingValue());
    list.setRows(rowsOf(3));
    // Row, model and figures are fetched anew on each call, so the same check serves after a
    // change. A failing QCOMPARE returns only from the lambda, hence CHECKED around the calls.
    const auto check = [&](qsizetype i) {
        const CrystalOptics& m = list.optics(i);
        const Line& s = list.row(i).surface;
        QCOMPARE(m.surface.x, s.x);
        QCOMPARE(m.surface.angleDeg, s.angleDeg);
        QCOMPARE(m.reflectedCentre.x, CrystalSurface::centreX(s));
        QCOMPARE(m.reflectedCentre.angleDeg, 2 * s.angleDeg);
        QVERIFY(list.figures(i).available());
        QCOMPARE(list.figures(i).energy, list.energy(i));
        QCOMPARE(list.energy(i), braggEnergy(s.angleDeg, list.row(i).textD));
    };
    for (qsizetype i = 0; i < 3; ++i)
        CHECKED(check(i));
    QVERIFY(list.edit(1, CrystalRow::Deg, QStringLiteral("20")));
    CHECKED(check(1));
    // A copy is changed outside the list, so the model can only follow once setRow hands the row
    // back.
    CrystalRow moved = list.row(2);
    CrystalSurface::setCentre(moved.surface, -7, 3);
    list.setRow(2, moved);
    CHECKED(check(2));
    QCOMPARE(list.rows().at(2), moved);
}

void TestCrystalList::coloursRunFromGreenToRedAlongTheRow()
{
    CrystalList list;
    list.setRows(rowsOf(4));
    // Red is 255 * i / n and green 255 * (1 - i / n), both cut to whole numbers: for i = 1 of 4,
    // 63.75 gives 63 and 191.25 gives 191. The last crystal therefore stops short of pure red.
    const QColor expected[] = {QColor(0, 255, 0), QColor(63, 191, 0), QColor(127, 127, 0), QColor(191, 63, 0)};
    for (qsizetype i = 0; i < 4; ++i) {
        QCOMPARE(list.colour(i), expected[i]);
        QCOMPARE(list.optics(i).incidentPen.pen.color(), expected[i]);
        QCOMPARE(list.optics(i).reflectedPen.pen.color(), expected[i]);
        // The surface keeps its own pen.
        QCOMPARE(list.optics(i).surfacePen.pen.color(), QColor(128, 0, 192));
    }
    // Two crystals: the second is half way.
    list.setRows(rowsOf(2));
    QCOMPARE(list.optics(0).reflectedPen.pen.color(), QColor(0, 255, 0));
    QCOMPARE(list.optics(1).reflectedPen.pen.color(), QColor(127, 127, 0));
}

void TestCrystalList::modelsKeepTheirPlaceWhileTheCountStays()
{
    // The scene points into the models: a new set of rows of the same count,
    // and edits, keep every model where it is.
    CrystalList list;
    list.setRows(rowsOf(3));
    const QList<CrystalOptics*> before = list.opticsList();
    const QList<Shape*> shapes = list.drawingList();
    // Ten shapes for each of three crystals, pens included, in row order: crystal i owns entries
    // 10i to 10i + 9.
    QCOMPARE(shapes.size(), 30);
    for (qsizetype i = 0; i < 3; ++i) {
        CrystalOptics* m = before[i];
        const QList<Shape*> own = m->drawingList();
        for (int k = 0; k < 10; ++k)
            QCOMPARE(shapes[10 * i + k], own[k]);
    }
    QList<CrystalRow> other = rowsOf(3);
    // Reversing gives the outer models new numbers, so setRows has something to write while the
    // addresses must hold.
    std::reverse(other.begin(), other.end());
    list.setRows(other);
    list.edit(0, CrystalRow::Length, QStringLiteral("7"));
    // These lists hold pointers, so equality means the same objects at the same addresses, not
    // equal contents.
    QCOMPARE(list.opticsList(), before);
    QCOMPARE(list.drawingList(), shapes);
    // The model kept its place and still took the edit made after setRows.
    QCOMPARE(list.optics(0).surface.length, 7.0);
}

KIRONDEL_MODEL_TEST_MAIN(TestCrystalList)
#include "tst_crystallist.moc"
