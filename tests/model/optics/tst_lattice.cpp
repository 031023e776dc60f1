#include <cmath>

#include "model/optics/CrystalPresets.h"
#include "model/optics/FieldFormat.h"
#include "model/optics/LatticeFields.h"
#include "model/optics/Units.h"
#include "support/LayoutSupport.h"
#include "support/TestSupport.h"

using CrystalPresets::Structure;

Q_DECLARE_METATYPE(CrystalPresets::Structure)

namespace {

LatticeFields withIndices(int preset, const QString& h, const QString& k, const QString& l)
{
    LatticeFields f = LatticeFields::initial();
    f.select(preset);
    f.h = h;
    f.k = k;
    f.l = l;
    f.calcSpacing();
    return f;
}

QString presetName(const CrystalPresets::Preset* p)
{
    return p ? p->name : QStringLiteral("<none>");
}

}

// The lattice panel as texts: a preset crystal with its cubic lattice
// constant a and the Miller indices give the spacing d = a / sqrt(h^2 + k^2 +
// l^2), written with six significant digits; every energy-angle conversion
// then uses the number that text shows.
class TestLattice : public KirondelTest {
    Q_OBJECT
private Q_SLOTS:
    void startsWithSiliconOneOneOne();
    void presets_data();
    void presets();
    void spacing_data();
    void spacing();
    void aPresetsSpacingComesFromItsWholeConstant_data();
    void aPresetsSpacingComesFromItsWholeConstant();
    void aTypedConstantGivesItsOwnSpacing();
    void presetInForce_data();
    void presetInForce();
    void reflection_data();
    void reflection();
    void loadedSelection_data();
    void loadedSelection();
};

void TestLattice::startsWithSiliconOneOneOne()
{
    const LatticeFields f = LatticeFields::initial();
    QCOMPARE(f.selected, 0);
    QCOMPARE(f.latticeC, QStringLiteral("5.43102"));
    QCOMPARE(f.h, QStringLiteral("1"));
    QCOMPARE(f.k, QStringLiteral("1"));
    QCOMPARE(f.l, QStringLiteral("1"));
    QCOMPARE(f.spacing, QStringLiteral("3.1356"));
    QCOMPARE_EQ(f.spacingValue(), 3.1356);
}

void TestLattice::presets_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("constant");
    QTest::addColumn<Structure>("structure");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("spacing111");
    // Saved layouts name the preset by its index: Si and Ge stay 0 and 1.
    QTest::newRow("Si") << 0 << "Si" << 5.431020511 << Structure::Diamond << "5.43102" << "3.1356";
    QTest::newRow("Ge") << 1 << "Ge" << 5.6579 << Structure::Diamond << "5.6579" << "3.26659";
    QTest::newRow("C") << 2 << "C" << 3.56712 << Structure::Diamond << "3.56712" << "2.05948";
    QTest::newRow("GaAs") << 3 << "GaAs" << 5.65325 << Structure::ZincBlende << "5.65325" << "3.26391";
    QTest::newRow("InP") << 4 << "InP" << 5.8687 << Structure::ZincBlende << "5.8687" << "3.3883";
    QTest::newRow("InSb") << 5 << "InSb" << 6.4794 << Structure::ZincBlende << "6.4794" << "3.74088";
}

void TestLattice::presets()
{
    QFETCH(int, index);
    QFETCH(QString, name);
    QFETCH(double, constant);
    QFETCH(Structure, structure);
    QFETCH(QString, shown);
    QFETCH(QString, spacing111);
    const QList<CrystalPresets::Preset>& all = CrystalPresets::all();
    QCOMPARE(all.size(), 6);
    QCOMPARE(all[index].name, name);
    QCOMPARE_EQ(all[index].latticeConstant, constant);
    QCOMPARE(all[index].structure, structure);

    LatticeFields f = LatticeFields::initial();
    f.select(index);
    QCOMPARE(f.selected, index);
    QCOMPARE(f.latticeC, shown);
    QCOMPARE(f.spacing, spacing111);
}

