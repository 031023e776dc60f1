/*
 * Judges reflections by how far the atoms of the cell cancel each other, and works out their
 * curves and harmonics. Reflection::of() prepares orders 1 to 5 for both faces through prepare();
 * order() and opposite() hand these out, twoBeam() joins the two faces at one energy, and curve()
 * makes a rocking curve of the result. harmonics() runs that chain for orders 2 to 5, and
 * harmonicsText() puts its list into words. An unknown reflection passes through as empty results,
 * not as an error.
 */
#include "model/optics/Reflections.h"
#include "model/optics/FieldFormat.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "model/physics/MosaicCrystal.h"
#include "model/physics/PhysicsText.h"

namespace Reflections {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("Reflections", text);
}

// (n h n k n l), false when it leaves the range of int.
bool multiple(const Indices& hkl, int n, Indices& out)
{
    // The products are formed in 64 bits, where int factors cannot overflow. The same limit holds
    // on both sides of zero, so the lowest int is refused and each accepted index can be negated.
    const long long limit = std::numeric_limits<int>::max();
    const long long h = static_cast<long long>(n) * hkl.h;
    const long long k = static_cast<long long>(n) * hkl.k;
    const long long l = static_cast<long long>(n) * hkl.l;
    if (std::llabs(h) > limit || std::llabs(k) > limit || std::llabs(l) > limit)
        return false;
    out = {static_cast<int>(h), static_cast<int>(k), static_cast<int>(l)};
    return true;
}

Physics::ReflectionPhysics prepare(CrystalPresets::Structure structure, const Indices& hkl, int n,
                                   double latticeConstant, double spacing)
{
    Indices nhkl;
    // n is tested first, so the division by n further down never meets 0. A refused order gives an
    // empty ReflectionPhysics.
    if (n < 1 || !multiple(hkl, n, nhkl))
        return Physics::ReflectionPhysics();
    const CrystalPresets::Preset& preset = CrystalPresets::of(structure);
    Physics::Setup s;
    s.crystal = preset.xraylibName;
    s.cell = preset.cell;
    s.latticeConstant = latticeConstant;
    s.h = nhkl.h;
    s.k = nhkl.k;
    s.l = nhkl.l;
    // Order n of planes d apart is treated as the reflection (nh nk nl) of planes d / n apart: a
    // spacing of 3 in order 3 becomes 1.
    s.spacing = spacing / n;
    return Physics::ReflectionPhysics(s);
}

bool zero(const Indices& hkl)
{
    return hkl.h == 0 && hkl.k == 0 && hkl.l == 0;
}

// The other face (-h -k -l); the indices of a reflection are at most 1e6
// in size, so the negation stays within int.
Indices negated(const Indices& hkl)
{
    return {-hkl.h, -hkl.k, -hkl.l};
}

}

Strength strengthOf(double ratio)
{
    // Has to come first: each comparison with NaN is false, so a NaN would otherwise fall through
    // to Allowed.
    if (std::isnan(ratio))
        return Strength::NotClassified;
    if (ratio < kForbiddenRatio)
        return Strength::Forbidden;
    // The limits belong to the stronger class: a ratio of 0.05 is weak, one equal to kWeakRatio is
    // allowed.
    if (ratio < kWeakRatio)
        return Strength::Weak;
    return Strength::Allowed;
}

Hint hint(CrystalPresets::Structure structure, const Indices& hkl)
{
    if (zero(hkl))
        return {Strength::Forbidden, 0};
    // The crystal's own cell: the hint does not depend on a typed constant.
    const CrystalPresets::Preset& preset = CrystalPresets::of(structure);
    const double ratio = prepare(structure, hkl, 1, preset.latticeConstant, 1).formFactorRatio();
    return {strengthOf(ratio), ratio};
}

Strength strength(CrystalPresets::Structure structure, const Indices& hkl)
{
    return hint(structure, hkl).strength;
}

