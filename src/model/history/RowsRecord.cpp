/*
 * Rebuilds a state's rows on demand: the placement if there is one, else the stored base, with the
 * hand edits laid over it.
 */
#include "model/history/RowsRecord.h"

#include "model/arrangement/Arrangement.h"

RowsRecord RowsRecord::placed(const ArrangementParams& params)
{
    RowsRecord r;
    r.placement = params;
    return r;
}

RowsRecord RowsRecord::given(const QList<CrystalRow>& rows)
{
    RowsRecord r;
    r.base = rows;
    return r;
}

void RowsRecord::edit(qsizetype i, const CrystalRow& row)
{
    edits.insert(i, row);
}

QList<CrystalRow> RowsRecord::rows() const
{
    QList<CrystalRow> out = placement ? Arrangement::rows(*placement) : base;
    for (auto e = edits.cbegin(); e != edits.cend(); ++e) {
        // An edit outside the list is skipped: with 12 rows, index 12 changes nothing.
        if (e.key() >= 0 && e.key() < out.size())
            out[e.key()] = e.value();
    }
    return out;
}
