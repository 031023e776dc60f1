#include "gui/optics/CommittedField.h"

#include <QLineEdit>

namespace CommittedField {

void settle(QLineEdit* field)
{
    // Setting the text clears a line edit's own undo and redo history.
    if (field->isUndoAvailable() || field->isRedoAvailable())
        field->setText(field->text());
}

}
