#pragma once

#include <QList>

#include "model/config/LayoutState.h"

class Points;

// What the history of the design reads and restores: the window that shows
// the layout. Restoring shows a state and retraces the scene, without adding
// trail points and without recording a step.
class HistoryTarget {
public:
    virtual ~HistoryTarget() = default;

    // The layout as it stands; fieldsOnly leaves the crystal rows out.
    virtual LayoutState currentLayout(bool fieldsOnly) const = 0;
    virtual CrystalRow currentRow(qsizetype i) const = 0;
    virtual Points& focusTrail() = 0;
    virtual Points& imageTrail() = 0;

    // Shows a whole layout, rows included.
    virtual void restoreLayout(const LayoutState& state) = 0;
    // Shows one crystal's row; nothing else changed.
    virtual void restoreRow(qsizetype i, const CrystalRow& row) = 0;
    // Only the trails changed.
    virtual void restoreTrails() = 0;
};
