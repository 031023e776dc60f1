#include <QStringList>
#include <cmath>
#include <limits>

#include "model/optics/Reflections.h"
#include "model/physics/CrystalCell.h"
#include "model/physics/PhysicsText.h"
#include "support/TestSupport.h"

using CrystalPresets::Structure;
using Reflections::Strength;

Q_DECLARE_METATYPE(Reflections::Strength)
Q_DECLARE_METATYPE(CrystalPresets::Structure)

namespace {

Reflections::Indices indicesOf(const QString& hkl)
{
    const QStringList i = hkl.split(QLatin1Char(' '));
    return {i[0].toInt(), i[1].toInt(), i[2].toInt()};
}

// A reflection as the lattice panel prepares it: the preset's own constant
// and the spacing that the panel's six-digit text gives.
Reflections::Reflection reflectionOf(Structure structure, const QString& hkl, double spacing)
{
    return Reflections::Reflection::of(structure, indicesOf(hkl), CrystalPresets::of(structure).latticeConstant,
                                       spacing);
}

}

// Which reflections (h k l) a crystal lets through, judged by |F_H| / |F_0|
// from the form factors f0 (forbidden below 1e-6, weak below 0.1), and the
// harmonics n E that pass through (n h n k n l) at the same Bragg angle,
// each with its bandwidth.
class TestReflections : public KirondelTest {
    Q_OBJECT
private Q_SLOTS:
    void strength_data();
    void strength();
    void theHintIsTheSameAtEveryTypedConstant();
    void everyPresetIsCutForAReflectionItsStructureAllows();
    void strengthOfARatio_data();
    void strengthOfARatio();
    void readIndices_data();
    void readIndices();
    void reason_data();
    void reason();
    void harmonics_data();
    void harmonics();
    void harmonicsText_data();
    void harmonicsText();
    void aReflectionWithoutPreparedOrdersGivesTheSameTexts();
    void hugeIndices();
    void bothFacesGiveOneCurveWidth_data();
    void bothFacesGiveOneCurveWidth();
    void extremeCurveSettings_data();
    void extremeCurveSettings();
};

void TestReflections::strength_data()
{
    QTest::addColumn<Structure>("structure");
    QTest::addColumn<QString>("hkl");
    QTest::addColumn<Strength>("strength");
    QTest::newRow("Si 1 1 1") << Structure::Si << "1 1 1" << Strength::Allowed;
    QTest::newRow("Si -1 -1 -1") << Structure::Si << "-1 -1 -1" << Strength::Allowed;
    QTest::newRow("Si 2 2 0") << Structure::Si << "2 2 0" << Strength::Allowed;
    QTest::newRow("Si 2 0 0: the diamond glide") << Structure::Si << "2 0 0" << Strength::Forbidden;
    QTest::newRow("Si 2 2 2") << Structure::Si << "2 2 2" << Strength::Forbidden;
    QTest::newRow("Si 1 0 0: mixed parity") << Structure::Si << "1 0 0" << Strength::Forbidden;
    QTest::newRow("Si 0 0 0") << Structure::Si << "0 0 0" << Strength::Forbidden;
    QTest::newRow("C 2 2 2") << Structure::Diamond << "2 2 2" << Strength::Forbidden;
    QTest::newRow("Ge 2 2 2") << Structure::Ge << "2 2 2" << Strength::Forbidden;
    // Zinc blende: two atoms of neighbouring atomic numbers in opposite
    // phase leave a little; far apart ones a strong reflection.
    QTest::newRow("GaAs 2 0 0") << Structure::GaAs << "2 0 0" << Strength::Weak;
    QTest::newRow("GaAs 2 2 2") << Structure::GaAs << "2 2 2" << Strength::Weak;
    QTest::newRow("GaAs 1 0 0") << Structure::GaAs << "1 0 0" << Strength::Forbidden;
    QTest::newRow("InSb 2 2 2") << Structure::InSb << "2 2 2" << Strength::Weak;
    QTest::newRow("InP 2 0 0") << Structure::InP << "2 0 0" << Strength::Allowed;
    // Rock salt: all even indices add the two atoms, all odd subtract them.
    QTest::newRow("LiF 1 0 0") << Structure::LiF << "1 0 0" << Strength::Forbidden;
    QTest::newRow("LiF 2 0 0") << Structure::LiF << "2 0 0" << Strength::Allowed;
    QTest::newRow("KCl 1 1 1: K+ and Cl- alike") << Structure::KCl << "1 1 1" << Strength::Weak;
    QTest::newRow("NaCl 1 1 1") << Structure::NaCl << "1 1 1" << Strength::Allowed;
    // Non-cubic cells: the screw axis of graphite and the glide of muscovite.
    QTest::newRow("graphite 0 0 1") << Structure::Graphite << "0 0 1" << Strength::Forbidden;
    QTest::newRow("graphite 0 0 2") << Structure::Graphite << "0 0 2" << Strength::Allowed;
    QTest::newRow("muscovite 0 0 1") << Structure::Muscovite << "0 0 1" << Strength::Forbidden;
    QTest::newRow("muscovite 0 0 2") << Structure::Muscovite << "0 0 2" << Strength::Weak;
    QTest::newRow("muscovite 0 0 0") << Structure::Muscovite << "0 0 0" << Strength::Forbidden;
}

