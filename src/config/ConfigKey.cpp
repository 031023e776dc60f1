#include "config/ConfigKey.h"

namespace ConfigKey {

QString key(const QString& name)
{
    return QStringLiteral("# ") + name.leftJustified(19, QLatin1Char(' ')) + QStringLiteral(": ");
}

void write(QTextStream& out, const QString& name, const QString& value)
{
    out << key(name) << value << '\n';
}

void writeCrystal(QTextStream& out, const QString& name, int index, const QString& value)
{
    out << key(name) << QStringLiteral("%1 : ").arg(index) << value << '\n';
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
