#include "model/history/HistorySteps.h"

#include "model/history/HistoryTarget.h"
#include "model/history/LayoutHistory.h"

HistoryStep::HistoryStep(LayoutHistory& history, const QString& text, const TrailChange& focus,
                         const TrailChange& image)
    : QUndoCommand(text), history(history), focus(focus), image(image)
{
}

void HistoryStep::undo()
{
    ++history.applying;
    focus.undo(history.target.focusTrail());
    image.undo(history.target.imageTrail());
    history.markTrails();
    undoLayout();
    --history.applying;
}

void HistoryStep::redo()
{
    if (shown) {
        // Pushed after the change was made: it is on screen already.
        shown = false;
        return;
    }
    ++history.applying;
    focus.redo(history.target.focusTrail());
    image.redo(history.target.imageTrail());
    history.markTrails();
    redoLayout();
    --history.applying;
}

bool HistoryStep::mergeWith(const QUndoCommand* other)
{
    const auto* later = static_cast<const HistoryStep*>(other);
    if (!later->trailsOnly())
        return false;
    focus.extend(later->focus);
    image.extend(later->image);
    return true;
}

CrystalEditStep::CrystalEditStep(LayoutHistory& history, qsizetype index, const CrystalRow& before,
                                 const CrystalRow& after, const TrailChange& focus, const TrailChange& image)
    : HistoryStep(history, LayoutHistory::tr("Edit Crystal %1").arg(index + 1), focus, image),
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

LayoutStep::LayoutStep(LayoutHistory& history, const QString& text, const State& before, const State& after,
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

TrailStep::TrailStep(LayoutHistory& history, const QString& text, const TrailChange& focus,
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
