/*
 * Builds layouts as plain LayoutState values and turns them into text for comparison. Starting and
 * rebuilding both go through replayed(), which hands file text to a LayoutReplay, so layouts made
 * from parameters take the same path as loaded ones.
 */
#include "support/LayoutSupport.h"

#include <QStringList>

#include "model/config/LayoutReplay.h"
#include "model/config/LayoutWriter.h"

namespace LayoutSupport {

LayoutState startLayout()
{
    LayoutState s;
    // Set before the replay, so that the rebuild starts with this spacing already in the state.
    s.d = s.lattice.spacingValue();
    return replayed(s, QStringLiteral("# New Layout         : 0\n"));
}

ParamFields params(int type, const QString& num, const QString& startE, const QString& dE)
{
    ParamFields p;
    p.type = type;
    p.num = num;
    p.startE = startE;
    p.dE = dE;
    return p;
}

LayoutState built(LayoutState state, const ParamFields& params)
{
    state.params = params;
    return replayed(state, QStringLiteral("# New Layout         : 0\n"));
}

LayoutState replayed(const LayoutState& start, const QString& text)
{
    // The replay changes this copy, so start can serve again for another text.
    LayoutState s = start;
    LayoutReplay replay(s);
    replay.applyText(text);
    return s;
}

QString text(const LayoutState& state)
{
    return QString::fromUtf8(LayoutWriter::write(state));
}

QStringList fields(const LayoutState& s)
{
    // d is written with 17 significant digits, enough to tell any two different doubles apart.
    QStringList out;
    out << QStringLiteral("SelCrystal=%1").arg(s.lattice.selected) << "LatticeC=" + s.lattice.latticeC
        << "IndexH=" + s.lattice.h << "IndexK=" + s.lattice.k << "IndexL=" + s.lattice.l
        << "Spacing=" + s.lattice.spacing << QStringLiteral("type=%1").arg(s.params.type)
        << QStringLiteral("RotateAll=%1").arg(s.params.rotateAll) << "RotateAllDeg=" + s.params.rotateAllDeg
        << "StartE=" + s.params.startE << "DE=" + s.params.dE << "Num=" + s.params.num << "DX=" + s.params.dX
        << "DY=" + s.params.dY << "Length=" + s.params.length << "Comment=" + s.comment
        << QStringLiteral("d=%1").arg(s.d, 0, 'g', 17) << QStringLiteral("crystals=%1").arg(s.crystals.size());
    // Indexed by CrystalRow::Field, so the order must match that enum and FieldCount must not
    // exceed these seven names.
    const char* const names[] = {"X", "Y", "Deg", "Energy", "Length", "InBeamC", "BeamW"};
    for (qsizetype i = 0; i < s.crystals.size(); ++i) {
        for (int f = 0; f < CrystalRow::FieldCount; ++f)
            out << QStringLiteral("%1 %2=").arg(i).arg(QLatin1String(names[f]))
                       + s.crystals[i].text(static_cast<CrystalRow::Field>(f));
    }
    return out;
}

}
