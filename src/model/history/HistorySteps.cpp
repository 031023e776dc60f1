/*
 * Replays recorded changes on a StepTarget. The base class does what the steps share: inside the
 * begin and end of restoring it first puts the trails back, then calls the subclass hook for the
 * layout. That order matters to a TrailStep, whose hook merely asks for the trails to be shown.
 */
#include "model/history/HistorySteps.h"


HistoryStep::HistoryStep(StepTarget& history, const QString& text, const TrailChange& focus,
                         const TrailChange& image)
    : QUndoCommand(text), history(history), focus(focus), image(image)
{
}

void HistoryStep::undo()
{
    history.beginRestoring();
    history.applyTrailChanges(focus, image, true);
    undoLayout();
    history.endRestoring();
}

void HistoryStep::redo()
{
    if (shown) {
        // Pushed after the change was made: it is on screen already.
        shown = false;
        return;
    }
    history.beginRestoring();
    history.applyTrailChanges(focus, image, false);
    redoLayout();
    history.endRestoring();
}

bool HistoryStep::mergeWith(const QUndoCommand* other)
{
    // The cast holds because QUndoStack offers only commands with an equal id(), and id() is 1 for
    // each step here.
    const auto* later = static_cast<const HistoryStep*>(other);
    // Only the later step has to be trails-only; this one may be of any kind and keeps its text
    // and layout change.
    if (!later->trailsOnly())
        return false;
    // One undo then takes back the trail growth of both steps.
    focus.extend(later->focus);
    image.extend(later->image);
    return true;
}

CrystalEditStep::CrystalEditStep(StepTarget& history, const QString& text, qsizetype index,
                                 const CrystalRow& before, const CrystalRow& after, const TrailChange& focus,
                                 const TrailChange& image)
    : HistoryStep(history, text, focus, image),
      index(index), before(before), after(after)
{
}

void CrystalEditStep::undoLayout()
{
    history.applyRow(index, before);
}

void CrystalEditStep::redoLayout()
{
    history.applyRow(index, after);
}

LayoutStep::LayoutStep(StepTarget& history, const QString& text, const State& before, const State& after,
                       const TrailChange& focus, const TrailChange& image)
    : HistoryStep(history, text, focus, image), before(before), after(after)
{
}

void LayoutStep::undoLayout()
{
    history.applyLayout(before);
}

void LayoutStep::redoLayout()
{
    history.applyLayout(after);
}

TrailStep::TrailStep(StepTarget& history, const QString& text, const TrailChange& focus,
                     const TrailChange& image, bool onlyGrown)
    : HistoryStep(history, text, focus, image), onlyGrown(onlyGrown)
{
}

void TrailStep::undoLayout()
{
    history.applyTrails();
}

void TrailStep::redoLayout()
{
    history.applyTrails();
}
