#pragma once

class QLineEdit;

// A field whose text has just been applied to the design.
namespace CommittedField {

// The field forgets its own typing history: Ctrl+Z in it now undoes the
// design step, not the typing that led to it.
void settle(QLineEdit* field);

// A number the user typed with the decimal separator of the locale is
// rewritten with the point, before the field is read.
void takeLocaleDecimal(QLineEdit* field);

}
