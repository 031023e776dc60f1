#pragma once

class QLineEdit;

// A field whose text has just been applied to the design.
namespace CommittedField {

// The field forgets its own typing history: Ctrl+Z in it now undoes the
// design step, not the typing that led to it.
void settle(QLineEdit* field);

}
