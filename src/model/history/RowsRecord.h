#pragma once

#include <QHash>
#include <QList>
#include <optional>

#include "model/arrangement/ArrangementParams.h"
#include "model/optics/CrystalRow.h"

// The crystal rows of one state of the design, kept small: a rebuild's rows
// follow from its numbers alone and are placed again when they are needed;
// a loaded layout keeps its rows; the crystals edited by hand since are kept
// one by one on top. A thousand steps at a thousand crystals then cost
// kilobytes each, not a copy of every row.
class RowsRecord {
public:
    // The rows that placing a layout with these numbers gives.
    static RowsRecord placed(const ArrangementParams& params);
    // Rows as they are (a loaded layout).
    static RowsRecord given(const QList<CrystalRow>& rows);

    // Crystal i now shows this row.
    void edit(qsizetype i, const CrystalRow& row);

    // Every row, exactly.
    QList<CrystalRow> rows() const;

private:
    std::optional<ArrangementParams> placement;
    QList<CrystalRow> base;
    QHash<qsizetype, CrystalRow> edits;
};
