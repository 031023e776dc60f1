/*
 * Pins the chain from the lattice fields to the physics: selecting a preset writes its constant as
 * a six-digit text, calcSpacing turns that text and the indices into the spacing text, and the
 * number read back from it feeds the reflection and the Bragg angles. The text of the constant,
 * not the selected index, decides which preset is in force, and a text that matches none stretches
 * the selected crystal's cell. Tests that assign fields directly call calcSpacing before they read
 * the spacing or the reflection. The last groups replay a layout line to check the rebuilt
 * crystals, and read curve settings from good and bad texts.
 */
#include <algorithm>
#include <cmath>

#include "model/optics/CrystalPresets.h"
#include "model/optics/FieldFormat.h"
#include "model/optics/LatticeFields.h"
#include "model/geometry/BraggLaw.h"
#include "model/physics/CrystalCell.h"
#include "support/LayoutSupport.h"
#include "support/TestSupport.h"

using CrystalPresets::Structure;

// Lets a QVariant hold the enum, which the test table needs for its Structure columns. The macro
// specialises a Qt template, so it has to stand at global scope and ahead of the first use.
Q_DECLARE_METATYPE(CrystalPresets::Structure)

namespace {

// Gives the fields as they stand after a preset is chosen and three indices are typed. calcSpacing
// comes last because the spacing text left by select belongs to the indices that were there
// before.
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

// Turns "no preset" into a text of its own, so that a table row can expect it and a failed
// comparison can print it without following a null pointer.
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
    // Qt Test calls the slot with the suffix _data first to fill the table, then runs the slot of
    // the same name once for each row; the two names must stay in step.
    void presets_data();
    void presets();
    void spacing_data();
    void spacing();
    void aPresetsSpacingComesFromItsWholeConstant_data();
    void aPresetsSpacingComesFromItsWholeConstant();
    void aTypedConstantGivesItsOwnSpacing();
    void aTypedConstantStretchesANonCubicCell_data();
    void aTypedConstantStretchesANonCubicCell();
    void everyPresetIsInXraylibsList();
    void thePresetsTextsAreDistinct();
    void debyeWallerFactorsNameTheirSource();
    void presetInForce_data();
    void presetInForce();
    void reflection_data();
    void reflection();
    void loadedSelection_data();
    void loadedSelection();
    void curveSettings_data();
    void curveSettings();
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
    // QCOMPARE_EQ compares with ==, while QCOMPARE lets doubles differ slightly. The value must be
    // the number in the text, 3.1356, and not the unrounded 5.431020511 / sqrt(3) = 3.135601...
    QCOMPARE_EQ(f.spacingValue(), 3.1356);
}

