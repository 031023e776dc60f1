#pragma once

#include <QColor>
#include <QString>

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
// A crystal's energy that no Bragg angle reflects.
inline QColor noBraggAngle() { return QColor(255, 190, 190); }
// A field whose text is no number (and counts as 0).
inline QColor unreadable() { return QColor(255, 190, 190); }

// Sets the field's background (its palette's base) for its role when it
// differs; an invalid colour gives the style's own. A field marked
// unreadable shows red over its role until the mark goes.
void setBackground(QLineEdit* field, const QColor& colour);
// The background the field shows.
QColor background(const QLineEdit* field);

// The field's own tooltip; a field marked unreadable shows why instead.
void setToolTip(QLineEdit* field, const QString& tip);

// Marks a field whose text is no number, so that it counts as 0: red, with
// a tooltip that says so. Unmarked, the field shows its role again.
void setUnreadable(QLineEdit* field, bool unreadable);
// The same for a text that is refused for the reason `why` (empty: used).
void markRefused(QLineEdit* field, const QString& why);
bool isUnreadable(const QLineEdit* field);
// Marks the field by whether its text reads as a number.
void markReading(QLineEdit* field, bool readable);

}
