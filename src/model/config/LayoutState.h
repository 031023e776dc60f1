#pragma once

#include <QList>
#include <QString>

#include "model/arrangement/ParamFields.h"
#include "model/optics/CrystalRow.h"
#include "model/optics/LatticeFields.h"

// Everything a layout file describes, without widgets: the lattice panel's
// and the parameters panel's fields, every crystal row, the comment, and
// the lattice spacing that the energy-angle conversions use.
struct LayoutState {
    // The comment keeps every character a file can hold (a field of the
    // panels keeps at most 32,767, the line edit's own limit).
    static constexpr int kCommentMaxLength = 64 << 20;

    LatticeFields lattice = LatticeFields::initial();
    ParamFields params;
    QList<CrystalRow> crystals;
    QString comment;
    double d = 3.13553;

    bool operator==(const LayoutState& o) const
    {
        return lattice == o.lattice && params == o.params && crystals == o.crystals && comment == o.comment
               && (d == o.d || (d != d && o.d != o.d));
    }
    bool operator!=(const LayoutState& o) const { return !(*this == o); }
};
