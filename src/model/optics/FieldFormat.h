#pragma once

#include <QLocale>
#include <QString>

// How the panels write numbers into their fields.
namespace FieldFormat {

// A number in a fixed printf format ("%11.5f"). A value that rounds to zero
// shows no minus sign: "-0.00000" would read back as 0 and then print
// without it, so a saved layout would not come back byte for byte.
QString fixed(const char* format, double value);

// Whether a field's text reads as a number; one that does not counts as 0.
bool readsAsNumber(const QString& text);
// Whether it reads as a finite one: "nan", "inf" and a number too large for
// a double are none, for the settings that have no use for them.
bool readsAsFiniteNumber(QStringView text);
// The finite number a field's text reads as: 0 where it reads as none.
double number(QStringView text);

// A figure for a read-out or a tooltip: "–" when it is not finite, else
// with `decimals` decimals, or in 12 significant digits where those would
// be more; right-aligned in `width` characters.
QString figure(double value, int decimals, int width = 0);
// The most significant digits a figure shows.
constexpr int kFigureDigits = 12;

// A number typed the way the user's locale writes it ("8000,5" in German),
// written with the point that every field and file reads; any other text
// as it is. Group separators are never taken: "1,000" stays unreadable in
// English rather than becoming 1.
QString withPoint(const QString& text, const QLocale& locale);

// The shortest general notation with 6 significant digits ("3.13507").
QString general6(double value);

}
