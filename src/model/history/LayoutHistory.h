#pragma once

#include <QObject>
#include <QUndoStack>

#include "model/config/LayoutState.h"
#include "model/history/HistorySteps.h"
#include "model/history/RowsRecord.h"
#include "model/history/TrailChange.h"

class HistoryTarget;

// The undo history of the design. The window makes each committed change
// (an edited crystal field, a rebuild, a load, the trails cleared) and then
// records it here; the history compares it with the state it knows, the
// state after the last step, and pushes a step that can undo and redo it
// exactly: every field text, every crystal's model, and the trails.
class LayoutHistory : public QObject, private StepTarget {
    Q_OBJECT
public:
    // At least a thousand steps are kept.
    static constexpr int kUndoLimit = 1000;

    explicit LayoutHistory(HistoryTarget& target, QObject* parent = nullptr);

    QUndoStack stack;

    // Starts again from the layout as it stands, with no steps (at start-up).
    // The rows are those a placement with these numbers gives.
    void startFrom(const ArrangementParams& placed);

    // Crystal i was edited.
    void crystalEdited(qsizetype i);
    // The layout was rebuilt with these numbers.
    void layoutRebuilt(const ArrangementParams& placed);
    // A file was loaded: its rows are taken as they are.
    void layoutLoaded(const QString& text);
    // Fields that change no crystal were edited (the comment).
    void fieldsEdited(const QString& text);
    // The trails were cleared; these were their points.
    void trailsCleared(const QList<Point>& oldFocus, const QList<Point>& oldImage);

    // A step is being undone or redone.
    bool restoring() const { return applying > 0; }

private:
    void layoutChanged(const QString& text, const RowsRecord& rows, const QList<CrystalRow>& shown,
                       LayoutState fields);
    void push(HistoryStep* step);
    LayoutStep::State mirrorState() const;
    // The steps apply through these, which keep the mirror in step.
    void beginRestoring() override { ++applying; }
    void endRestoring() override { --applying; }
    void applyTrailChanges(const TrailChange& focus, const TrailChange& image, bool undo) override;
    void applyRow(qsizetype i, const CrystalRow& row) override;
    void applyLayout(const LayoutStepState& state) override;
    void applyTrails() override;
    void markTrails();

    HistoryTarget& target;
    int applying = 0;

    // The state after the current step, as the steps know it.
    LayoutState mirrorFields; // no crystal rows
    RowsRecord mirrorRecord;
    QList<CrystalRow> mirrorRows;
    TrailMark focusMark;
    TrailMark imageMark;
};