void TestLattice::spacing_data()
{
    QTest::addColumn<int>("preset");
    QTest::addColumn<QString>("h");
    QTest::addColumn<QString>("k");
    QTest::addColumn<QString>("l");
    QTest::addColumn<QString>("spacing");
    // With the old silicon constant 5.4301, (3 3 3) gave 1.04502 and (2 2 0)
    // 1.91983; the CODATA constant 5.431020511 gives these.
    QTest::newRow("Si 1 1 1") << 0 << "1" << "1" << "1" << "3.1356";
    QTest::newRow("Si 3 3 3") << 0 << "3" << "3" << "3" << "1.0452";
    QTest::newRow("Si 2 2 0") << 0 << "2" << "2" << "0" << "1.92016";
    QTest::newRow("Si 4 0 0") << 0 << "4" << "0" << "0" << "1.35776";
    QTest::newRow("Ge 3 3 3") << 1 << "3" << "3" << "3" << "1.08886";
    QTest::newRow("Ge 2 2 0") << 1 << "2" << "2" << "0" << "2.00037";
    QTest::newRow("negative indices") << 0 << "-1" << "1" << "-1" << "3.1356";
    QTest::newRow("blanks around") << 0 << " 2 " << "2" << " 0" << "1.92016";
    QTest::newRow("fractional index") << 0 << "0.5" << "0" << "0" << "10.862";
    QTest::newRow("unreadable reads 0") << 0 << "abc" << "0" << "1" << "5.43102";
    QTest::newRow("all zero: infinite") << 0 << "0" << "0" << "0" << "inf";
    QTest::newRow("empty: infinite") << 0 << "" << "" << "" << "inf";
}

void TestLattice::spacing()
{
    QFETCH(int, preset);
    QFETCH(QString, h);
    QFETCH(QString, k);
    QFETCH(QString, l);
    QFETCH(QString, spacing);
    const LatticeFields f = withIndices(preset, h, k, l);
    QCOMPARE(f.spacing, spacing);
    QCOMPARE_EQ(f.spacingValue(), spacing.toDouble());
}

void TestLattice::aPresetsSpacingComesFromItsWholeConstant_data()
{
    QTest::addColumn<int>("preset");
    QTest::addColumn<QString>("h");
    QTest::addColumn<QString>("k");
    QTest::addColumn<QString>("l");
    QTest::addColumn<QString>("spacing");
    // 5.431020511 / sqrt(80) = 0.6072065..., but 5.43102 / sqrt(80) = 0.6072064...
    QTest::newRow("Si 4 8 0") << 0 << "4" << "8" << "0" << "0.607207";
    QTest::newRow("Si 3 9 9") << 0 << "3" << "9" << "9" << "0.415321";
}

void TestLattice::aPresetsSpacingComesFromItsWholeConstant()
{
    QFETCH(int, preset);
    QFETCH(QString, h);
    QFETCH(QString, k);
    QFETCH(QString, l);
    QFETCH(QString, spacing);
    // The preset's own constant, not its six-digit text, gives the spacing
    // while the field shows that text,
    LatticeFields f = withIndices(preset, h, k, l);
    QCOMPARE(f.latticeC, FieldFormat::general6(CrystalPresets::all()[preset].latticeConstant));
    QCOMPARE(f.spacing, spacing);
    // also when the text is typed (or loaded) with another preset selected.
    const QString text = f.latticeC;
    f.select(1);
    f.latticeC = text;
    f.calcSpacing();
    QCOMPARE(f.spacing, spacing);
}

void TestLattice::aTypedConstantGivesItsOwnSpacing()
{
    LatticeFields f = LatticeFields::initial();
    f.latticeC = QStringLiteral("4");
    f.calcSpacing();
    QCOMPARE(f.spacing, QStringLiteral("2.3094")); // 4 / sqrt(3)
    QCOMPARE(f.presetInForce(), nullptr);
    f.latticeC = QStringLiteral(" 5.5 ");
    f.h = QStringLiteral("2");
    f.calcSpacing();
    QCOMPARE(f.spacing, QStringLiteral("2.24537")); // 5.5 / sqrt(6)
    // A preset chosen afterwards writes its own constant first.
    f.select(1);
    QCOMPARE(f.latticeC, QStringLiteral("5.6579"));
    QCOMPARE(f.spacing, QStringLiteral("2.30983")); // Ge (2 1 1)
}

void TestLattice::presetInForce_data()
{
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("latticeC");
    QTest::addColumn<QString>("preset");
    QTest::newRow("the selected preset's text") << 0 << "5.43102" << "Si";
    QTest::newRow("with blanks around") << 1 << " 5.6579 " << "Ge";
    QTest::newRow("another preset's text") << 0 << "6.4794" << "InSb";
    QTest::newRow("a typed constant") << 0 << "5.5" << "<none>";
    QTest::newRow("empty") << 0 << "" << "<none>";
    QTest::newRow("a selection beyond the list") << 6 << "3.56712" << "C";
}

