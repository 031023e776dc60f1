#include <cmath>
#include <map>

#include "model/geometry/Angle.h"
#include "model/optics/CrystalPresets.h"
#include "model/optics/Reflections.h"
#include "model/physics/CrystalAtoms.h"
#include "model/physics/ReflectionPhysics.h"
#include "support/TestSupport.h"

using CrystalPresets::Structure;

Q_DECLARE_METATYPE(CrystalPresets::Structure)

namespace {

// An operation on the indices (h k l) -> (h k l) R of a Laue group.
struct IndexMap {
    int r[3][3];
};

IndexMap product(const IndexMap& a, const IndexMap& b)
{
    IndexMap m{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            for (int k = 0; k < 3; ++k)
                m.r[i][j] += a.r[i][k] * b.r[k][j];
        }
    }
    return m;
}

bool sameMap(const IndexMap& a, const IndexMap& b)
{
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            if (a.r[i][j] != b.r[i][j])
                return false;
        }
    }
    return true;
}

// The group that the generators make, closed under products.
std::vector<IndexMap> closure(std::vector<IndexMap> group)
{
    for (std::size_t i = 0; i < group.size(); ++i) {
        for (std::size_t j = 0; j <= i; ++j) {
            for (const IndexMap& m : {product(group[i], group[j]), product(group[j], group[i])}) {
                bool known = false;
                for (const IndexMap& g : group)
                    known = known || sameMap(g, m);
                if (!known)
                    group.push_back(m);
            }
        }
    }
    return group;
}

