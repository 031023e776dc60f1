#include "gui/app/FieldUndoKeys.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>

namespace {
bool isShortcutOf(const QAction* action, const QKeyEvent* key)
{
    const QKeySequence pressed(key->keyCombination());
    for (const QKeySequence& s : action->shortcuts()) {
        if (s.matches(pressed) == QKeySequence::ExactMatch)
            return true;
    }
    return false;
}
}

FieldUndoKeys::FieldUndoKeys(QAction* undo, QAction* redo, QObject* parent) : QObject(parent), undo(undo), redo(redo)
{ }

void FieldUndoKeys::watch(QLineEdit* field)
{
    field->installEventFilter(this);
}

bool FieldUndoKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ShortcutOverride)
        return false;
    auto* field = qobject_cast<QLineEdit*>(watched);
    auto* key = static_cast<QKeyEvent*>(event);
    if (!field || field->isReadOnly())
        return false;
    // The field's own history holds only typing not yet applied: a field
    // whose edit is applied or changed nothing, or whose text the program
    // set, has none. Redo stays with the field while typing is under way.
    const bool typing = field->isUndoAvailable();
    const bool toDesign =
        (isShortcutOf(undo, key) && !typing) || (isShortcutOf(redo, key) && !typing && !field->isRedoAvailable());
    if (!toDesign)
        return false;
    // Not claimed by the field: the key goes on to the menu's shortcut.
    event->ignore();
    return true;
}