void TestReflections::strength()
{
    QFETCH(Structure, structure);
    QFETCH(QString, hkl);
    QFETCH(Strength, strength);
    QCOMPARE(Reflections::strength(structure, indicesOf(hkl)), strength);
    const Reflections::Hint hint = Reflections::hint(structure, indicesOf(hkl));
    QCOMPARE(hint.strength, strength);
    QCOMPARE(Reflections::strengthOf(hint.ratio), strength);
}

void TestReflections::theHintIsTheSameAtEveryTypedConstant()
{
    // The hint belongs to the structure: a stretched or shrunk cell (a typed
    // constant) keeps it, to the last bit, in the prepared orders as well.
    for (const auto& [structure, hkl] : {std::pair{Structure::GaAs, "2 0 0"}, std::pair{Structure::Si, "2 0 0"},
                                         std::pair{Structure::Muscovite, "0 0 2"}}) {
        const Reflections::Hint own = Reflections::hint(structure, indicesOf(QLatin1String(hkl)));
        for (const double typed : {4.0, 6.0}) {
            const Reflections::Reflection r =
                Reflections::Reflection::of(structure, indicesOf(QLatin1String(hkl)), typed, 2.0);
            QCOMPARE_EQ(r.orders.at(0).formFactorRatio(), own.ratio);
        }
    }
}

// The reflection a preset brings when it is chosen is one its structure
// lets through (mica's 002, the one its analysers use, is weak by the form
// factors alone).
void TestReflections::everyPresetIsCutForAReflectionItsStructureAllows()
{
    for (const CrystalPresets::Preset& p : CrystalPresets::all()) {
        const Reflections::Indices hkl{p.usual.h, p.usual.k, p.usual.l};
        QVERIFY2(Reflections::strength(p.structure, hkl) != Reflections::Strength::Forbidden,
                 qPrintable(QStringLiteral("%1 %2 %3 %4").arg(p.name).arg(hkl.h).arg(hkl.k).arg(hkl.l)));
    }
}

void TestReflections::strengthOfARatio_data()
{
    QTest::addColumn<double>("ratio");
    QTest::addColumn<Strength>("strength");
    QTest::newRow("0") << 0.0 << Strength::Forbidden;
    QTest::newRow("just below 1e-6") << 0.999e-6 << Strength::Forbidden;
    QTest::newRow("1e-6 is weak") << 1e-6 << Strength::Weak;
    QTest::newRow("just below 0.1") << 0.0999 << Strength::Weak;
    QTest::newRow("0.1 is allowed") << 0.1 << Strength::Allowed;
    QTest::newRow("1") << 1.0 << Strength::Allowed;
    QTest::newRow("not a number") << qQNaN() << Strength::NotClassified;
}

void TestReflections::strengthOfARatio()
{
    QFETCH(double, ratio);
    QFETCH(Strength, strength);
    QCOMPARE(Reflections::strengthOf(ratio), strength);
}

