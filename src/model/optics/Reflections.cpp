#include "model/optics/Reflections.h"

#include <QCoreApplication>
#include <cmath>
#include <cstdlib>

namespace Reflections {

namespace {
bool even(int v)
{
    return v % 2 == 0;
}
}

Strength strength(CrystalPresets::Structure structure, const Indices& hkl)
{
    if (hkl.h == 0 && hkl.k == 0 && hkl.l == 0)
        return Strength::Forbidden;
    const bool allEven = even(hkl.h) && even(hkl.k) && even(hkl.l);
    const bool allOdd = !even(hkl.h) && !even(hkl.k) && !even(hkl.l);
    if (!allEven && !allOdd)
        return Strength::Forbidden; // mixed parity: the face-centred lattice forbids it
    if (allOdd)
        return Strength::Allowed;
    const long long sum = static_cast<long long>(hkl.h) + hkl.k + hkl.l;
    if (std::llabs(sum) % 4 == 0)
        return Strength::Allowed;
    // All even with h + k + l = 4n + 2.
    return structure == CrystalPresets::Structure::Diamond ? Strength::Forbidden : Strength::Weak;
}

bool readIndices(const QString& h, const QString& k, const QString& l, Indices& out)
{
    int* fields[] = {&out.h, &out.k, &out.l};
    const QString* texts[] = {&h, &k, &l};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        const double v = texts[i]->toDouble(&ok);
        if (!ok || !std::isfinite(v) || v != std::floor(v) || std::fabs(v) > 1e6)
            return false;
        *fields[i] = static_cast<int>(v);
    }
    return true;
}

QString reason(CrystalPresets::Structure structure, const Indices& hkl)
{
    const auto tr = [](const char* text) { return QCoreApplication::translate("Reflections", text); };
    if (hkl.h == 0 && hkl.k == 0 && hkl.l == 0)
        return tr("(0 0 0) is no reflection: there are no reflecting planes.");
    switch (strength(structure, hkl)) {
    case Strength::Allowed:
    case Strength::NotClassified:
        return QString();
    case Strength::Weak:
        return tr("Weak reflection: all indices even with h + k + l = 4n + 2; the two atoms of zinc blende scatter in opposite phase.");
    case Strength::Forbidden:
        break;
    }
    const bool allEven = even(hkl.h) && even(hkl.k) && even(hkl.l);
    const bool allOdd = !even(hkl.h) && !even(hkl.k) && !even(hkl.l);
    if (!allEven && !allOdd)
        return tr("Forbidden reflection: mixed odd and even indices; the structure factor of the face-centred lattice is zero.");
    return tr("Forbidden reflection: all indices even with h + k + l = 4n + 2; the structure factor of the diamond structure is zero.");
}

QList<Harmonic> harmonics(CrystalPresets::Structure structure, const Indices& hkl, double energy)
{
    QList<Harmonic> out;
    for (int n = 2; n <= 5; ++n) {
        const Indices nhkl{n * hkl.h, n * hkl.k, n * hkl.l};
        const Strength s = strength(structure, nhkl);
        if (s == Strength::Allowed || s == Strength::Weak)
            out.append({n, n * energy, nhkl, s == Strength::Weak});
    }
    return out;
}

QString harmonicsText(const Reflection& c, double energy)
{
    if (!c.known || !std::isfinite(energy))
        return QString();
    const QList<Harmonic> list = harmonics(c.structure, c.indices, energy);
    if (list.isEmpty())
        return QCoreApplication::translate("Reflections", "No harmonics pass (n = 2 to 5).");
    QStringList lines;
    for (const Harmonic& h : list) {
        QString line = QStringLiteral("%1 eV (%2 %3 %4)")
                           .arg(QString::number(h.energy, 'f', 1))
                           .arg(h.indices.h)
                           .arg(h.indices.k)
                           .arg(h.indices.l);
        if (h.weak)
            line += QLatin1Char(' ') + QCoreApplication::translate("Reflections", "(weak)");
        lines.append(line);
    }
    return QCoreApplication::translate("Reflections", "Harmonics at this angle:") + QLatin1Char('\n')
           + lines.join(QLatin1Char('\n'));
}

}
