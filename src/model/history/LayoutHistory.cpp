/*
 * Turns changes of the layout and trails into undo steps and plays them back to the window. A
 * mirror holds the layout as last recorded, so an edit is found by comparing the window with it,
 * and trail marks tell which points came since. Undo and redo come back through the apply
 * functions, which move mirror and marks along with the window; edits reported meanwhile are
 * ignored. startFrom sets the state that later edits are measured against.
 */
#include "model/history/LayoutHistory.h"

#include "model/geometry/Points.h"
#include "model/history/HistoryTarget.h"

LayoutHistory::LayoutHistory(HistoryTarget& target, QObject* parent) : QObject(parent), target(target)
{
    // QUndoStack accepts a limit only while it is empty, hence the call in the constructor.
    stack.setUndoLimit(kUndoLimit);
}

namespace {
// A state's rows, taken out of it. What stays keeps no room for them: a
// cleared list keeps its capacity, and every step keeps a state.
QList<CrystalRow> takeRows(LayoutState& state)
{
    QList<CrystalRow> rows = std::move(state.crystals);
    state.crystals = QList<CrystalRow>();
    return rows;
}
}

void LayoutHistory::startFrom(const ArrangementParams& placed)
{
    stack.clear();
    LayoutState s = target.currentLayout(false);
    mirrorRows = takeRows(s);
    mirrorFields = s;
    mirrorRecord = RowsRecord::placed(placed);
    markTrails();
}

void LayoutHistory::markTrails()
{
    focusMark = TrailMark::of(target.focusTrail());
    imageMark = TrailMark::of(target.imageTrail());
}

void LayoutHistory::push(HistoryStep* step)
{
    // The stack owns the step from here and deletes it at once if it merges into the one before,
    // so callers must not use it afterwards.
    stack.push(step);
}

void LayoutHistory::crystalEdited(qsizetype i)
{
    if (restoring() || i < 0 || i >= mirrorRows.size())
        return;
    const CrystalRow after = target.currentRow(i);
    // Both growths are taken before markTrails() moves the marks, or the new points would belong
    // to no step.
    const TrailChange focus = TrailChange::grown(focusMark, target.focusTrail());
    const TrailChange image = TrailChange::grown(imageMark, target.imageTrail());
    markTrails();
    const CrystalRow before = mirrorRows[i];
    if (before == after) {
        push(new TrailStep(*this, tr("Retrace"), focus, image, true));
        return;
    }
    mirrorRows[i] = after;
    mirrorRecord.edit(i, after);
    // Titles count from one: index 0 gives "Edit Crystal 1".
    push(new CrystalEditStep(*this, tr("Edit Crystal %1").arg(i + 1), i, before, after, focus, image));
}

void LayoutHistory::layoutRebuilt(const ArrangementParams& placed)
{
    if (restoring())
        return;
    LayoutState now = target.currentLayout(false);
    const QList<CrystalRow> rows = takeRows(now);
    QString text;
    // The first difference found names the step: if lattice and type both changed, it reads
    // "Change Crystal".
    if (now.lattice != mirrorFields.lattice)
        text = tr("Change Crystal");
    else if (now.params.type != mirrorFields.params.type)
        text = tr("Setup Type %1").arg(now.params.type);
    else if (now.params.rotateAll != mirrorFields.params.rotateAll)
        text = tr("Rotate All");
    else
        text = tr("Change Parameters");
    layoutChanged(text, RowsRecord::placed(placed), rows, now);
}

void LayoutHistory::layoutLoaded(const QString& text)
{
    if (restoring())
        return;
    LayoutState now = target.currentLayout(false);
    const QList<CrystalRow> rows = takeRows(now);
    layoutChanged(text, RowsRecord::given(rows), rows, now);
}

void LayoutHistory::fieldsEdited(const QString& text)
{
    if (restoring())
        return;
    LayoutState now = target.currentLayout(true);
    // Nothing is pushed and the marks stay, so trail points added meanwhile go to the next step.
    if (now == mirrorFields)
        return;
    layoutChanged(text, mirrorRecord, mirrorRows, now);
}

void LayoutHistory::layoutChanged(const QString& text, const RowsRecord& rows, const QList<CrystalRow>& shown,
                                  LayoutState fields)
{
    const TrailChange focus = TrailChange::grown(focusMark, target.focusTrail());
    const TrailChange image = TrailChange::grown(imageMark, target.imageTrail());
    markTrails();
    if (fields == mirrorFields && shown == mirrorRows) {
        push(new TrailStep(*this, tr("Retrace"), focus, image, true));
        return;
    }
    // Copied before the mirror is overwritten below; the second mirrorState() call then gives the
    // state after.
    const LayoutStep::State before = mirrorState();
    mirrorFields = fields;
    mirrorRecord = rows;
    mirrorRows = shown;
    push(new LayoutStep(*this, text, before, mirrorState(), focus, image));
}

void LayoutHistory::trailsCleared(const QList<Point>& oldFocus, const QList<Point>& oldImage)
{
    if (restoring())
        return;
    const TrailChange focus = TrailChange::replaced(oldFocus, focusMark, target.focusTrail());
    const TrailChange image = TrailChange::replaced(oldImage, imageMark, target.imageTrail());
    markTrails();
    // Passing false keeps this step from merging into the one before, so a reset is undone by
    // itself.
    push(new TrailStep(*this, tr("Reset Trails"), focus, image, false));
}

LayoutStep::State LayoutHistory::mirrorState() const
{
    return {mirrorFields, mirrorRecord};
}

void LayoutHistory::applyRow(qsizetype i, const CrystalRow& row)
{
    if (i < 0 || i >= mirrorRows.size())
        return;
    mirrorRows[i] = row;
    mirrorRecord.edit(i, row);
    target.restoreRow(i, row);
}

void LayoutHistory::applyLayout(const LayoutStepState& state)
{
    mirrorFields = state.fields;
    mirrorRecord = state.rows;
    // Steps keep a RowsRecord, not a row list, so the rows are obtained from it here.
    mirrorRows = state.rows.rows();
    LayoutState whole = state.fields;
    whole.crystals = mirrorRows;
    target.restoreLayout(whole);
}

void LayoutHistory::applyTrailChanges(const TrailChange& focus, const TrailChange& image, bool undo)
{
    if (undo) {
        focus.undo(target.focusTrail());
        image.undo(target.imageTrail());
    } else {
        focus.redo(target.focusTrail());
        image.redo(target.imageTrail());
    }
    // Without new marks, the points just restored or removed would distort the growth of the next
    // step.
    markTrails();
}

void LayoutHistory::applyTrails()
{
    target.restoreTrails();
}
