#pragma once

#include <QColor>

class QLineEdit;

// The background colours that tell a field's role, set through the
// field's palette: one palette per field costs next to nothing, where a
// style sheet per field would give each one a style of its own to build.
namespace FieldColour {

// A read-out derived from the crystal, not an input.
inline QColor readOut() { return QColor(255, 255, 224); }
// The header row of the crystal list.
inline QColor header() { return QColor(240, 240, 224); }
// A parameter that the selected setup type uses, and one that it ignores.
inline QColor used() { return QColor(255, 255, 255); }
inline QColor unused() { return QColor(240, 240, 240); }
// An index field whose reflection the crystal's structure forbids or weakens.
inline QColor hint() { return QColor(255, 214, 170); }
// A field whose text is no number (and counts as 0).
inline QColor unreadable() { return QColor(255, 190, 190); }

// Sets the field's background (its palette's base) when it differs; an
// invalid colour gives the style's own.
void setBackground(QLineEdit* field, const QColor& colour);
// The background the field shows.
QColor background(const QLineEdit* field);

}
