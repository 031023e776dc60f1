#pragma once

#include <QString>

// How the panels write numbers into their fields.
namespace FieldFormat {

// A number in a fixed printf format ("%11.5f"). A value that rounds to zero
// shows no minus sign: "-0.00000" would read back as 0 and then print
// without it, so a saved layout would not come back byte for byte.
QString fixed(const char* format, double value);

// Whether a field's text reads as a number; one that does not counts as 0.
bool readsAsNumber(const QString& text);

// The shortest general notation with 6 significant digits ("3.13507").
QString general6(double value);

}
