#pragma once

#include <QUndoCommand>

#include "model/config/LayoutState.h"
#include "model/history/RowsRecord.h"
#include "model/history/TrailChange.h"

// The state of the layout a layout step restores.
struct LayoutStepState {
    LayoutState fields; // no crystal rows: they are in `rows`
    RowsRecord rows;
};

// What the steps act on when they are undone or redone: the history, which
// restores the window through it and keeps its own record of the current
// state in step.
class StepTarget {
public:
    virtual ~StepTarget() = default;

    // Undoing or redoing goes on between these two calls.
    virtual void beginRestoring() = 0;
    virtual void endRestoring() = 0;
    // The trails as they were before the change (undo) or after it.
    virtual void applyTrailChanges(const TrailChange& focus, const TrailChange& image, bool undo) = 0;
    // Crystal i shows this row again.
    virtual void applyRow(qsizetype i, const CrystalRow& row) = 0;
    // The layout as a whole shows this state again.
    virtual void applyLayout(const LayoutStepState& state) = 0;
    // Only the trails changed: the window shows them again.
    virtual void applyTrails() = 0;

protected:
    StepTarget() = default;
    StepTarget(const StepTarget&) = default;
    StepTarget& operator=(const StepTarget&) = default;
};

// One undoable step of the design. The change has already been shown when
// the step is recorded, so the first redo (the stack's, on push) does
// nothing. Every step carries what it did to the two trails; a step that
// changed nothing but the trails (a retrace to the same layout) merges into
// the step before it.
class HistoryStep : public QUndoCommand {
public:
    HistoryStep(StepTarget& history, const QString& text, const TrailChange& focus, const TrailChange& image);

    void undo() final;
    void redo() final;
    int id() const final { return 1; }
    bool mergeWith(const QUndoCommand* other) final;

    // Grows the trails only (nothing of the layout changed).
    virtual bool trailsOnly() const { return false; }

protected:
    virtual void undoLayout() = 0;
    virtual void redoLayout() = 0;

    StepTarget& history;

private:
    TrailChange focus;
    TrailChange image;
    bool shown = true;
};

// A crystal's fields edited: its row before and after.
class CrystalEditStep final : public HistoryStep {
public:
    CrystalEditStep(StepTarget& history, const QString& text, qsizetype index, const CrystalRow& before,
                    const CrystalRow& after, const TrailChange& focus, const TrailChange& image);

private:
    void undoLayout() override;
    void redoLayout() override;

    qsizetype index;
    CrystalRow before;
    CrystalRow after;
};

// The layout changed as a whole: fields, and rows placed anew or loaded.
class LayoutStep final : public HistoryStep {
public:
    using State = LayoutStepState;
    LayoutStep(StepTarget& history, const QString& text, const State& before, const State& after,
               const TrailChange& focus, const TrailChange& image);

private:
    void undoLayout() override;
    void redoLayout() override;

    State before;
    State after;
};

// The trails alone: a retrace that gave the same layout, or the trails
// cleared.
class TrailStep final : public HistoryStep {
public:
    TrailStep(StepTarget& history, const QString& text, const TrailChange& focus, const TrailChange& image,
              bool onlyGrown);

    bool trailsOnly() const override { return onlyGrown; }

private:
    void undoLayout() override;
    void redoLayout() override;

    bool onlyGrown;
};