void TestReflections::readIndices_data()
{
    QTest::addColumn<QString>("h");
    QTest::addColumn<QString>("k");
    QTest::addColumn<QString>("l");
    QTest::addColumn<bool>("whole");
    QTest::addColumn<QString>("read");
    QTest::newRow("1 1 1") << "1" << "1" << "1" << true << "1 1 1";
    QTest::newRow("negative") << "-3" << "1" << "-2" << true << "-3 1 -2";
    QTest::newRow("blanks around") << " 2 " << "2" << "0" << true << "2 2 0";
    QTest::newRow("written as a decimal") << "2.0" << "0" << "0" << true << "2 0 0";
    QTest::newRow("exponent") << "1e2" << "0" << "0" << true << "100 0 0";
    QTest::newRow("a million") << "1000000" << "0" << "0" << true << "1000000 0 0";
    QTest::newRow("above a million") << "1000001" << "0" << "0" << false << "";
    QTest::newRow("fractional") << "0.5" << "0" << "0" << false << "";
    QTest::newRow("fractional last") << "1" << "1" << "1.5" << false << "";
    QTest::newRow("unreadable") << "abc" << "0" << "0" << false << "";
    QTest::newRow("empty") << "1" << "" << "1" << false << "";
    QTest::newRow("infinite") << "inf" << "0" << "0" << false << "";
    QTest::newRow("not a number") << "0" << "nan" << "0" << false << "";
}

void TestReflections::readIndices()
{
    QFETCH(QString, h);
    QFETCH(QString, k);
    QFETCH(QString, l);
    QFETCH(bool, whole);
    QFETCH(QString, read);
    Reflections::Indices out;
    QCOMPARE(Reflections::readIndices(h, k, l, out), whole);
    if (whole)
        QCOMPARE(QStringLiteral("%1 %2 %3").arg(out.h).arg(out.k).arg(out.l), read);
}

void TestReflections::reason_data()
{
    QTest::addColumn<Structure>("structure");
    QTest::addColumn<QString>("hkl");
    QTest::addColumn<QStringList>("phrases"); // none: no reason, the reflection passes
    const QString basis = QStringLiteral("form factors f0 at sin θ / λ = 1 / 2d with each kind's Debye–Waller factor");
    QTest::newRow("Si 1 1 1") << Structure::Si << "1 1 1" << QStringList();
    QTest::newRow("InP 2 0 0") << Structure::InP << "2 0 0" << QStringList();
    QTest::newRow("Si 2 0 0")
        << Structure::Si << "2 0 0" << QStringList{"Forbidden reflection: |F_H| / |F_0| = ", "(below 1e-6)", basis};
    QTest::newRow("LiF 1 0 0") << Structure::LiF << "1 0 0" << QStringList{"Forbidden reflection", basis};
    QTest::newRow("GaAs 2 0 0")
        << Structure::GaAs << "2 0 0" << QStringList{"Weak reflection: |F_H| / |F_0| = 0.0216 (below 0.1)", basis};
    QTest::newRow("InSb 2 2 2") << Structure::InSb << "2 2 2" << QStringList{"Weak reflection: |F_H| / |F_0| = 0.0161"};
    QTest::newRow("Si 0 0 0") << Structure::Si << "0 0 0" << QStringList{"(0 0 0) is no reflection"};
}

void TestReflections::reason()
{
    QFETCH(Structure, structure);
    QFETCH(QString, hkl);
    QFETCH(QStringList, phrases);
    const QString text = Reflections::reason(structure, indicesOf(hkl));
    if (phrases.isEmpty())
        QCOMPARE(text, QString());
    for (const QString& phrase : phrases)
        QVERIFY2(text.contains(phrase), qPrintable(text));
}

void TestReflections::harmonics_data()
{
    QTest::addColumn<Structure>("structure");
    QTest::addColumn<QString>("hkl");
    QTest::addColumn<double>("spacing");
    QTest::addColumn<QStringList>("passing"); // "n: n h n k n l", weak ones marked
    QTest::newRow("Si 1 1 1: (2 2 2) is forbidden")
        << Structure::Si << "1 1 1" << 3.1356 << QStringList{"3: 3 3 3", "4: 4 4 4", "5: 5 5 5"};
    QTest::newRow("GaAs 1 1 1: (2 2 2) is weak")
        << Structure::GaAs << "1 1 1" << 3.26391
        << QStringList{"2: 2 2 2 weak", "3: 3 3 3", "4: 4 4 4", "5: 5 5 5"};
    QTest::newRow("Si 2 2 0: all pass")
        << Structure::Si << "2 2 0" << 1.92016 << QStringList{"2: 4 4 0", "3: 6 6 0", "4: 8 8 0", "5: 10 10 0 weak"};
    QTest::newRow("Si 1 0 0: only the fourth") << Structure::Si << "1 0 0" << 5.43102 << QStringList{"4: 4 0 0"};
    QTest::newRow("GaAs 1 0 0") << Structure::GaAs << "1 0 0" << 5.65325 << QStringList{"2: 2 0 0 weak", "4: 4 0 0"};
    QTest::newRow("graphite 0 0 1: the even orders")
        << Structure::Graphite << "0 0 1" << 6.711 << QStringList{"2: 0 0 2", "4: 0 0 4"};
    QTest::newRow("0 0 0: none") << Structure::Si << "0 0 0" << 1.0 << QStringList{};
}

