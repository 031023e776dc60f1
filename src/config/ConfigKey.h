#pragma once

#include <QString>
#include <QStringView>
#include <QTextStream>

// The line format of a saved layout: a 23-character key ("# ", the name
// filled with blanks to 19 characters, ": ") followed by a field's text.
// Crystal lines carry "i : " (the crystal's index) in front of the text.
namespace ConfigKey {

constexpr int kKeyLength = 23;

// "# " + name padded to 19 + ": "
QString key(const QString& name);

// Writes key(name) + value and a line end; a line break in the value is
// written as a blank, so that the value stays on its line.
void write(QTextStream& out, const QString& name, const QString& value);
// Writes key(name) + "i : " + value and a line end.
void writeCrystal(QTextStream& out, const QString& name, int index, const QString& value);

// When line starts with key(name), stores the rest of the line in value.
bool match(const QString& line, const QString& name, QString& value);
// When line starts with key(name) followed by "i : ", stores the rest in value.
bool matchCrystal(const QString& line, const QString& name, int index, QString& value);

}
