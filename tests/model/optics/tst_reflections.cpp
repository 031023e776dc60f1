#include <QStringList>

#include "model/optics/Reflections.h"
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

}

// Which reflections (h k l) the cubic crystals let through, and the
// harmonics n E that pass through (n h n k n l) at the same Bragg angle. The
// face-centred lattice forbids mixed parity; the diamond structure also
// forbids all-even indices with h + k + l = 4n + 2, which zinc blende only
// weakens, its two kinds of atom scattering in opposite phase.
class TestReflections : public KirondelTest {
    Q_OBJECT
private Q_SLOTS:
    void strength_data();
    void strength();
    void readIndices_data();
    void readIndices();
    void reason_data();
    void reason();
    void harmonics_data();
    void harmonics();
    void harmonicsText_data();
    void harmonicsText();
};

void TestReflections::strength_data()
{
    QTest::addColumn<QString>("hkl");
    QTest::addColumn<Strength>("diamond");
    QTest::addColumn<Strength>("zincBlende");
    QTest::newRow("1 1 1, all odd") << "1 1 1" << Strength::Allowed << Strength::Allowed;
    QTest::newRow("3 1 1") << "3 1 1" << Strength::Allowed << Strength::Allowed;
    QTest::newRow("3 3 3") << "3 3 3" << Strength::Allowed << Strength::Allowed;
    QTest::newRow("-1 -1 -1") << "-1 -1 -1" << Strength::Allowed << Strength::Allowed;
    QTest::newRow("-3 1 1") << "-3 1 1" << Strength::Allowed << Strength::Allowed;
    QTest::newRow("2 2 0, sum 4") << "2 2 0" << Strength::Allowed << Strength::Allowed;
    QTest::newRow("4 0 0, sum 4") << "4 0 0" << Strength::Allowed << Strength::Allowed;
    QTest::newRow("2 2 4, sum 8") << "2 2 4" << Strength::Allowed << Strength::Allowed;
    QTest::newRow("-2 2 -4, sum -4") << "-2 2 -4" << Strength::Allowed << Strength::Allowed;
    QTest::newRow("2 0 0, sum 2") << "2 0 0" << Strength::Forbidden << Strength::Weak;
    QTest::newRow("-2 0 0, sum -2") << "-2 0 0" << Strength::Forbidden << Strength::Weak;
    QTest::newRow("2 2 2, sum 6") << "2 2 2" << Strength::Forbidden << Strength::Weak;
    QTest::newRow("4 2 0, sum 6") << "4 2 0" << Strength::Forbidden << Strength::Weak;
    QTest::newRow("4 4 2, sum 10") << "4 4 2" << Strength::Forbidden << Strength::Weak;
    QTest::newRow("1 0 0, mixed") << "1 0 0" << Strength::Forbidden << Strength::Forbidden;
    QTest::newRow("1 1 0, mixed") << "1 1 0" << Strength::Forbidden << Strength::Forbidden;
    QTest::newRow("2 1 0, mixed") << "2 1 0" << Strength::Forbidden << Strength::Forbidden;
    QTest::newRow("0 0 0, no planes") << "0 0 0" << Strength::Forbidden << Strength::Forbidden;
}

void TestReflections::strength()
{
    QFETCH(QString, hkl);
    QFETCH(Strength, diamond);
    QFETCH(Strength, zincBlende);
    QCOMPARE(Reflections::strength(Structure::Diamond, indicesOf(hkl)), diamond);
    QCOMPARE(Reflections::strength(Structure::ZincBlende, indicesOf(hkl)), zincBlende);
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
    QTest::addColumn<QString>("phrase"); // empty: no reason, the reflection passes
    QTest::newRow("diamond 1 1 1") << Structure::Diamond << "1 1 1" << "";
    QTest::newRow("diamond 2 2 0") << Structure::Diamond << "2 2 0" << "";
    QTest::newRow("diamond 2 0 0") << Structure::Diamond << "2 0 0" << "structure factor of the diamond structure";
    QTest::newRow("diamond 1 0 0") << Structure::Diamond << "1 0 0" << "mixed odd and even";
    QTest::newRow("diamond 0 0 0") << Structure::Diamond << "0 0 0" << "(0 0 0) is no reflection";
    QTest::newRow("zinc blende 2 0 0") << Structure::ZincBlende << "2 0 0" << "Weak reflection";
    QTest::newRow("zinc blende 2 1 0") << Structure::ZincBlende << "2 1 0" << "mixed odd and even";
    QTest::newRow("zinc blende 0 0 0") << Structure::ZincBlende << "0 0 0" << "(0 0 0) is no reflection";
    QTest::newRow("zinc blende 1 1 1") << Structure::ZincBlende << "1 1 1" << "";
}