void TestLattice::presets_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("constant");
    QTest::addColumn<Structure>("structure");
    QTest::addColumn<bool>("cubic");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("spacing111");
    // Saved layouts name the preset by its index: the first six keep theirs.
    QTest::newRow("Si") << 0 << "Si" << 5.431020511 << Structure::Si << true << "5.43102" << "3.1356";
    QTest::newRow("Ge") << 1 << "Ge" << 5.6579 << Structure::Ge << true << "5.6579" << "3.26659";
    QTest::newRow("C") << 2 << "C" << 3.56712 << Structure::Diamond << true << "3.56712" << "2.05948";
    QTest::newRow("GaAs") << 3 << "GaAs" << 5.65325 << Structure::GaAs << true << "5.65325" << "3.26391";
    QTest::newRow("InP") << 4 << "InP" << 5.8687 << Structure::InP << true << "5.8687" << "3.3883";
    QTest::newRow("InSb") << 5 << "InSb" << 6.4794 << Structure::InSb << true << "6.4794" << "3.74088";
    // Six significant digits are an upper limit and trailing zeros are dropped, so 4.0270 shows as
    // 4.027.
    QTest::newRow("LiF") << 6 << "LiF" << 4.0270 << Structure::LiF << true << "4.027" << "2.32499";
    QTest::newRow("NaCl") << 7 << "NaCl" << 5.6402 << Structure::NaCl << true << "5.6402" << "3.25637";
    QTest::newRow("KCl") << 8 << "KCl" << 6.2931 << Structure::KCl << true << "6.2931" << "3.63332";
    QTest::newRow("InAs") << 9 << "InAs" << 6.0583 << Structure::InAs << true << "6.0583" << "3.49776";
    QTest::newRow("GaP") << 10 << "GaP" << 5.4505 << Structure::GaP << true << "5.4505" << "3.14685";
    QTest::newRow("GaSb") << 11 << "GaSb" << 6.0959 << Structure::GaSb << true << "6.0959" << "3.51947";
    // (1 1 1) of the other cells: hexagonal 1 / d^2 = 4 / a^2 + 1 / c^2,
    // orthorhombic 1 / a^2 + 1 / b^2 + 1 / c^2, monoclinic with its cos(beta) term.
    QTest::newRow("quartz") << 12 << "α-Quartz" << 4.9160 << Structure::AlphaQuartz << false << "4.916" << "2.23752";
    // Worked through with c = 6.711: 4 / 2.464^2 + 1 / 6.711^2 = 0.65884 + 0.02220 = 0.68104, and
    // 1 / sqrt(0.68104) = 1.21175.
    QTest::newRow("graphite") << 13 << "Graphite (HOPG)" << 2.464 << Structure::Graphite << false << "2.464" << "1.21175";
    QTest::newRow("PET") << 14 << "PET" << 6.10 << Structure::PET << false << "6.1" << "3.86709";
    QTest::newRow("KAP") << 15 << "KAP" << 6.46 << Structure::KAP << false << "6.46" << "4.97193";
    QTest::newRow("RbAP") << 16 << "RbAP" << 6.561 << Structure::RbAP << false << "6.561" << "5.06586";
    QTest::newRow("muscovite") << 17 << "Muscovite" << 5.189 << Structure::Muscovite << false << "5.189" << "4.30149";
    QTest::newRow("beryl") << 18 << "Beryl" << 9.2088 << Structure::Beryl << false << "9.2088" << "4.11658";
    QTest::newRow("sapphire") << 19 << "Sapphire" << 4.758 << Structure::Sapphire << false << "4.758" << "2.34009";
}

void TestLattice::presets()
{
    QFETCH(int, index);
    QFETCH(QString, name);
    QFETCH(double, constant);
    QFETCH(Structure, structure);
    QFETCH(bool, cubic);
    QFETCH(QString, shown);
    QFETCH(QString, spacing111);
    const QList<CrystalPresets::Preset>& all = CrystalPresets::all();
    // A new preset has to raise this count, and with it the rows and bounds below that take 19 as
    // the last index and 20 as the first invalid one.
    QCOMPARE(all.size(), 20);
    QCOMPARE(all[index].name, name);
    QCOMPARE_EQ(all[index].latticeConstant, constant);
    QCOMPARE(all[index].structure, structure);
    // Compares addresses: the lookup by structure must return the very entry of the list, which
    // also shows that no earlier entry answers to the same structure.
    QCOMPARE(&CrystalPresets::of(structure), &all[index]);
    QCOMPARE(all[index].cubic(), cubic);
    // The field shows a, the first edge of the whole cell.
    QCOMPARE_EQ(all[index].cell.a, constant);

    LatticeFields f = LatticeFields::initial();
    // Selecting a preset leaves the indices alone, so the initial (1 1 1) still holds and the
    // spacing can be checked without a call to calcSpacing.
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
    // 5.431020511 / sqrt(27) = 1.0452004, which is 1.04520 in six digits and loses its last zero.
    QTest::newRow("Si 3 3 3") << 0 << "3" << "3" << "3" << "1.0452";
    QTest::newRow("Si 2 2 0") << 0 << "2" << "2" << "0" << "1.92016";
    QTest::newRow("Si 4 0 0") << 0 << "4" << "0" << "0" << "1.35776";
    QTest::newRow("Ge 3 3 3") << 1 << "3" << "3" << "3" << "1.08886";
    QTest::newRow("Ge 2 2 0") << 1 << "2" << "2" << "0" << "2.00037";
    QTest::newRow("negative indices") << 0 << "-1" << "1" << "-1" << "3.1356";
    QTest::newRow("blanks around") << 0 << " 2 " << "2" << " 0" << "1.92016";
    // Indices need not be whole for a spacing: a / 0.5 = 10.86204, written 10.862. The reflection
    // test below expects such indices to give no known reflection.
    QTest::newRow("fractional index") << 0 << "0.5" << "0" << "0" << "10.862";
    // The unreadable h counts as 0, which leaves (0 0 1) and therefore d = a.
    QTest::newRow("unreadable reads 0") << 0 << "abc" << "0" << "1" << "5.43102";
    // With all indices 0 the sum of squares is 0, and the spacing becomes infinite instead of an
    // error.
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
    // 5.431020511 / sqrt(171) = 0.41532052 rounds up to 0.415321, whereas the shown 5.43102 would
    // give 0.41532048 and so 0.41532.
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
    // Selecting Ge overwrites the constant's text, so the silicon text has to be put back after
    // it. The match on that text must then bring silicon's whole constant back although index 1
    // stays selected; the rounded text alone would miss the last digit of both rows.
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
    // No preset shows its constant as "4", so none is in force, although silicon is still the
    // selected index.
    QCOMPARE(f.presetInForce(), nullptr);
    f.latticeC = QStringLiteral(" 5.5 ");
    f.h = QStringLiteral("2");
    f.calcSpacing();
    QCOMPARE(f.spacing, QStringLiteral("2.24537")); // 5.5 / sqrt(6)
    // A preset chosen afterwards writes its own constant first.
    f.select(1);
    // The 2 typed for h outlives the choice of Ge, hence 5.6579 / sqrt(6) in the next check.
    QCOMPARE(f.latticeC, QStringLiteral("5.6579"));
    QCOMPARE(f.spacing, QStringLiteral("2.30983")); // Ge (2 1 1)
}