void TestReflections::harmonics()
{
    QFETCH(Structure, structure);
    QFETCH(QString, hkl);
    QFETCH(double, spacing);
    QFETCH(QStringList, passing);
    const double energy = 8000.25;
    const Reflections::Reflection r = reflectionOf(structure, hkl, spacing);
    QStringList got;
    for (const Reflections::Harmonic& h : Reflections::harmonics(r, energy)) {
        got << QStringLiteral("%1: %2 %3 %4%5")
                   .arg(h.order)
                   .arg(h.indices.h)
                   .arg(h.indices.k)
                   .arg(h.indices.l)
                   .arg(h.weak ? QStringLiteral(" weak") : QString());
        QCOMPARE_EQ(h.energy, h.order * energy);
        // The harmonic's figures are those of the reflection (n h n k n l)
        // itself at n E with the spacing d / n: the same Bragg angle.
        const Reflections::Reflection direct =
            reflectionOf(structure,
                         QStringLiteral("%1 %2 %3").arg(h.indices.h).arg(h.indices.k).arg(h.indices.l),
                         spacing / h.order);
        const Physics::Figures want = direct.figures(h.order * energy);
        QVERIFY(h.figures.available());
        QCOMPARE_EQ(h.figures.energy, h.order * energy);
        QVERIFY(std::fabs(h.figures.braggAngleDeg - r.figures(energy).braggAngleDeg) < 1e-9);
        QVERIFY(std::fabs(h.figures.bandwidth - want.bandwidth) <= 1e-12 * want.bandwidth);
    }
    QCOMPARE(got, passing);
}

void TestReflections::harmonicsText_data()
{
    QTest::addColumn<bool>("known");
    QTest::addColumn<Structure>("structure");
    QTest::addColumn<QString>("hkl");
    QTest::addColumn<double>("spacing");
    QTest::addColumn<double>("energy");
    QTest::addColumn<QString>("text");
    // The FWHM of each harmonic's curve (sigma, perfect, semi-infinite) and
    // its peak: a strong one 1.06 times its Darwin band (Si (3 3 3) 0.1936,
    // (4 4 4) 0.1456 eV) and near total reflection at these energies; a weak
    // one broadened by absorption to several times its Darwin band (GaAs
    // (2 2 2) 0.0357 eV) and reflecting a few per cent.
    QTest::newRow("Si 1 1 1 at 8 keV")
        << true << Structure::Si << "1 1 1" << 3.1356 << 8000.0
        << "Harmonics at this angle:\n24000.0 eV (3 3 3), ΔE = 0.2057 eV, R = 98.6 %\n"
           "32000.0 eV (4 4 4), ΔE = 0.1545 eV, R = 99.5 %\n40000.0 eV (5 5 5), ΔE = 0.0594 eV, R = 98.9 %";
    QTest::newRow("GaAs 1 1 1, one decimal")
        << true << Structure::GaAs << "1 1 1" << 3.26391 << 8000.04
        << "Harmonics at this angle:\n16000.1 eV (2 2 2) (weak), ΔE = 0.1444 eV, R = 1.6 %\n"
           "24000.1 eV (3 3 3), ΔE = 0.5217 eV, R = 87.1 %\n32000.2 eV (4 4 4), ΔE = 0.3909 eV, R = 93.5 %\n"
           "40000.2 eV (5 5 5), ΔE = 0.1551 eV, R = 87.6 %";
    // 1.2 and 1.5 MeV lie beyond the tables of f' and f'': a dash, never a number.
    QTest::newRow("Si 1 1 1 at 300 keV")
        << true << Structure::Si << "1 1 1" << 3.1356 << 3e5
        << "Harmonics at this angle:\n900000.0 eV (3 3 3), ΔE = 7.6292 eV, R = 100.0 %\n"
           "1200000.0 eV (4 4 4), ΔE = –\n1500000.0 eV (5 5 5), ΔE = –";
    // 12 eV below the O K edge the energy's own figures are uncertain: said first.
    QTest::newRow("RbAP 0 0 1 near the O K edge")
        << true << Structure::RbAP << "0 0 1" << 13.06 << 520.0
        << "Near the O K edge, 532 eV: figures uncertain.\nHarmonics at this angle:\n"
           "1040.0 eV (0 0 2) (weak), ΔE = 0.1197 eV, R = 0.6 %\n1560.0 eV (0 0 3) (weak), ΔE = 0.0450 eV, R = 6.4 %\n"
           "2080.0 eV (0 0 4) (weak), ΔE = 0.0614 eV, R = 2.0 %\n2600.0 eV (0 0 5) (weak), ΔE = 0.0392 eV, R = 3.4 %";
    QTest::newRow("0 0 0") << true << Structure::Si << "0 0 0" << 1.0 << 8000.0 << "No harmonics pass (n = 2 to 5).";
    QTest::newRow("unknown reflection") << false << Structure::Si << "1 1 1" << 3.1356 << 8000.0 << "";
    QTest::newRow("infinite energy of a flat crystal")
        << true << Structure::Si << "1 1 1" << 3.1356 << qInf() << "";
    QTest::newRow("not a number") << true << Structure::Si << "1 1 1" << 3.1356 << qQNaN() << "";
}

