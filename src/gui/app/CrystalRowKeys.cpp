/*
 * Filters the key presses of watched fields before the fields get them, and turns a plain Up or
 * Down into a move of the focus to the same column one row away. The row list is held by
 * reference, so it must outlive this object.
 */
#include "gui/app/CrystalRowKeys.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollArea>

#include "gui/optics/ACrystal.h"

CrystalRowKeys::CrystalRowKeys(const QList<ACrystal*>& rows, QScrollArea* area, QObject* parent)
    : QObject(parent), rows(rows), area(area)
{ }

void CrystalRowKeys::watch(ACrystal* row)
{
    for (QLineEdit* f : row->editableFields())
        f->installEventFilter(this);
}

bool CrystalRowKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const int step = key->key() == Qt::Key_Up ? -1 : key->key() == Qt::Key_Down ? 1 : 0;
    // Arrows on the numeric pad carry KeypadModifier, so it is masked out.
    if (step == 0 || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    auto* field = qobject_cast<QLineEdit*>(watched);
    ACrystal* row = nullptr;
    for (QObject* o = watched ? watched->parent() : nullptr; o && !row; o = o->parent())
        row = qobject_cast<ACrystal*>(o);
    if (!field || !row)
        return false;
    const qsizetype column = row->editableFields().indexOf(field);
    const qsizetype next = row->index() + step;
    // Up in row 0 gives next = -1: the key is swallowed and the focus stays.
    if (column < 0 || next < 0 || next >= rows.size())
        return true;
    QLineEdit* target = rows[next]->editableFields()[column];
    // The whole row, not only the cursor that a field would show.
    area->ensureWidgetVisible(rows[next], 0, 0);
    target->setFocus(Qt::OtherFocusReason);
    target->selectAll();
    return true;
}