// The Laue groups of the presets, as maps of the indices: the form factors
// are real, so |F| of (h k l) and (-h -k -l) agree, and equivalent
// reflections are those of the point group with the inversion added.
// Written out here from the crystal systems, apart from the program's own
// space-group operations.
std::vector<IndexMap> laueGroup(Structure s)
{
    const IndexMap inversion{{{-1, 0, 0}, {0, -1, 0}, {0, 0, -1}}};
    const IndexMap flipL{{{1, 0, 0}, {0, 1, 0}, {0, 0, -1}}};
    switch (s) {
    case Structure::AlphaQuartz:
    case Structure::Sapphire:
        // -3m1: the three-fold (h k l) -> (k, -h-k, l) and (h k l) -> (k h -l).
        return closure({inversion, {{{0, -1, 0}, {1, -1, 0}, {0, 0, 1}}}, {{{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}}});
    case Structure::Graphite:
    case Structure::Beryl:
        // 6/mmm: the six-fold (h k l) -> (h+k, -h, l), (k h -l) and -l.
        return closure({inversion, flipL, {{{1, -1, 0}, {1, 0, 0}, {0, 0, 1}}}, {{{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}}});
    case Structure::PET:
        // 4/m: the four-fold (h k l) -> (k, -h, l) and -l; no mirror h <-> k.
        return closure({inversion, flipL, {{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}}});
    case Structure::KAP:
    case Structure::RbAP: return closure({inversion, flipL, {{{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}});
    case Structure::Muscovite:
        // 2/m with b unique.
        return closure({inversion, {{{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}}}});
    default:
        // m-3m.
        return closure({inversion,
                        {{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}},
                        {{{0, 1, 0}, {1, 0, 0}, {0, 0, 1}}},
                        {{{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}});
    }
}

Reflections::Indices mapped(const Reflections::Indices& i, const IndexMap& m)
{
    return {i.h * m.r[0][0] + i.k * m.r[1][0] + i.l * m.r[2][0], i.h * m.r[0][1] + i.k * m.r[1][1] + i.l * m.r[2][1],
            i.h * m.r[0][2] + i.k * m.r[1][2] + i.l * m.r[2][2]};
}

// The shortest distance between two atoms of the cell, the cell's
// translations included, Angstrom.
double shortestDistance(const std::vector<Physics::Atom>& atoms, const Physics::Cell& c)
{
    const double ca = std::cos(Geom::degToRad(c.alpha)), cb = std::cos(Geom::degToRad(c.beta)),
                 cg = std::cos(Geom::degToRad(c.gamma));
    const double g[3][3] = {{c.a * c.a, c.a * c.b * cg, c.a * c.c * cb},
                            {c.a * c.b * cg, c.b * c.b, c.b * c.c * ca},
                            {c.a * c.c * cb, c.b * c.c * ca, c.c * c.c}};
    double best = INFINITY;
    for (std::size_t i = 0; i < atoms.size(); ++i) {
        for (std::size_t j = i; j < atoms.size(); ++j) {
            for (int t = 0; t < 27; ++t) {
                const double v[3] = {atoms[i].x - atoms[j].x + (t % 3 - 1), atoms[i].y - atoms[j].y + (t / 3 % 3 - 1),
                                     atoms[i].w - atoms[j].w + (t / 9 - 1)};
                double d2 = 0;
                for (int p = 0; p < 3; ++p) {
                    for (int q = 0; q < 3; ++q)
                        d2 += v[p] * g[p][q] * v[q];
                }
                if (d2 > 1e-12)
                    best = std::min(best, std::sqrt(d2));
            }
        }
    }
    return best;
}

void addPresetRows()
{
    QTest::addColumn<Structure>("structure");
    for (const CrystalPresets::Preset& p : CrystalPresets::all())
        QTest::newRow(p.xraylibName) << p.structure;
}

}

// The program's own atoms of each preset: exact special positions, so that
// what the symmetry forbids vanishes and what it makes equal is equal.
class TestCrystalAtoms : public KirondelTest {
    Q_OBJECT
private Q_SLOTS:
    void forbiddenVanishesAndEquivalentsAgree_data() { addPresetRows(); }
    void forbiddenVanishesAndEquivalentsAgree();
    void everyAtomHasTheBOfItsKind_data() { addPresetRows(); }
    void everyAtomHasTheBOfItsKind();
    void cellContents_data();
    void cellContents();
    void shortestDistanceIsABond_data();
    void shortestDistanceIsABond();
    void namedForbiddenReflections_data();
    void namedForbiddenReflections();
    void petsLayerReflection();
};

void TestCrystalAtoms::forbiddenVanishesAndEquivalentsAgree()
{
    QFETCH(Structure, structure);
    const std::vector<IndexMap> group = laueGroup(structure);
    std::map<std::tuple<int, int, int>, double> ratios;
    const auto ratioOf = [&](const Reflections::Indices& i) {
        const auto key = std::make_tuple(i.h, i.k, i.l);
        auto it = ratios.find(key);
        if (it == ratios.end())
            it = ratios.emplace(key, Reflections::hint(structure, i).ratio).first;
        return it->second;
    };
    int forbidden = 0;
    for (int h = -4; h <= 4; ++h) {
        for (int k = -4; k <= 4; ++k) {
            for (int l = -4; l <= 4; ++l) {
                if (h == 0 && k == 0 && l == 0)
                    continue;
                const Reflections::Indices hkl{h, k, l};
                const double r = ratioOf(hkl);
                const QString where = QStringLiteral("(%1 %2 %3): %4").arg(h).arg(k).arg(l).arg(r, 0, 'g', 6);
                // Nothing between the rounding of exact cancellation and a
                // true, if weak, reflection: no "almost forbidden" left over
                // from rounded positions.
                QVERIFY2(r < 1e-12 || r > 1e-4, qPrintable(where));
                forbidden += r < 1e-12;
                for (const IndexMap& m : group) {
                    const Reflections::Indices e = mapped(hkl, m);
                    const double re = ratioOf(e);
                    QVERIFY2(
                        std::fabs(re - r) <= 1e-12,
                        qPrintable(
                            where
                            + QStringLiteral(" against (%1 %2 %3): %4").arg(e.h).arg(e.k).arg(e.l).arg(re, 0, 'g', 6)));
                    QCOMPARE(Reflections::strengthOf(re), Reflections::strengthOf(r));
                }
            }
        }
    }
    // Every preset's lattice or symmetry forbids some of them.
    QVERIFY(forbidden > 0);
}

void TestCrystalAtoms::everyAtomHasTheBOfItsKind()
{
    QFETCH(Structure, structure);
    // Room temperature: no atom at rest (e^-M = 1), and one B per kind.
    std::map<int, double> kinds;
    for (const Physics::Atom& a : *Physics::cellAtoms(CrystalPresets::of(structure).xraylibName)) {
        QVERIFY2(a.b >= 0.1 && a.b <= 4, qPrintable(QString::number(a.z)));
        const auto [it, added] = kinds.emplace(a.z, a.b);
        QCOMPARE_EQ(it->second, a.b);
    }
}

void TestCrystalAtoms::cellContents_data()
{
    QTest::addColumn<Structure>("structure");
    QTest::addColumn<QString>("contents"); // Z:atoms (occupancy summed) per kind
    QTest::newRow("Si") << Structure::Si << "14:8";
    QTest::newRow("GaAs") << Structure::GaAs << "31:4 33:4";
    QTest::newRow("NaCl") << Structure::NaCl << "11:4 17:4";
    QTest::newRow("quartz, 3 SiO2") << Structure::AlphaQuartz << "8:6 14:3";
    QTest::newRow("graphite") << Structure::Graphite << "6:4";
    QTest::newRow("PET, 2 C(CH2OH)4 without H") << Structure::PET << "6:10 8:8";
    QTest::newRow("KAP, 4 KC8H5O4 without H") << Structure::KAP << "6:32 8:16 19:4";
    QTest::newRow("RbAP") << Structure::RbAP << "6:32 8:16 37:4";
    QTest::newRow("muscovite, 4 KAl2(AlSi3O10)(OH)2 without H") << Structure::Muscovite << "8:48 13:12 14:12 19:4";
    QTest::newRow("beryl, 2 Be3Al2Si6O18") << Structure::Beryl << "4:6 8:36 13:4 14:12";
    QTest::newRow("sapphire, 6 Al2O3") << Structure::Sapphire << "8:18 13:12";
}

void TestCrystalAtoms::cellContents()
{
    QFETCH(Structure, structure);
    QFETCH(QString, contents);
    const std::vector<Physics::Atom>* atoms = Physics::cellAtoms(CrystalPresets::of(structure).xraylibName);
    QVERIFY(atoms);
    std::map<int, double> count;
    for (const Physics::Atom& a : *atoms) {
        count[a.z] += a.occupancy;
        QVERIFY(a.x >= 0 && a.x < 1 && a.y >= 0 && a.y < 1 && a.w >= 0 && a.w < 1);
        QVERIFY2(a.b > 0 && a.b < 5, qPrintable(QString::number(a.z)));
    }
    QStringList got;
    for (const auto& [z, n] : count)
        got << QStringLiteral("%1:%2").arg(z).arg(n, 0, 'g', 10);
    QCOMPARE(got.join(QLatin1Char(' ')), contents);
}

void TestCrystalAtoms::shortestDistanceIsABond_data()
{
    QTest::addColumn<Structure>("structure");
    QTest::addColumn<double>("bond"); // Angstrom: the crystal's shortest bond
    // Zinc blende and diamond: sqrt(3) a / 4; rock salt: a / 2.
    QTest::newRow("Si-Si") << Structure::Si << 2.352;
    QTest::newRow("Ge-Ge") << Structure::Ge << 2.450;
    QTest::newRow("C-C, diamond") << Structure::Diamond << 1.545;
    QTest::newRow("Ga-As") << Structure::GaAs << 2.448;
    QTest::newRow("In-P") << Structure::InP << 2.541;
    QTest::newRow("In-Sb") << Structure::InSb << 2.806;
    QTest::newRow("Li-F") << Structure::LiF << 2.014;
    QTest::newRow("Na-Cl") << Structure::NaCl << 2.820;
    QTest::newRow("K-Cl") << Structure::KCl << 3.147;
    QTest::newRow("In-As") << Structure::InAs << 2.623;
    QTest::newRow("Ga-P") << Structure::GaP << 2.360;
    QTest::newRow("Ga-Sb") << Structure::GaSb << 2.640;
    QTest::newRow("Si-O, quartz") << Structure::AlphaQuartz << 1.61;
    QTest::newRow("C-C, graphite layer") << Structure::Graphite << 1.42;
    QTest::newRow("C-O, PET") << Structure::PET << 1.43;
    QTest::newRow("C=O, KAP carboxyl") << Structure::KAP << 1.23;
    QTest::newRow("C=O, RbAP carboxyl") << Structure::RbAP << 1.23;
    QTest::newRow("Si-O, muscovite") << Structure::Muscovite << 1.62;
    QTest::newRow("Si-O, beryl") << Structure::Beryl << 1.59;
    QTest::newRow("Al-O, sapphire") << Structure::Sapphire << 1.85;
}

void TestCrystalAtoms::shortestDistanceIsABond()
{
    QFETCH(Structure, structure);
    QFETCH(double, bond);
    const CrystalPresets::Preset& p = CrystalPresets::of(structure);
    const double d = shortestDistance(*Physics::cellAtoms(p.xraylibName), p.cell);
    // Within 4 % of the bond that chemistry expects: atoms read in the
    // wrong units, or a hydrogen put on top of its oxygen, fail.
    QVERIFY2(std::fabs(d - bond) <= 0.04 * bond, qPrintable(QString::number(d, 'f', 4)));
}

void TestCrystalAtoms::namedForbiddenReflections_data()
{
    QTest::addColumn<Structure>("structure");
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("l");
    QTest::addColumn<bool>("forbidden");
    // The three-fold screw of quartz: (0 0 l) only for l = 3n.
    QTest::newRow("quartz (001)") << Structure::AlphaQuartz << 0 << 0 << 1 << true;
    QTest::newRow("quartz (004)") << Structure::AlphaQuartz << 0 << 0 << 4 << true;
    QTest::newRow("quartz (003)") << Structure::AlphaQuartz << 0 << 0 << 3 << false;
    // Rhombohedral centring and the c glide of corundum.
    QTest::newRow("sapphire (002)") << Structure::Sapphire << 0 << 0 << 2 << true;
    QTest::newRow("sapphire (100)") << Structure::Sapphire << 1 << 0 << 0 << true;
    QTest::newRow("sapphire (006)") << Structure::Sapphire << 0 << 0 << 6 << false;
    QTest::newRow("sapphire (104)") << Structure::Sapphire << 1 << 0 << 4 << false;
    // Graphite's (3 0 1) and its equivalent (-3 3 1) alike.
    QTest::newRow("graphite (3 0 1)") << Structure::Graphite << 3 << 0 << 1 << true;
    QTest::newRow("graphite (-3 3 1)") << Structure::Graphite << -3 << 3 << 1 << true;
    QTest::newRow("graphite (002)") << Structure::Graphite << 0 << 0 << 2 << false;
    // Beryl's c glides forbid (h 0 l) and (h h l) with l odd, not (2 1 1).
    QTest::newRow("beryl (1 0 1)") << Structure::Beryl << 1 << 0 << 1 << true;
    QTest::newRow("beryl (1 1 1)") << Structure::Beryl << 1 << 1 << 1 << true;
    QTest::newRow("beryl (2 1 1)") << Structure::Beryl << 2 << 1 << 1 << false;
    // PET's body centring; KAP's screw along a.
    QTest::newRow("PET (001)") << Structure::PET << 0 << 0 << 1 << true;
    QTest::newRow("PET (1 1 0)") << Structure::PET << 1 << 1 << 0 << false;
    QTest::newRow("KAP (1 0 0)") << Structure::KAP << 1 << 0 << 0 << true;
    QTest::newRow("KAP (0 0 1)") << Structure::KAP << 0 << 0 << 1 << false;
    QTest::newRow("muscovite (1 0 0), C centring") << Structure::Muscovite << 1 << 0 << 0 << true;
    QTest::newRow("muscovite (0 0 1), c glide") << Structure::Muscovite << 0 << 0 << 1 << true;
}

void TestCrystalAtoms::namedForbiddenReflections()
{
    QFETCH(Structure, structure);
    QFETCH(int, h);
    QFETCH(int, k);
    QFETCH(int, l);
    QFETCH(bool, forbidden);
    const Reflections::Hint hint = Reflections::hint(structure, {h, k, l});
    QCOMPARE(hint.strength == Reflections::Strength::Forbidden, forbidden);
    if (forbidden)
        QVERIFY2(hint.ratio < 1e-12, qPrintable(QString::number(hint.ratio)));
}

void TestCrystalAtoms::petsLayerReflection()
{
    // PET's atoms as fractions of its cell: |F(002)| / F_0 about 0.64 (the
    // misread table gave 0.425), and its C-C bond 1.51 Angstrom.
    const double r = Reflections::hint(Structure::PET, {0, 0, 2}).ratio;
    QVERIFY2(r > 0.6 && r < 0.7, qPrintable(QString::number(r)));
}

KIRONDEL_MODEL_TEST_MAIN(TestCrystalAtoms)
#include "tst_crystalatoms.moc"
