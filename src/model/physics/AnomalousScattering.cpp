#include "model/physics/AnomalousScattering.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#include <vector>

#include "model/physics/ChantlerFormat.h"
#include "model/physics/XrlCrystal.h"

namespace Physics {

namespace {

struct Element {
    QString symbol;
    std::vector<double> energy; // eV, ascending
    std::vector<double> fp;
    std::vector<double> fpp;
    std::vector<Edge> edges;
};

// The shells whose edges a tooltip names, with xraylib's shell numbers.
struct Shell {
    const char* name;
    int xraylib;
};
const Shell kShells[] = {{"K", K_SHELL},   {"L1", L1_SHELL}, {"L2", L2_SHELL}, {"L3", L3_SHELL}, {"M1", M1_SHELL},
                         {"M2", M2_SHELL}, {"M3", M3_SHELL}, {"M4", M4_SHELL}, {"M5", M5_SHELL}};

// Where the tables put an edge: near xraylib's edge energy (its own tables
// differ from Chantler's by up to a few per cent), the pair of neighbouring
// points across which f'' rises most.
void findEdges(int z, Element& e)
{
    for (const Shell& shell : kShells) {
        Xrl::Error error;
        const double nominal = EdgeEnergy(z, shell.xraylib, error.out()) * 1000;
        if (error.failed() || !(nominal > 0))
            continue;
        double bestRise = 1.2; // weaker steps are no edge worth naming
        double at = 0;
        for (std::size_t i = 1; i < e.energy.size(); ++i) {
            if (std::fabs(e.energy[i] / nominal - 1) > 0.05 || !(e.fpp[i - 1] > 0))
                continue;
            const double rise = e.fpp[i] / e.fpp[i - 1];
            if (rise > bestRise) {
                bestRise = rise;
                at = (e.energy[i] + e.energy[i - 1]) / 2;
            }
        }
        if (at > 0)
            e.edges.push_back({z, shell.name, at});
    }
}

std::vector<Element> load()
{
    std::vector<Element> elements(1); // [z]; z = 0 is none
    QFile file(QStringLiteral(":/physics/chantler.bin"));
    if (!file.open(QIODevice::ReadOnly))
        return elements;
    QDataStream in(&file);
    ChantlerFormat::prepare(in);
    quint32 magic = 0, version = 0;
    in >> magic >> version;
    if (magic != ChantlerFormat::kMagic || version != ChantlerFormat::kVersion)
        return elements;
    for (;;) {
        qint32 z = 0;
        in >> z;
        if (z <= 0 || in.status() != QDataStream::Ok || static_cast<std::size_t>(z) != elements.size())
            break;
        Element e;
        quint32 n = 0;
        in >> e.symbol >> n;
        e.energy.reserve(n);
        for (quint32 i = 0; i < n && in.status() == QDataStream::Ok; ++i) {
            float energy = 0, fp = 0, fpp = 0;
            in >> energy >> fp >> fpp;
            e.energy.push_back(energy);
            e.fp.push_back(fp);
            e.fpp.push_back(fpp);
        }
        findEdges(z, e);
        elements.push_back(std::move(e));
    }
    return elements;
}

const Element* element(int z)
{
    static const std::vector<Element> elements = load();
    if (z <= 0 || static_cast<std::size_t>(z) >= elements.size())
        return nullptr;
    return &elements[static_cast<std::size_t>(z)];
}

}

bool anomalous(int z, double energy, Anomalous& out)
{
    const Element* e = element(z);
    if (!e || e->energy.size() < 2 || !(energy >= e->energy.front()) || !(energy <= e->energy.back()))
        return false;
    // The first point above E; an edge's two points are neighbours, so E
    // lies on one side of it or the other, never across.
    const auto above = std::upper_bound(e->energy.begin(), e->energy.end(), energy);
    const std::size_t i = std::min(static_cast<std::size_t>(above - e->energy.begin()), e->energy.size() - 1);
    const std::size_t j = i - 1;
    const double e0 = e->energy[j], e1 = e->energy[i];
    const double t = (energy - e0) / (e1 - e0);
    out.fp = e->fp[j] + t * (e->fp[i] - e->fp[j]);
    const double p0 = e->fpp[j], p1 = e->fpp[i];
    if (p0 > 0 && p1 > 0) {
        const double u = std::log(energy / e0) / std::log(e1 / e0);
        out.fpp = p0 * std::pow(p1 / p0, u);
    } else {
        out.fpp = p0 + t * (p1 - p0);
    }
    return true;
}

Edge edgeNear(int z, double energy, double window)
{
    Edge best;
    const Element* e = element(z);
    if (!e)
        return best;
    for (const Edge& edge : e->edges) {
        if (std::fabs(edge.energy - energy) <= window
            && (!best.present() || std::fabs(edge.energy - energy) < std::fabs(best.energy - energy)))
            best = edge;
    }
    return best;
}

QString elementSymbol(int z)
{
    const Element* e = element(z);
    return e ? e->symbol : QString();
}

}