void TestLattice::aTypedConstantStretchesANonCubicCell_data()
{
    QTest::addColumn<int>("preset");
    QTest::addColumn<QString>("latticeC");
    QTest::addColumn<QString>("hkl");
    QTest::addColumn<double>("spacing");
    // Graphite (0 0 2) is c / 2, and c stretches with a.
    QTest::newRow("graphite (0 0 2), its own") << 13 << "2.464" << "0 0 2" << 6.711 / 2;
    // The typed a scales the whole cell by 2.5 / 2.464 = 1.01461, so c grows from 6.711 to about
    // 6.809 and d to about 3.4045.
    QTest::newRow("graphite (0 0 2), typed 2.5") << 13 << "2.5" << "0 0 2" << 6.711 * (2.5 / 2.464) / 2;
    QTest::newRow("graphite (0 0 1.5), fractional") << 13 << "2.464" << "0 0 1.5" << 6.711 / 1.5;
    // Quartz (1 0 1): 1 / d^2 = 4 / (3 a^2) + 1 / c^2.
    QTest::newRow("quartz (1 0 1), typed 5")
        << 12 << "5" << "1 0 1" << 1 / std::sqrt(4 / (3 * 25.0) + 1 / std::pow(5.4054 * 5 / 4.916, 2));
    // Muscovite (0 0 2): c sin(beta) / 2.
    QTest::newRow("muscovite (0 0 2)") << 17 << "5.189" << "0 0 2" << 20.097 * std::sin(95.18 / 180 * 3.14159265358979323846) / 2;
    QTest::newRow("muscovite (0 0 0)") << 17 << "5.189" << "0 0 0" << qInf();
    // A constant of 0 shrinks every edge to nothing, so the spacing is 0 and not infinite;
    // infinity is kept for the indices (0 0 0) in the row above.
    QTest::newRow("muscovite, constant 0") << 17 << "0" << "0 0 2" << 0.0;
}

