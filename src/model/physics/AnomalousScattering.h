#pragma once

#include <QString>

// The anomalous scattering factors f' and f'' of the elements H to U from
// the Chantler tables (NIST FFAST, as shipped in xraydb's database and
// converted at build time into a resource). The tables place points on both
// sides of every absorption edge, so that interpolating between neighbours
// keeps the edge sharp: f'' is interpolated log-log, f' linearly.
namespace Physics {

struct Anomalous {
    double fp = 0; // f', electrons
    double fpp = 0; // f'', electrons, positive (absorption)
};

// f' and f'' of element z at energy E (eV); false when z or E lies outside
// the tables (1 eV to about 1 MeV).
bool anomalous(int z, double energy, Anomalous& out);

// An absorption edge of an element as the tables show it: where f'' jumps.
struct Edge {
    int z = 0;
    const char* shell = nullptr; // "K", "L1", ... "M5"; null: none
    double energy = 0; // eV
    bool present() const { return shell != nullptr; }
};

// The edge of element z nearest to E within `window` eV, or none.
Edge edgeNear(int z, double energy, double window);

// The element's symbol ("O"), empty when z is outside the tables.
QString elementSymbol(int z);

}