void TestLattice::presetInForce()
{
    QFETCH(int, selected);
    QFETCH(QString, latticeC);
    QFETCH(QString, preset);
    LatticeFields f = LatticeFields::initial();
    f.selected = selected;
    f.latticeC = latticeC;
    QCOMPARE(presetName(f.presetInForce()), preset);
}

void TestLattice::reflection_data()
{
    QTest::addColumn<int>("preset");
    QTest::addColumn<QString>("latticeC"); // empty: the preset's own
    QTest::addColumn<QString>("hkl");
    QTest::addColumn<bool>("known");
    QTest::addColumn<Structure>("structure");
    QTest::newRow("Si 2 2 0") << 0 << "" << "2 2 0" << true << Structure::Diamond;
    QTest::newRow("GaAs 2 0 0") << 3 << "" << "2 0 0" << true << Structure::ZincBlende;
    QTest::newRow("GaAs selected, InSb's constant typed") << 3 << "6.4794" << "1 1 1" << true << Structure::ZincBlende;
    QTest::newRow("Si selected, Ge's constant typed") << 0 << "5.6579" << "1 1 1" << true << Structure::Diamond;
    QTest::newRow("a typed constant") << 0 << "5.5" << "1 1 1" << false << Structure::Diamond;
    QTest::newRow("fractional indices") << 0 << "" << "0.5 0 0" << false << Structure::Diamond;
}

void TestLattice::reflection()
{
    QFETCH(int, preset);
    QFETCH(QString, latticeC);
    QFETCH(QString, hkl);
    QFETCH(bool, known);
    QFETCH(Structure, structure);
    const QStringList i = hkl.split(QLatin1Char(' '));
    LatticeFields f = withIndices(preset, i[0], i[1], i[2]);
    if (!latticeC.isEmpty())
        f.latticeC = latticeC;
    const Reflections::Reflection r = f.reflection();
    QCOMPARE(r.known, known);
    if (known) {
        QCOMPARE(r.structure, structure);
        QCOMPARE(QStringLiteral("%1 %2 %3").arg(r.indices.h).arg(r.indices.k).arg(r.indices.l), hkl);
    }
}

void TestLattice::loadedSelection_data()
{
    QTest::addColumn<QString>("index");
    QTest::addColumn<QString>("preset"); // "<ignored>": the layout stays as it was
    QTest::addColumn<QString>("spacing");
    QTest::newRow("Ge") << "1" << "Ge" << "3.26659";
    QTest::newRow("the last preset") << "5" << "InSb" << "3.74088";
    QTest::newRow("the preset count") << "6" << "<ignored>" << "";
    QTest::newRow("far beyond") << "99" << "<ignored>" << "";
    QTest::newRow("negative") << "-1" << "<ignored>" << "";
    QTest::newRow("the one already selected") << "0" << "<ignored>" << "";
    QTest::newRow("unreadable, read as 0") << "x" << "<ignored>" << "";
}

void TestLattice::loadedSelection()
{
    QFETCH(QString, index);
    QFETCH(QString, preset);
    QFETCH(QString, spacing);
    // A hand edit that a rebuild would undo.
    const LayoutState start =
        LayoutSupport::replayed(LayoutSupport::startLayout(), QStringLiteral("# Crystal Pos X      : 0 : 55"));
    QCOMPARE(start.crystals[0].text(CrystalRow::X), QStringLiteral("   55.00000"));
    const LayoutState after = LayoutSupport::replayed(start, QStringLiteral("# Selected Crystal   : ") + index);
    if (preset == QLatin1String("<ignored>")) {
        // No preset of that index: neither the fields nor the spacing in
        // force nor the crystals change.
        QCOMPARE(LayoutSupport::fields(after), LayoutSupport::fields(start));
        QVERIFY(after == start);
        return;
    }
    QCOMPARE(after.lattice.selected, index.toInt());
    QCOMPARE(presetName(after.lattice.presetInForce()), preset);
    QCOMPARE(after.lattice.spacing, spacing);
    // The new spacing is in force at once, and the crystals are rebuilt with it.
    QCOMPARE_EQ(after.d, spacing.toDouble());
    QVERIFY(!after.crystals.isEmpty());
    QCOMPARE_EQ(after.crystals[0].surface.angleDeg, braggAngle(8000, spacing.toDouble()));
    QCOMPARE(after.crystals[0].text(CrystalRow::Energy), QStringLiteral(" 8000.0000"));
    QCOMPARE(after.crystals[0].text(CrystalRow::X), QStringLiteral("    0.00000"));
}

KIRONDEL_MODEL_TEST_MAIN(TestLattice)
#include "tst_lattice.moc"