void TestLattice::aTypedConstantStretchesANonCubicCell()
{
    QFETCH(int, preset);
    QFETCH(QString, latticeC);
    QFETCH(QString, hkl);
    QFETCH(double, spacing);
    // The split is at single blanks, so a row must write exactly three indices with one blank
    // between them; the helper reads i[0] to i[2] unchecked.
    const QStringList i = hkl.split(QLatin1Char(' '));
    LatticeFields f = withIndices(preset, i[0], i[1], i[2]);
    f.latticeC = latticeC;
    // withIndices worked out the spacing from the preset's own constant, so it has to be worked
    // out again for the typed one.
    f.calcSpacing();
    // The expected double goes through the same six-digit formatting as the field, so differences
    // beyond the sixth digit do not count.
    QCOMPARE(f.spacing, FieldFormat::general6(spacing));
}

void TestLattice::everyPresetIsInXraylibsList()
{
    for (int index = 0; index < CrystalPresets::all().size(); ++index) {
        const CrystalPresets::Preset& p = CrystalPresets::all()[index];
        LatticeFields f = LatticeFields::initial();
        f.select(index);
        // The indices are still the initial (1 1 1), so each preset is tried with that reflection.
        const Reflections::Reflection r = f.reflection();
        QVERIFY2(r.known, qPrintable(p.name));
        // Order 1 is the reflection itself. The volume check below is relative to the cell's own
        // volume, so one tolerance serves small and large cells alike.
        QVERIFY2(r.order(1).state() == Physics::Availability::Available, qPrintable(p.name));
        // The crystal copy carries the program's whole cell, its volume recomputed.
        QVERIFY2(std::fabs(r.order(1).cellVolume() - Physics::volume(p.cell)) < 1e-9 * Physics::volume(p.cell),
                 qPrintable(p.name));
    }
}

void TestLattice::thePresetsTextsAreDistinct()
{
    // The preset in force is found by the text of its constant.
    QStringList texts;
    // Two constants that differ only after the sixth digit would collide here, for example
    // 5.431020511 and 5.43102, and the text could no longer tell their presets apart.
    for (const CrystalPresets::Preset& p : CrystalPresets::all())
        texts << FieldFormat::general6(p.latticeConstant);
    texts.removeDuplicates();
    QCOMPARE(texts.size(), CrystalPresets::all().size());
}

void TestLattice::debyeWallerFactorsNameTheirSource()
{
    QVERIFY(CrystalPresets::all()[0].debyeWallerSource.contains(QLatin1String("Deutsch & Hart 1985")));
    for (const CrystalPresets::Preset& p : CrystalPresets::all()) {
        // Every preset's thermal factors name their source or say "estimate".
        QVERIFY2(!p.debyeWallerSource.isEmpty(), qPrintable(p.name));
        QVERIFY2(!p.source.isEmpty(), qPrintable(p.name));
    }
}

void TestLattice::presetInForce_data()
{
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("latticeC");
    QTest::addColumn<QString>("preset");
    QTest::newRow("the selected preset's text") << 0 << "5.43102" << "Si";
    QTest::newRow("with blanks around") << 1 << " 5.6579 " << "Ge";
    // The text wins over the selection: silicon is selected, yet InSb's constant puts InSb in
    // force.
    QTest::newRow("another preset's text") << 0 << "6.4794" << "InSb";
    QTest::newRow("a typed constant") << 0 << "5.5" << "<none>";
    QTest::newRow("empty") << 0 << "" << "<none>";
    QTest::newRow("a non-cubic preset's text") << 0 << "5.189" << "Muscovite";
    // Valid indices run from 0 to 19. With 20 selected, the text alone must still find its preset.
    QTest::newRow("a selection beyond the list") << 20 << "3.56712" << "C";
}

