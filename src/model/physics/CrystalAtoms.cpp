#include "model/physics/CrystalAtoms.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace Physics {

namespace {

constexpr double kThird = 1.0 / 3;

// One operation of a space group, x' = R x + t, read from the notation of the
// International Tables ("-y,x-y,z+1/3").
struct Operation {
    int r[3][3] = {};
    double t[3] = {};
};

Operation parse(const char* text)
{
    Operation op;
    int row = 0;
    int sign = 1;
    for (const char* c = text; *c && row < 3; ++c) {
        if (*c == ',') {
            ++row;
            sign = 1;
        } else if (*c == '-' || *c == '+') {
            sign = *c == '-' ? -1 : 1;
        } else if (*c >= 'x' && *c <= 'z') {
            op.r[row][*c - 'x'] = sign;
            sign = 1;
        } else if (*c >= '0' && *c <= '9') {
            char* end = nullptr;
            const long numerator = std::strtol(c, &end, 10);
            const long denominator = *end == '/' ? std::strtol(end + 1, &end, 10) : 1;
            op.t[row] += sign * static_cast<double>(numerator) / static_cast<double>(denominator);
            sign = 1;
            c = end - 1;
        }
    }
    return op;
}

struct Site {
    int z;
    double x, y, w;
    double occupancy = 1;
};

struct Kind {
    int z;
    double b; // Angstrom^2
};

// A crystal as its asymmetric unit, the operations of its space group (the
// identity first) and the lattice centring translations.
struct Definition {
    const char* name;
    std::vector<const char*> operations;
    std::vector<std::array<double, 3>> centring;
    std::vector<Site> sites;
    std::vector<Kind> kinds;
};

const std::vector<std::array<double, 3>> kPrimitive{{0, 0, 0}};
const std::vector<std::array<double, 3>> kFaceCentred{{0, 0, 0}, {0, 0.5, 0.5}, {0.5, 0, 0.5}, {0.5, 0.5, 0}};
const std::vector<std::array<double, 3>> kBodyCentred{{0, 0, 0}, {0.5, 0.5, 0.5}};
const std::vector<std::array<double, 3>> kCCentred{{0, 0, 0}, {0.5, 0.5, 0}};
// The obverse rhombohedral centring on hexagonal axes.
const std::vector<std::array<double, 3>> kRhombohedral{
    {0, 0, 0}, {2 * kThird, kThird, kThird}, {kThird, 2 * kThird, 2 * kThird}};

const std::vector<const char*> kIdentity{"x,y,z"};

// Diamond and zinc blende: two face-centred lattices a quarter of the body
// diagonal apart; rock salt: half of it.
Definition diamondLike(const char* name, int first, int second, double bFirst, double bSecond)
{
    return {name,
            kIdentity,
            kFaceCentred,
            {{first, 0, 0, 0}, {second, 0.25, 0.25, 0.25}},
            {{first, bFirst}, {second, bSecond}}};
}

Definition rockSalt(const char* name, int cation, int anion, double bCation, double bAnion)
{
    return {name,
            kIdentity,
            kFaceCentred,
            {{cation, 0, 0, 0}, {anion, 0.5, 0.5, 0.5}},
            {{cation, bCation}, {anion, bAnion}}};
}

// The acid phthalates: orthorhombic, four molecules in the cell related by
// two screw axes along a and a glide (the setting of xraylib's table).
const std::vector<const char*> kPhthalate{"x,y,z", "x+1/2,-y,-z", "x,y+1/2,-z", "x+1/2,-y+1/2,z"};

// The room-temperature Debye-Waller B of each kind, with their sources, are
// listed in the README's preset table.
const std::vector<Definition>& definitions()
{
    static const std::vector<Definition> all{
        diamondLike("Si", 14, 14, 0.4632, 0.4632),
        diamondLike("Ge", 32, 32, 0.565, 0.565),
        diamondLike("Diamond", 6, 6, 0.15, 0.15),
        diamondLike("GaAs", 31, 33, 0.62, 0.58),
        diamondLike("InP", 49, 15, 0.60, 0.70),
        diamondLike("InSb", 49, 51, 0.95, 0.80),
        diamondLike("InAs", 49, 33, 0.80, 0.70),
        diamondLike("GaP", 31, 15, 0.55, 0.60),
        diamondLike("GaSb", 31, 51, 0.85, 0.70),
        rockSalt("LiF", 3, 9, 0.95, 0.75),
        rockSalt("NaCl", 11, 17, 1.65, 1.25),
        rockSalt("KCl", 19, 17, 1.85, 1.95),
        // P3_2 21 with xraylib's origin (its two-fold axis along a at z = 0).
        {"AlphaQuartz",
         {"x,y,z", "-x+y,-x,z+1/3", "-y,x-y,z+2/3", "x-y,-y,-z", "-x,-x+y,-z+1/3", "y,x,-z+2/3"},
         kPrimitive,
         {{14, 0.4697, 0, 0}, {8, 0.4125, 0.2662, 0.1188}},
         {{14, 0.45}, {8, 0.90}}},
        // P6_3/mmc: the layers at z = 0 and 1/2, shifted by (1/3, 2/3).
        {"Graphite",
         kIdentity,
         kPrimitive,
         {{6, 0, 0, 0}, {6, 0, 0, 0.5}, {6, kThird, 2 * kThird, 0}, {6, 2 * kThird, kThird, 0.5}},
         {{6, 0.6}}},
        // C(CH2OH)4 in I-4, two molecules: the central carbon on the 4-bar
        // axis, the methylene carbon and the oxygen on general positions.
        // The positions are those of xraylib's table, which lists them in
        // Angstrom about the molecule's centre, divided here by the cell's
        // edges. No hydrogen.
        {"PET",
         {"x,y,z", "-x,-y,z", "y,-x,-z", "-y,x,-z"},
         kBodyCentred,
         {{6, 0, 0, 0}, {6, 0.99 / 6.10, 0.75 / 6.10, 0.85 / 8.73}, {8, 1.93 / 6.10, 1.50 / 6.10, 0.017 / 8.73}},
         {{6, 3.5}, {8, 3.5}}},
        {"KAP",
         kPhthalate,
         kPrimitive,
         {{19, 0.25, 0.09898, 0.03878},
          {6, 0.00561, -0.17780, 0.21761},
          {6, -0.23842, 0.06889, 0.15685},
          {6, -0.02519, -0.05921, 0.28937},
          {6, 0.06263, -0.06367, 0.38466},
          {6, 0.03824, 0.04731, 0.45050},
          {6, -0.07350, 0.16280, 0.42058},
          {6, -0.15805, 0.16928, 0.32513},
          {6, -0.13588, 0.05799, 0.25841},
          {8, 0.07871, -0.29831, 0.26258},
          {8, 0.01748, -0.16109, 0.12732},
          {8, -0.15861, 0.14522, 0.09314},
          {8, -0.40385, 0.00006, 0.14401}},
         {{19, 2.5}, {6, 3.5}, {8, 3.5}}},
        {"RbAP",
         kPhthalate,
         kPrimitive,
         {{37, -0.25, 0.1014, 0.0459},
          {6, 0.127, 0.051, 0.267},
          {6, 0.009, -0.054, 0.296},
          {6, -0.088, -0.055, 0.392},
          {6, -0.070, 0.053, 0.453},
          {6, 0.048, 0.164, 0.425},
          {6, 0.136, 0.161, 0.332},
          {6, 0.239, 0.060, 0.168},
          {6, -0.011, -0.176, 0.226},
          {8, 0.184, 0.133, 0.100},
          {8, 0.397, -0.014, 0.157},
          {8, -0.013, -0.163, 0.134},
          {8, -0.039, -0.287, 0.275}},
         {{37, 2.5}, {6, 3.5}, {8, 3.5}}},
        // 2M1 muscovite, C2/c: the tetrahedral sites shared by Si (3/4) and
        // Al (1/4). xraylib's table puts the hydroxyl hydrogen on its oxygen;
        // it is left out.
        {"Muscovite",
         {"x,y,z", "-x,y,-z+1/2", "-x,-y,-z", "x,-y,z+1/2"},
         kCCentred,
         {{19, 0, 0.1016, 0.25},
          {13, 0.2484, 0.0871, 0.0016},
          {14, 0.4625, 0.9242, 0.1372, 0.75},
          {13, 0.4625, 0.9242, 0.1372, 0.25},
          {14, 0.4593, 0.2550, 0.1365, 0.75},
          {13, 0.4593, 0.2550, 0.1365, 0.25},
          {8, 0.2629, 0.3713, 0.1674},
          {8, 0.2450, 0.8020, 0.1620},
          {8, 0.4080, 0.0960, 0.1680},
          {8, 0.4650, 0.9450, 0.0527},
          {8, 0.4250, 0.2600, 0.0542},
          {8, 0.4530, 0.5580, 0.0520}},
         {{19, 1.6}, {13, 0.55}, {14, 0.55}, {8, 0.85}}},
        // P6/mcc: Al on 4c, Be on 6f, Si and O1 on the mirror at z = 0, O2 general.
        {"Beryl",
         {"x,y,z",       "-y,x-y,z",      "-x+y,-x,z",      "-x,-y,z",      "y,-x+y,z",      "x-y,x,z",
          "y,x,-z+1/2",  "x-y,-y,-z+1/2", "-x,-x+y,-z+1/2", "-y,-x,-z+1/2", "-x+y,y,-z+1/2", "x,x-y,-z+1/2",
          "-x,-y,-z",    "y,-x+y,-z",     "x-y,x,-z",       "x,y,-z",       "-y,x-y,-z",     "-x+y,-x,-z",
          "-y,-x,z+1/2", "-x+y,y,z+1/2",  "x,x-y,z+1/2",    "y,x,z+1/2",    "x-y,-y,z+1/2",  "-x,-x+y,z+1/2"},
         kPrimitive,
         {{13, 2 * kThird, kThird, 0.25},
          {4, 0.5, 0, 0.25},
          {14, 0.3875, 0.1159, 0},
          {8, 0.3100, 0.2366, 0},
          {8, 0.4988, 0.1455, 0.1453}},
         {{4, 0.65}, {13, 0.35}, {14, 0.30}, {8, 0.55}}},
        // R-3c on hexagonal axes: Al on 12c (0, 0, z), O on 18e (x, 0, 1/4).
        {"Sapphire",
         {"x,y,z", "-y,x-y,z", "-x+y,-x,z", "y,x,-z+1/2", "x-y,-y,-z+1/2", "-x,-x+y,-z+1/2", "-x,-y,-z", "y,-x+y,-z",
          "x-y,x,-z", "-y,-x,z+1/2", "-x+y,y,z+1/2", "x,x-y,z+1/2"},
         kRhombohedral,
         {{13, 0, 0, 0.3522}, {8, 0.30627, 0, 0.25}},
         {{13, 0.25}, {8, 0.30}}},
    };
    return all;
}

double wrapped(double v)
{
    const double f = v - std::floor(v);
    return f >= 1 ? 0 : f;
}

// Whether two fractional positions are one, across the cell's edges.
bool samePlace(const Atom& a, const Atom& b)
{
    const auto apart = [](double u, double v) {
        const double d = u - v;
        return std::fabs(d - std::round(d)) > 1e-6;
    };
    return !apart(a.x, b.x) && !apart(a.y, b.y) && !apart(a.w, b.w);
}

std::vector<Atom> build(const Definition& d)
{
    std::vector<Operation> operations;
    for (const char* text : d.operations)
        operations.push_back(parse(text));
    std::vector<Atom> atoms;
    for (const Site& s : d.sites) {
        double b = 0;
        for (const Kind& k : d.kinds) {
            if (k.z == s.z)
                b = k.b;
        }
        const double p[3] = {s.x, s.y, s.w};
        const std::size_t first = atoms.size();
        for (const Operation& op : operations) {
            for (const auto& t : d.centring) {
                double q[3];
                for (int i = 0; i < 3; ++i)
                    q[i] = op.r[i][0] * p[0] + op.r[i][1] * p[1] + op.r[i][2] * p[2] + op.t[i]
                        + t[static_cast<std::size_t>(i)];
                const Atom atom{s.z, wrapped(q[0]), wrapped(q[1]), wrapped(q[2]), s.occupancy, b};
                // A special position is reached by several operations: once.
                bool known = false;
                for (std::size_t i = first; i < atoms.size() && !known; ++i)
                    known = samePlace(atoms[i], atom);
                if (!known)
                    atoms.push_back(atom);
            }
        }
    }
    return atoms;
}

}

const std::vector<Atom>* cellAtoms(const char* crystal)
{
    if (!crystal)
        return nullptr;
    static const std::map<std::string, std::vector<Atom>> cells = [] {
        std::map<std::string, std::vector<Atom>> m;
        for (const Definition& d : definitions())
            m.emplace(d.name, build(d));
        return m;
    }();
    const auto it = cells.find(crystal);
    return it == cells.end() ? nullptr : &it->second;
}

}
