#pragma once

#include <QString>

#include "model/config/LayoutState.h"

// Layouts without a window: built from parameters, replayed from file texts.
namespace LayoutSupport {

// The layout as the program starts: the panels' first fields, the spacing
// the lattice panel shows, and the crystals built from them.
LayoutState startLayout();

// The layout with these parameters rebuilt (fields set, then New Layout).
LayoutState built(LayoutState state, const ParamFields& params);
// ParamFields of a type, count and start energy step, the rest as the panel starts.
ParamFields params(int type, const QString& num, const QString& startE = QStringLiteral("8000"),
                   const QString& dE = QStringLiteral("-15"));

// The layout after a file's text is loaded onto start.
LayoutState replayed(const LayoutState& start, const QString& text);
// The text that a save writes.
QString text(const LayoutState& state);

// Every text a layout shows, one "name=value" entry per field, for comparing
// two layouts with readable differences.
QStringList fields(const LayoutState& state);

}