void TestLattice::presetInForce()
{
    QFETCH(int, selected);
    QFETCH(QString, latticeC);
    QFETCH(QString, preset);
    LatticeFields f = LatticeFields::initial();
    // Assigned directly and not through select, which would write the preset's own text and could
    // not leave index and text in disagreement.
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
    QTest::addColumn<double>("constant"); // the lattice constant in force
    QTest::newRow("Si 2 2 0") << 0 << "" << "2 2 0" << true << Structure::Si << 5.431020511;
    QTest::newRow("GaAs 2 0 0") << 3 << "" << "2 0 0" << true << Structure::GaAs << 5.65325;
    QTest::newRow("GaAs selected, InSb's constant typed") << 3 << "6.4794" << "1 1 1" << true << Structure::InSb << 6.4794;
    QTest::newRow("Si selected, Ge's constant typed") << 0 << "5.6579" << "1 1 1" << true << Structure::Ge << 5.6579;
    // A typed constant stretches the selected crystal's cell.
    QTest::newRow("a typed constant") << 0 << "5.5" << "1 1 1" << true << Structure::Si << 5.5;
    QTest::newRow("graphite, a typed constant") << 13 << "2.5" << "0 0 2" << true << Structure::Graphite << 2.5;
    // For an unknown reflection the last two columns only fill the row; the test returns before it
    // compares them.
    QTest::newRow("fractional indices") << 0 << "" << "0.5 0 0" << false << Structure::Si << 0.0;
    // Index 20 has no cell to stretch and no preset shows 5.5, so nothing is left to build a
    // reflection from.
    QTest::newRow("a typed constant beyond the list") << 20 << "5.5" << "1 1 1" << false << Structure::Si << 0.0;
}

void TestLattice::reflection()
{
    QFETCH(int, preset);
    QFETCH(QString, latticeC);
    QFETCH(QString, hkl);
    QFETCH(bool, known);
    QFETCH(Structure, structure);
    QFETCH(double, constant);
    const QStringList i = hkl.split(QLatin1Char(' '));
    // The row with index 20 selects the last preset, 19, to get filled fields; the index beyond
    // the list is then set by hand in the next line.
    LatticeFields f = withIndices(std::min(preset, 19), i[0], i[1], i[2]);
    f.selected = preset;
    if (!latticeC.isEmpty())
        f.latticeC = latticeC;
    // Needed after the constant is replaced, since the reflection is checked against the spacing
    // in force.
    f.calcSpacing();
    const Reflections::Reflection r = f.reflection();
    QCOMPARE(r.known, known);
    if (!known) {
        QVERIFY(!r.figures(8000).available());
        return;
    }
    QCOMPARE(r.structure, structure);
    // The indices come back as whole numbers, so printing them with single blanks must give the
    // row's own text.
    QCOMPARE(QStringLiteral("%1 %2 %3").arg(r.indices.h).arg(r.indices.k).arg(r.indices.l), hkl);
    QCOMPARE_EQ(r.latticeConstant, constant);
    // The physics takes the spacing that every conversion uses.
    QCOMPARE_EQ(r.spacing, f.spacingValue());
    // Order 1 is the reflection itself and orders 2 to 5 are its harmonics.
    QCOMPARE(r.orders.size(), std::size_t(5));
    // At 20 keV the wavelength is about 0.62 Å, well below 2d in each known row (the smallest is 2
    // x 1.92016 Å), so a Bragg angle exists.
    const Physics::Figures figures = r.figures(20000);
    QVERIFY(figures.available());
    QCOMPARE_EQ(figures.braggAngleDeg, braggAngle(20000, f.spacingValue()));
}