void TestReflections::reason()
{
    QFETCH(Structure, structure);
    QFETCH(QString, hkl);
    QFETCH(QString, phrase);
    const QString text = Reflections::reason(structure, indicesOf(hkl));
    if (phrase.isEmpty())
        QCOMPARE(text, QString());
    else
        QVERIFY2(text.contains(phrase), qPrintable(text));
}

void TestReflections::harmonics_data()
{
    QTest::addColumn<Structure>("structure");
    QTest::addColumn<QString>("hkl");
    QTest::addColumn<QStringList>("passing"); // "n: n h n k n l", weak ones marked
    QTest::newRow("diamond 1 1 1: (2 2 2) is forbidden")
        << Structure::Diamond << "1 1 1" << QStringList{"3: 3 3 3", "4: 4 4 4", "5: 5 5 5"};
    QTest::newRow("zinc blende 1 1 1: (2 2 2) is weak")
        << Structure::ZincBlende << "1 1 1" << QStringList{"2: 2 2 2 weak", "3: 3 3 3", "4: 4 4 4", "5: 5 5 5"};
    QTest::newRow("diamond 2 2 0: all pass")
        << Structure::Diamond << "2 2 0" << QStringList{"2: 4 4 0", "3: 6 6 0", "4: 8 8 0", "5: 10 10 0"};
    QTest::newRow("diamond 1 0 0: only the fourth") << Structure::Diamond << "1 0 0" << QStringList{"4: 4 0 0"};
    QTest::newRow("zinc blende 1 0 0") << Structure::ZincBlende << "1 0 0" << QStringList{"2: 2 0 0 weak", "4: 4 0 0"};
    QTest::newRow("0 0 0: none") << Structure::Diamond << "0 0 0" << QStringList{};
}

void TestReflections::harmonics()
{
    QFETCH(Structure, structure);
    QFETCH(QString, hkl);
    QFETCH(QStringList, passing);
    const double energy = 8000.25;
    QStringList got;
    for (const Reflections::Harmonic& h : Reflections::harmonics(structure, indicesOf(hkl), energy)) {
        got << QStringLiteral("%1: %2 %3 %4%5")
                   .arg(h.order)
                   .arg(h.indices.h)
                   .arg(h.indices.k)
                   .arg(h.indices.l)
                   .arg(h.weak ? QStringLiteral(" weak") : QString());
        QCOMPARE_EQ(h.energy, h.order * energy);
    }
    QCOMPARE(got, passing);
}

void TestReflections::harmonicsText_data()
{
    QTest::addColumn<bool>("known");
    QTest::addColumn<Structure>("structure");
    QTest::addColumn<QString>("hkl");
    QTest::addColumn<double>("energy");
    QTest::addColumn<QString>("text");
    QTest::newRow("Si 1 1 1 at 8 keV")
        << true << Structure::Diamond << "1 1 1" << 8000.0
        << "Harmonics at this angle:\n24000.0 eV (3 3 3)\n32000.0 eV (4 4 4)\n40000.0 eV (5 5 5)";
    QTest::newRow("GaAs 1 1 1, one decimal")
        << true << Structure::ZincBlende << "1 1 1" << 8000.04
        << "Harmonics at this angle:\n16000.1 eV (2 2 2) (weak)\n24000.1 eV (3 3 3)\n32000.2 eV (4 4 4)\n"
           "40000.2 eV (5 5 5)";
    QTest::newRow("0 0 0") << true << Structure::Diamond << "0 0 0" << 8000.0 << "No harmonics pass (n = 2 to 5).";
    QTest::newRow("unknown reflection") << false << Structure::Diamond << "1 1 1" << 8000.0 << "";
    QTest::newRow("infinite energy of a flat crystal") << true << Structure::Diamond << "1 1 1" << qInf() << "";
    QTest::newRow("not a number") << true << Structure::Diamond << "1 1 1" << qQNaN() << "";
}

void TestReflections::harmonicsText()
{
    QFETCH(bool, known);
    QFETCH(Structure, structure);
    QFETCH(QString, hkl);
    QFETCH(double, energy);
    QFETCH(QString, text);
    Reflections::Reflection r;
    r.known = known;
    r.structure = structure;
    r.indices = indicesOf(hkl);
    QCOMPARE(Reflections::harmonicsText(r, energy), text);
}

KIRONDEL_MODEL_TEST_MAIN(TestReflections)
#include "tst_reflections.moc"
