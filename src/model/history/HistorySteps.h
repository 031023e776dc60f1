#pragma once

#include <QUndoCommand>

#include "model/config/LayoutState.h"
#include "model/history/RowsRecord.h"
#include "model/history/TrailChange.h"

class LayoutHistory;

// One undoable step of the design. The change has already been shown when
// the step is recorded, so the first redo (the stack's, on push) does
// nothing. Every step carries what it did to the two trails; a step that
// changed nothing but the trails (a retrace to the same layout) merges into
// the step before it.
class HistoryStep : public QUndoCommand {
public:
    HistoryStep(LayoutHistory& history, const QString& text, const TrailChange& focus, const TrailChange& image);

    void undo() final;
    void redo() final;
    int id() const final { return 1; }
    bool mergeWith(const QUndoCommand* other) final;

    // Grows the trails only (nothing of the layout changed).
    virtual bool trailsOnly() const { return false; }

protected:
    virtual void undoLayout() = 0;
    virtual void redoLayout() = 0;

    LayoutHistory& history;

private:
    TrailChange focus;
    TrailChange image;
    bool shown = true;
};

// A crystal's fields edited: its row before and after.
class CrystalEditStep final : public HistoryStep {
public:
    CrystalEditStep(LayoutHistory& history, qsizetype index, const CrystalRow& before, const CrystalRow& after,
                    const TrailChange& focus, const TrailChange& image);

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
    struct State {
        LayoutState fields; // no crystal rows: they are in `rows`
        RowsRecord rows;
    };
    LayoutStep(LayoutHistory& history, const QString& text, const State& before, const State& after,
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
    TrailStep(LayoutHistory& history, const QString& text, const TrailChange& focus, const TrailChange& image,
              bool onlyGrown);

    bool trailsOnly() const override { return onlyGrown; }

private:
    void undoLayout() override;
    void redoLayout() override;

    bool onlyGrown;
};
