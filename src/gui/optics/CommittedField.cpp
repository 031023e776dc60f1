#include "gui/optics/CommittedField.h"

#include <QLineEdit>
#include <QLocale>

#include "model/optics/FieldFormat.h"

namespace CommittedField {

void settle(QLineEdit* field)
{
    // Setting the text clears a line edit's own undo and redo history.
    if (field->isUndoAvailable() || field->isRedoAvailable())
        field->setText(field->text());
}

void takeLocaleDecimal(QLineEdit* field)
{
    const QString pointed = FieldFormat::withPoint(field->text(), QLocale());
    if (pointed != field->text())
        field->setText(pointed);
}

}
