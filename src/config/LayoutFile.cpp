#include "config/LayoutFile.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>

#include "app/Body.h"
#include "config/ConfigKey.h"
#include "optics/ACrystal.h"
#include "optics/CAlign.h"
#include "optics/MCrystal.h"
#include "optics/Units.h"

namespace {
const QString kNewLayout = QStringLiteral("New Layout");
const QString kComment = QStringLiteral("Comment");
const QString kSpacing = QStringLiteral("Lattice Spacing");
const QString kCrystalPrefix = QStringLiteral("# Crystal ");
}

bool LayoutFile::save(const QString& fname, Body& body, QString& error)
{
    QSaveFile file(fname);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        qDebug() << "Can't open" << fname << "to save.";
        error = QCoreApplication::translate("LayoutFile", "Can't open \"%1\" to save: %2").arg(fname, file.errorString());
        return false;
    }
    QTextStream out(&file);
    body.MC->save(out);
    body.CA->save(out);
    ConfigKey::write(out, kNewLayout, QStringLiteral("0"));
    for (qsizetype i = 0; i < body.crystals.size(); ++i)
        body.crystals[i]->save(static_cast<int>(i), out);
    ConfigKey::write(out, kComment, body.Comment->text());
    out.flush();
    if (out.status() != QTextStream::Ok || !file.commit()) {
        qDebug() << "Can't write" << fname << "to save.";
        error = QCoreApplication::translate("LayoutFile", "Can't save \"%1\": %2. The previous file is unchanged.").arg(fname, file.errorString());
        return false;
    }
    return true;
}

int LayoutFile::crystalIndex(const QString& line)
{
    if (!line.startsWith(kCrystalPrefix) || line.size() < ConfigKey::kKeyLength)
        return -1;
    const QStringView rest = QStringView(line).mid(ConfigKey::kKeyLength);
    const qsizetype sep = rest.indexOf(QLatin1String(" : "));
    if (sep <= 0 || sep > 10)
        return -1;
    const QStringView digits = rest.left(sep);
    bool ok = false;
    const int index = digits.toInt(&ok, 10);
    // Only the index's own decimal text matches: no sign, blanks or leading zeros.
    if (!ok || index < 0 || QString::number(index) != digits)
        return -1;
    return index;
}

void LayoutFile::applyLine(const QString& line, Body& body)
{
    body.MC->load(line);
    QString value;
    if (ConfigKey::match(line, kSpacing, value))
        units.setD(body.MC->spacing()); // every later energy converts with the loaded spacing
    body.CA->load(line);
    if (ConfigKey::match(line, kNewLayout, value)) {
        units.setD(body.MC->spacing());
        body.newLayout();
    }
    // Only crystal i can match a line that carries the index i.
    const int i = crystalIndex(line);
    if (i >= 0 && i < body.crystals.size())
        body.crystals[i]->load(i, line);
    if (ConfigKey::match(line, kComment, value))
        body.Comment->setText(value);
}

bool LayoutFile::load(const QString& fname, Body& body, QString& error)
{
    QFile file(fname);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qDebug() << "Can't open" << fname << "to load.";
        error = QCoreApplication::translate("LayoutFile", "Can't open \"%1\" to load: %2").arg(fname, file.errorString());
        return false;
    }
    QTextStream in(&file);
    QString line;
    while (in.readLineInto(&line))
        applyLine(line, body);
    return true;
}