// The indices are written one at a time, so after a false return `out` may be partly filled and
// must not be used.
bool readIndices(const QString& h, const QString& k, const QString& l, Indices& out)
{
    int* fields[] = {&out.h, &out.k, &out.l};
    const QString* texts[] = {&h, &k, &l};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        const double v = texts[i]->toDouble(&ok);
        // Accepts any spelling of a whole number, "2.0" and "1e2" included, and refuses "1.5". The
        // bound of 1e6 keeps the cast within int, and the fivefold multiples too.
        if (!ok || !std::isfinite(v) || v != std::floor(v) || std::fabs(v) > 1e6)
            return false;
        *fields[i] = static_cast<int>(v);
    }
    return true;
}

QString reason(CrystalPresets::Structure structure, const Indices& hkl)
{
    // hint() would call (0 0 0) forbidden with a ratio of 0, but no waves cancel here, so it gets
    // a text of its own.
    if (zero(hkl))
        return tr("(0 0 0) is no reflection: there are no reflecting planes.");
    const Hint h = hint(structure, hkl);
    const QString ratio = QString::number(h.ratio, 'g', 3);
    QString text;
    switch (h.strength) {
    case Strength::Allowed:
    case Strength::NotClassified: return QString();
    case Strength::Weak:
        text = tr("Weak reflection: |F_H| / |F_0| = %1 (below 0.1): the waves scattered by the atoms of the cell "
                  "largely cancel.")
                   .arg(ratio);
        break;
    case Strength::Forbidden:
        text = tr("Forbidden reflection: |F_H| / |F_0| = %1 (below 1e-6): the waves scattered by the atoms of the "
                  "cell cancel.")
                   .arg(ratio);
        break;
    }
    return text + QLatin1Char('\n')
        + tr("Structure factors from the form factors f0 at sin θ / λ = 1 / 2d with each kind's Debye–Waller "
              "factor, as the curves take them, without the anomalous terms.");
}

Reflection Reflection::of(CrystalPresets::Structure structure, const Indices& hkl, double latticeConstant,
                          double spacing)
{
    Reflection r;
    r.known = true;
    r.structure = structure;
    r.indices = hkl;
    r.latticeConstant = latticeConstant;
    r.spacing = spacing;
    // Five orders cover what harmonics() asks for, so its repeated calls find the physics already
    // prepared. Order n sits at position n - 1 in both lists.
    for (int n = 1; n <= 5; ++n) {
        r.orders.push_back(prepare(structure, hkl, n, latticeConstant, spacing));
        r.opposites.push_back(prepare(structure, negated(hkl), n, latticeConstant, spacing));
    }
    return r;
}

Physics::ReflectionPhysics Reflection::prepared(const std::vector<Physics::ReflectionPhysics>& faces,
                                                const Indices& hkl, int n) const
{
    if (n >= 1 && static_cast<std::size_t>(n) <= faces.size())
        return faces[static_cast<std::size_t>(n) - 1];
    // Orders past the prepared ones are worked out anew on each call and are not stored, which
    // keeps the method const.
    if (!known || n < 1)
        return Physics::ReflectionPhysics();
    return prepare(structure, hkl, n, latticeConstant, spacing);
}

Physics::ReflectionPhysics Reflection::order(int n) const
{
    return prepared(orders, indices, n);
}

Physics::ReflectionPhysics Reflection::opposite(int n) const
{
    return prepared(opposites, negated(indices), n);
}

std::optional<Physics::TwoBeam> Reflection::twoBeam(double energy, double thicknessUm, int n) const
{
    if (!known)
        return std::nullopt;
    const Physics::ReflectionPhysics face = order(n);
    // The two faces are evaluated separately because their structure factors can differ in a
    // crystal without a centre of symmetry. With 0.0 as the first argument of std::max, a NaN
    // thickness becomes 0 just as a negative one does.
    std::optional<Physics::TwoBeam> beam = Physics::twoBeamOf(face.figures(energy), opposite(n).figures(energy),
                                                              face.cellVolume(), std::max(0.0, thicknessUm));
    if (beam)
        beam->attenuation = face.attenuation(energy);
    return beam;
}

