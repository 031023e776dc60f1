#pragma once

#include <QObject>

class QAction;
class QLineEdit;

// Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y in a field of the main window. A line
// edit claims these keys for its own typing history even when that history
// is empty, and the focus stays in the field after Return, so without this
// the keys would almost never reach Edit > Undo and Redo. A field watched
// here keeps the keys only while it holds typing that is not yet applied
// (the first Ctrl+Z then reverts the typing, as in any text field); else
// they go to the design's undo and redo.
class FieldUndoKeys : public QObject {
    Q_OBJECT
public:
    FieldUndoKeys(QAction* undo, QAction* redo, QObject* parent);

    void watch(QLineEdit* field);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* undo;
    QAction* redo;
};