void TestLattice::loadedSelection_data()
{
    QTest::addColumn<QString>("index");
    QTest::addColumn<QString>("preset"); // "<ignored>": the layout stays as it was
    QTest::addColumn<QString>("spacing");
    QTest::newRow("Ge") << "1" << "Ge" << "3.26659";
    QTest::newRow("InSb, the last of the first six") << "5" << "InSb" << "3.74088";
    QTest::newRow("LiF, the first new one") << "6" << "LiF" << "2.32499";
    QTest::newRow("the last preset") << "19" << "Sapphire" << "2.34009";
    // The count itself is the first index past the end, so it must be ignored like 99 and -1.
    QTest::newRow("the preset count") << "20" << "<ignored>" << "";
    QTest::newRow("far beyond") << "99" << "<ignored>" << "";
    QTest::newRow("negative") << "-1" << "<ignored>" << "";
    QTest::newRow("the one already selected") << "0" << "<ignored>" << "";
    // Read as 0 it names silicon, which is already selected, so this row ends like the one before
    // it: nothing is rebuilt.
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
    // Makes sure that the hand edit took effect; without it the checks below could not tell a
    // rebuilt crystal from an untouched one.
    QCOMPARE(start.crystals[0].text(CrystalRow::X), QStringLiteral("   55.00000"));
    const LayoutState after = LayoutSupport::replayed(start, QStringLiteral("# Selected Crystal   : ") + index);
    if (preset == QLatin1String("<ignored>")) {
        // No preset of that index: neither the fields nor the spacing in
        // force nor the crystals change.
        QCOMPARE(LayoutSupport::fields(after), LayoutSupport::fields(start));
        // Compares the whole state, so the hand-set 55 must also have survived.
        QVERIFY(after == start);
        return;
    }
    QCOMPARE(after.lattice.selected, index.toInt());
    QCOMPARE(presetName(after.lattice.presetInForce()), preset);
    QCOMPARE(after.lattice.spacing, spacing);
    // The new spacing is in force at once, and the crystals are rebuilt with it.
    QCOMPARE_EQ(after.d, spacing.toDouble());
    QVERIFY(!after.crystals.isEmpty());
    // The rebuilt crystal stands at the Bragg angle for 8000 eV and the new spacing, taken from
    // the six-digit text as everywhere else.
    QCOMPARE_EQ(after.crystals[0].surface.angleDeg, braggAngle(8000, spacing.toDouble()));
    QCOMPARE(after.crystals[0].text(CrystalRow::Energy), QStringLiteral(" 8000.0000"));
    // X is back at 0 from 55, which shows that the rebuild replaced the hand edit.
    QCOMPARE(after.crystals[0].text(CrystalRow::X), QStringLiteral("    0.00000"));
}

// How the curves are worked out, as the fields read: what is no positive,
// finite number counts as 0 (a perfect or a semi-infinite crystal), and a
// polarisation beyond the list as sigma.
void TestLattice::curveSettings_data()
{
    QTest::addColumn<int>("polarisation");
    QTest::addColumn<QString>("mosaic");
    QTest::addColumn<QString>("thickness");
    QTest::addColumn<int>("readPolarisation");
    QTest::addColumn<double>("mosaicDeg");
    QTest::addColumn<double>("thicknessUm");
    QTest::newRow("sigma, perfect, thick") << 0 << "0" << "0" << 0 << 0.0 << 0.0;
    QTest::newRow("pi, HOPG") << 1 << "0.4" << "1000" << 1 << 0.4 << 1000.0;
    QTest::newRow("unpolarised, HAPG") << 2 << "0.1" << "40" << 2 << 0.1 << 40.0;
    // The list holds 0, 1 and 2, so 3 is the first value past it; it falls back to sigma (0) and
    // is not cut to the nearest valid value, 2.
    QTest::newRow("beyond the list") << 3 << "0" << "0" << 0 << 0.0 << 0.0;
    QTest::newRow("none chosen") << -1 << "0" << "0" << 0 << 0.0 << 0.0;
    QTest::newRow("negative") << 0 << "-0.4" << "-5" << 0 << 0.0 << 0.0;
    // An empty text counts as 0 just like an unreadable one.
    QTest::newRow("no numbers") << 0 << "wide" << "" << 0 << 0.0 << 0.0;
    QTest::newRow("not finite") << 0 << "nan" << "inf" << 0 << 0.0 << 0.0;
}

void TestLattice::curveSettings()
{
    QFETCH(int, polarisation);
    QFETCH(QString, mosaic);
    QFETCH(QString, thickness);
    QFETCH(int, readPolarisation);
    QFETCH(double, mosaicDeg);
    QFETCH(double, thicknessUm);
    LatticeFields f = LatticeFields::initial();
    f.polarisation = polarisation;
    f.mosaic = mosaic;
    f.thickness = thickness;
    const Physics::CurveSettings s = f.curveSettings();
    // The cast compares the enum's number, which ties the field's list position to the enum: 0
    // sigma, 1 pi, 2 unpolarised. Reordering either one breaks this check.
    QCOMPARE(int(s.polarisation), readPolarisation);
    QCOMPARE(s.mosaicDeg, mosaicDeg);
    QCOMPARE(s.thicknessUm, thicknessUm);
}

KIRONDEL_MODEL_TEST_MAIN(TestLattice)
#include "tst_lattice.moc"
