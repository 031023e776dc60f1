#include "config/ConfigKey.h"

namespace ConfigKey {

namespace {
// A value is the rest of its line. A pasted text keeps its line breaks in a
// line edit (which shows them as blanks); written as they are, they would
// cut the value short on loading and turn its rest into lines of their own.
// They are written as the blanks the field shows.
QString oneLine(const QString& value)
{
    if (!value.contains(QLatin1Char('\n')) && !value.contains(QLatin1Char('\r')))
        return value;
    QString line = value;
    line.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    return line;
}
}

QString key(const QString& name)
{
    return QStringLiteral("# ") + name.leftJustified(19, QLatin1Char(' ')) + QStringLiteral(": ");
}

void write(QTextStream& out, const QString& name, const QString& value)
{
    out << key(name) << oneLine(value) << '\n';
}

void writeCrystal(QTextStream& out, const QString& name, int index, const QString& value)
{
    out << key(name) << QStringLiteral("%1 : ").arg(index) << oneLine(value) << '\n';
}

bool match(const QString& line, const QString& name, QString& value)
{
    const QString k = key(name);
    if (!line.startsWith(k))
        return false;
    value = line.mid(k.size());
    return true;
}

bool matchCrystal(const QString& line, const QString& name, int index, QString& value)
{
    QString rest;
    if (!match(line, name, rest))
        return false;
    const QString prefix = QStringLiteral("%1 : ").arg(index);
    if (!rest.startsWith(prefix))
        return false;
    value = rest.mid(prefix.size());
    return true;
}

}