std::optional<Physics::CrystalCurve> Reflection::curve(double energy, const Physics::CurveSettings& settings,
                                                       int n) const
{
    const std::optional<Physics::TwoBeam> beam = twoBeam(energy, settings.thicknessUm, n);
    if (!beam)
        return std::nullopt;
    Physics::CrystalCurve c = Physics::crystalCurve(*beam, std::max(0.0, settings.mosaicDeg), settings.blockUm, settings.polarisation);
    // Written as a negated "greater than" so that a NaN peak is refused as well as a negligible
    // one; a curve without a finite width is dropped too.
    if (!(c.peak() > Physics::kNegligiblePeak) || !std::isfinite(c.fwhm()))
        return std::nullopt;
    return c;
}

Physics::Figures Reflection::figures(double energy) const
{
    if (!known) {
        Physics::Figures none;
        // Even without a reflection, the result carries the energy it was asked for.
        none.energy = energy;
        return none;
    }
    return order(1).figures(energy);
}

QList<Harmonic> harmonics(const Reflection& r, double energy, const Physics::CurveSettings& settings)
{
    QList<Harmonic> out;
    if (!r.known || zero(r.indices))
        return out;
    // At a fixed angle, order n reflects n times the energy: with (1 1 1) at 8000 eV, n = 3 is (3
    // 3 3) at 24000 eV. Figures and curve are therefore both taken at n * energy, with the physics
    // of that same order.
    for (int n = 2; n <= 5; ++n) {
        const Physics::ReflectionPhysics physics = r.order(n);
        const Strength s = strengthOf(physics.formFactorRatio());
        Indices nhkl;
        // Forbidden and unclassified orders are left out, as are those whose indices would leave
        // int. An order without a usable curve stays in the list with an empty one.
        if ((s == Strength::Allowed || s == Strength::Weak) && multiple(r.indices, n, nhkl)) {
            out.append({n, n * energy, nhkl, s == Strength::Weak, physics.figures(n * energy),
                        r.curve(n * energy, settings, n)});
        }
    }
    return out;
}

QString harmonicsText(const Reflection& r, double energy, const Physics::CurveSettings& settings)
{
    if (!r.known || !std::isfinite(energy))
        return QString();
    // The energy's own figures near an absorption edge come first.
    const QString edge = PhysicsText::edgeWarning(r.figures(energy));
    // The edge warning concerns the energy itself, so it is kept in front even when no harmonic
    // follows.
    const QString first = edge.isEmpty() ? QString() : edge + QLatin1Char('\n');
    const QList<Harmonic> list = harmonics(r, energy, settings);
    if (list.isEmpty())
        return first + tr("No harmonics pass (n = 2 to 5).");
    QStringList lines;
    for (const Harmonic& h : list) {
        QString line = QStringLiteral("%1 eV (%2 %3 %4)")
                           .arg(FieldFormat::figure(h.energy, 1))
                           .arg(h.indices.h)
                           .arg(h.indices.k)
                           .arg(h.indices.l);
        if (h.weak)
            line += QLatin1Char(' ') + tr("(weak)");
        line += QStringLiteral(", ΔE = ") + PhysicsText::fwhmText(h.curve);
        // The unit and the reflectivity follow only where there is a curve; otherwise the line
        // ends with what fwhmText() gives for an empty one.
        if (h.curve)
            line += QStringLiteral(" eV, R = ") + PhysicsText::reflectivityText(h.curve) + QStringLiteral(" %");
        lines.append(line);
    }
    return first + tr("Harmonics at this angle:") + QLatin1Char('\n') + lines.join(QLatin1Char('\n'));
}

}