void TestReflections::harmonicsText()
{
    QFETCH(bool, known);
    QFETCH(Structure, structure);
    QFETCH(QString, hkl);
    QFETCH(double, spacing);
    QFETCH(double, energy);
    QFETCH(QString, text);
    const Reflections::Reflection r = known ? reflectionOf(structure, hkl, spacing) : Reflections::Reflection();
    QCOMPARE(Reflections::harmonicsText(r, energy), text);
}

void TestReflections::aReflectionWithoutPreparedOrdersGivesTheSameTexts()
{
    // A reflection put together by hand prepares its orders when asked.
    const Reflections::Reflection prepared = reflectionOf(Structure::GaAs, QStringLiteral("1 1 1"), 3.26391);
    Reflections::Reflection bare;
    bare.known = true;
    bare.structure = Structure::GaAs;
    bare.indices = {1, 1, 1};
    bare.latticeConstant = prepared.latticeConstant;
    bare.spacing = prepared.spacing;
    QVERIFY(bare.orders.empty());
    QCOMPARE(Reflections::harmonicsText(bare, 8000), Reflections::harmonicsText(prepared, 8000));
    QCOMPARE_EQ(bare.figures(8000).bandwidth, prepared.figures(8000).bandwidth);
    // Not known: no figures at all.
    Reflections::Reflection none = prepared;
    none.known = false;
    QVERIFY(!none.figures(8000).available());
    QCOMPARE(PhysicsText::bandwidthText(none.figures(8000)), QStringLiteral("–"));
}

void TestReflections::hugeIndices()
{
    // A million, as the fields allow: the form factors have died away, and
    // the harmonics (up to five million) are judged the same way.
    const Reflections::Indices million{1000000, 0, 0};
    QCOMPARE(Reflections::strength(Structure::Si, million), Strength::Forbidden);
    const Reflections::Reflection r = Reflections::Reflection::of(Structure::Si, million, 5.431020511, 5.431020511e-6);
    QCOMPARE(Reflections::harmonicsText(r, 8000), QStringLiteral("No harmonics pass (n = 2 to 5)."));
    QCOMPARE(r.figures(8000).availability, Physics::Availability::BeyondBragg);
    QCOMPARE(r.figures(3e9).availability, Physics::Availability::OutsideTables);
    // Beyond int, the orders are no reflection rather than an overflow.
    const Reflections::Reflection top =
        Reflections::Reflection::of(Structure::Si, {std::numeric_limits<int>::max(), 1, 1}, 5.431020511, 1e-9);
    QCOMPARE(top.orders.size(), std::size_t(5));
    QCOMPARE(top.orders[1].state(), Physics::Availability::NoReflection);
    QVERIFY(Reflections::harmonics(top, 8000).isEmpty());
}

