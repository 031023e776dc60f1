#include "config/LayoutFile.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

#include "app/Body.h"
#include "config/ConfigKey.h"
#include "config/LineReader.h"
#include "optics/ACrystal.h"
#include "optics/CAlign.h"
#include "optics/MCrystal.h"
#include "optics/Units.h"

namespace {
const QString kNewLayout = QStringLiteral("New Layout");
const QString kComment = QStringLiteral("Comment");
const QString kSpacing = QStringLiteral("Lattice Spacing");
const QString kCrystalPrefix = QStringLiteral("# Crystal ");

// A load runs to its end without returning to the event loop. Each rebuild
// leaves the panels it replaces to deferred deletion, and the events queued
// for them stay behind in the queue as dead entries until the loop runs it;
// every new event and every deleted widget walks that queue. A file of
// thousands of rebuilds would pile up their panels and take quadratic time
// (minutes for ten thousand). So after every few rebuilds the replaced panels
// are freed and the queue is run, which empties it; a file with fewer
// rebuilds (every saved one) leaves them to the event loop as an edit does.
// No panel is running code between two lines of a file, and the queue holds
// no user input.
constexpr int kRebuildsPerRun = 32;

void afterRebuild(int rebuilds)
{
    if (rebuilds % kRebuildsPerRun != 0)
        return;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::sendPostedEvents();
}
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
    // Only a regular file can hold a layout. A device or a pipe could block
    // the open or never end (/dev/zero, /dev/urandom), so it is not opened.
    const QFileInfo info(fname);
    if (info.exists() && !info.isFile()) {
        qDebug() << "Can't open" << fname << "to load.";
        error = QCoreApplication::translate("LayoutFile", "Can't open \"%1\" to load: %2")
                    .arg(fname, QCoreApplication::translate("LayoutFile", "not a regular file"));
        return false;
    }
    QFile file(fname);
    // Not in text mode: that would drop every carriage return, and a file
    // whose lines end in carriage returns alone would become one line.
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug() << "Can't open" << fname << "to load.";
        error = QCoreApplication::translate("LayoutFile", "Can't open \"%1\" to load: %2").arg(fname, file.errorString());
        return false;
    }
    QTextStream in(&file);
    LineReader reader(in);
    QString line;
    QString value;
    bool afterNewLayout = false;
    int rebuilds = 0;
    while (reader.next(line)) {
        // Every key is 23 characters long and starts with "# ": a shorter
        // line, or one that starts otherwise, matches no key at all.
        if (line.size() < ConfigKey::kKeyLength || !line.startsWith(QLatin1String("# ")))
            continue;
        // A rebuild right after a rebuild gives the same crystals once more;
        // only the trails would repeat their last point.
        const bool newLayout = ConfigKey::match(line, kNewLayout, value);
        if (newLayout && afterNewLayout)
            continue;
        afterNewLayout = newLayout;
        const int generation = body.layoutGeneration;
        applyLine(line, body);
        if (body.layoutGeneration != generation)
            afterRebuild(++rebuilds);
    }
    return true;
}
