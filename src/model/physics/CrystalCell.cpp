#include "model/physics/CrystalCell.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <mutex>
#include <string>

#include "model/geometry/Angle.h"
#include "model/physics/XrlCrystal.h"

namespace Physics {

namespace {

constexpr double kLargestXraylibIndex = 46340;

// cos and sin of a cell angle; the right angle exactly, so that a cubic or
// orthorhombic cell has no cross terms at all.
void cosSin(double deg, double& c, double& s)
{
    if (deg == 90) {
        c = 0;
        s = 1;
        return;
    }
    const double r = Geom::degToRad(deg);
    c = std::cos(r);
    s = std::sin(r);
}

// Indices that xraylib takes: whole numbers whose squares stay within int,
// in case xraylib squares them as ints.
bool whole(double v)
{
    return std::isfinite(v) && v == std::floor(v) && std::fabs(v) <= kLargestXraylibIndex;
}

// The crystals of xraylib's list, read once: xraylib hands out a copy of
// its own on every look-up, and a reflection is prepared on every edit of
// the lattice panel.
const Crystal_Struct* pristine(const char* name)
{
    static std::mutex mutex;
    static std::map<std::string, Xrl::Crystal> crystals;
    const std::lock_guard<std::mutex> lock(mutex);
    auto it = crystals.find(name);
    if (it == crystals.end()) {
        Xrl::Error error;
        it = crystals.emplace(name, Xrl::Crystal(Crystal_GetCrystal(name, nullptr, error.out()))).first;
    }
    return it->second.get();
}

}

bool Cell::cubic() const
{
    return a == b && b == c && alpha == 90 && beta == 90 && gamma == 90;
}

Cell Cell::scaledTo(double latticeConstant) const
{
    const double s = latticeConstant / a;
    Cell out = *this;
    out.a = latticeConstant;
    // The edges equal to a become the typed constant itself, not a * (typed / a).
    out.b = b == a ? latticeConstant : b * s;
    out.c = c == a ? latticeConstant : c * s;
    return out;
}

double volume(const Cell& cell)
{
    double ca, sa, cb, sb, cg, sg;
    cosSin(cell.alpha, ca, sa);
    cosSin(cell.beta, cb, sb);
    cosSin(cell.gamma, cg, sg);
    return cell.a * cell.b * cell.c * std::sqrt(1 - ca * ca - cb * cb - cg * cg + 2 * ca * cb * cg);
}

double metricSpacing(const Cell& cell, double h, double k, double l)
{
    double ca, sa, cb, sb, cg, sg;
    cosSin(cell.alpha, ca, sa);
    cosSin(cell.beta, cb, sb);
    cosSin(cell.gamma, cg, sg);
    const double a = cell.a, b = cell.b, c = cell.c;
    const double s11 = b * b * c * c * sa * sa;
    const double s22 = a * a * c * c * sb * sb;
    const double s33 = a * a * b * b * sg * sg;
    const double s12 = a * b * c * c * (ca * cb - cg);
    const double s23 = a * a * b * c * (cb * cg - ca);
    const double s13 = a * b * b * c * (cg * ca - cb);
    const double sum = s11 * h * h + s22 * k * k + s33 * l * l + 2 * s12 * h * k + 2 * s23 * k * l + 2 * s13 * h * l;
    return volume(cell) / std::sqrt(sum);
}

double spacing(const char* crystal, const Cell& cell, double latticeConstant, double h, double k, double l)
{
    if (cell.cubic()) {
        // The cubic spacing as the lattice panel has always written it.
        const double s = h * h + k * k + l * l;
        return latticeConstant / std::sqrt(s);
    }
    const double scale = latticeConstant / cell.a;
    if (!(scale > 0) || !std::isfinite(scale))
        return scale * metricSpacing(cell, h, k, l);
    if (h == 0 && k == 0 && l == 0)
        return std::numeric_limits<double>::infinity();
    const Cell scaled = cell.scaledTo(latticeConstant);
    if (crystal && whole(h) && whole(k) && whole(l)) {
        const Xrl::Crystal copy = Xrl::copyWithCell(crystal, scaled);
        if (copy && copy->volume > 0 && std::isfinite(copy->volume)) {
            const double d =
                Xrl::spacing(copy.get(), static_cast<int>(h), static_cast<int>(k), static_cast<int>(l));
            if (d > 0 && std::isfinite(d))
                return d;
        }
    }
    return metricSpacing(scaled, h, k, l);
}

namespace Xrl {

double spacing(Crystal_Struct* copy, int h, int k, int l)
{
    if (!whole(h) || !whole(k) || !whole(l))
        return metricSpacing(Cell{copy->a, copy->b, copy->c, copy->alpha, copy->beta, copy->gamma}, h, k, l);
    Error error;
    const double d = Crystal_dSpacing(copy, h, k, l, error.out());
    return error.failed() ? std::numeric_limits<double>::quiet_NaN() : d;
}

Crystal copyWithCell(const char* name, const Cell& cell)
{
    const Crystal_Struct* original = name ? pristine(name) : nullptr;
    if (!original)
        return Crystal();
    Error error;
    // Crystal_MakeCopy takes a pointer to non-const but only reads it.
    Crystal copy(Crystal_MakeCopy(const_cast<Crystal_Struct*>(original), error.out()));
    if (!copy)
        return copy;
    copy->a = cell.a;
    copy->b = cell.b;
    copy->c = cell.c;
    copy->alpha = cell.alpha;
    copy->beta = cell.beta;
    copy->gamma = cell.gamma;
    // A stale volume gives a wrong spacing; xraylib reads it as it stands.
    copy->volume = Crystal_UnitCellVolume(copy.get(), error.out());
    if (error.failed())
        copy->volume = 0;
    return copy;
}

}

}