// The curve a crystal row shows, through the reflection the lattice panel
// prepares: the faces (h k l) and (-h -k -l) of a polar crystal differ in
// |F_H| with f'' inside the modulus, but the width follows chi_H chi_Hbar.
void TestReflections::bothFacesGiveOneCurveWidth_data()
{
    QTest::addColumn<Structure>("structure");
    QTest::addColumn<QString>("hkl");
    QTest::addColumn<QString>("opposite");
    QTest::addColumn<double>("energy");
    QTest::newRow("GaSb (1 1 1) at 5150 eV") << Structure::GaSb << "1 1 1" << "-1 -1 -1" << 5150.0;
    QTest::newRow("quartz (1 1 0) at 2780 eV") << Structure::AlphaQuartz << "1 1 0" << "-1 -1 0" << 2780.0;
}

void TestReflections::bothFacesGiveOneCurveWidth()
{
    QFETCH(Structure, structure);
    QFETCH(QString, hkl);
    QFETCH(QString, opposite);
    QFETCH(double, energy);
    const CrystalPresets::Preset& p = CrystalPresets::of(structure);
    const auto reflection = [&](const QString& indices) {
        const Reflections::Indices i = indicesOf(indices);
        const double d = Physics::spacing(p.xraylibName, p.cell, p.latticeConstant, i.h, i.k, i.l);
        return Reflections::Reflection::of(structure, i, p.latticeConstant, d);
    };
    // The Darwin widths of the two faces differ by a tenth or more...
    const Reflections::Reflection face = reflection(hkl);
    const Reflections::Reflection other = reflection(opposite);
    QVERIFY(std::fabs(face.figures(energy).bandwidth / other.figures(energy).bandwidth - 1) > 0.05);
    // ...their curves' widths agree.
    for (const Physics::Polarisation pol :
         {Physics::Polarisation::Sigma, Physics::Polarisation::Pi, Physics::Polarisation::Unpolarised}) {
        Physics::CurveSettings settings;
        settings.polarisation = pol;
        const auto a = face.curve(energy, settings);
        const auto b = other.curve(energy, settings);
        QVERIFY(a && b);
        QVERIFY2(std::fabs(a->fwhm() / b->fwhm() - 1) < 1e-9,
                 qPrintable(QString::number(a->fwhm(), 'g', 12) + QLatin1Char(' ') + QString::number(b->fwhm(), 'g', 12)));
    }
}

// Whatever is typed for the mosaic spread and the thickness, a curve is
// either none or finite, with a peak between 0 and 1.
void TestReflections::extremeCurveSettings_data()
{
    QTest::addColumn<Structure>("structure");
    QTest::addColumn<QString>("hkl");
    QTest::addColumn<double>("mosaic");
    QTest::addColumn<double>("thickness");
    const double values[][2] = {{0, 1e-12}, {0, 1e-3}, {0, 1e308}, {1e-12, 0}, {1e-12, 1e-12}, {90, 0},
                                {90, 1e308}, {1e300, 1000}, {0.4, 1e-12}, {0.4, 1e308}};
    for (const auto& v : values) {
        QTest::addRow("Si, %g deg, %g um", v[0], v[1]) << Structure::Si << "1 1 1" << v[0] << v[1];
        QTest::addRow("graphite, %g deg, %g um", v[0], v[1]) << Structure::Graphite << "0 0 2" << v[0] << v[1];
    }
}

void TestReflections::extremeCurveSettings()
{
    QFETCH(Structure, structure);
    QFETCH(QString, hkl);
    QFETCH(double, mosaic);
    QFETCH(double, thickness);
    const CrystalPresets::Preset& p = CrystalPresets::of(structure);
    const Reflections::Indices i = indicesOf(hkl);
    const double d = Physics::spacing(p.xraylibName, p.cell, p.latticeConstant, i.h, i.k, i.l);
    const Reflections::Reflection r = Reflections::Reflection::of(structure, i, p.latticeConstant, d);
    Physics::CurveSettings settings;
    settings.mosaicDeg = mosaic;
    settings.thicknessUm = thickness;
    for (const Physics::Polarisation pol :
         {Physics::Polarisation::Sigma, Physics::Polarisation::Pi, Physics::Polarisation::Unpolarised}) {
        settings.polarisation = pol;
        const auto c = r.curve(8000, settings);
        if (!c)
            continue;
        QVERIFY2(c->peak() > 0 && c->peak() <= 1 + 1e-9, qPrintable(QString::number(c->peak())));
        QVERIFY(std::isfinite(c->fwhm()) && c->fwhm() > 0);
        QVERIFY(std::isfinite(c->integrated()) && c->integrated() >= 0);
    }
}

KIRONDEL_MODEL_TEST_MAIN(TestReflections)
#include "tst_reflections.moc"
