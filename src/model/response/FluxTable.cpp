/*
 * Turns two-column text into a table of points and interpolates in it. readFile() gives a message
 * for each way a read can fail and otherwise hands the bytes, taken as UTF-8, to read(), which
 * stops at the first row it refuses. at() leans on what read() enforces: energies that strictly
 * increase, for its binary search and its division.
 */
#include "model/response/FluxTable.h"

#include <QCoreApplication>
#include "model/config/SafeFile.h"
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("FluxTable", text);
}

FluxTable::Read refused(const QString& message)
{
    FluxTable::Read r;
    r.error = message;
    return r;
}

}

FluxTable::Read FluxTable::read(const QString& text)
{
    // A run of separators counts as one, so "1000, 5" is two columns, while "1,5 2" is three and
    // refused.
    static const QRegularExpression separators(QStringLiteral("[\\s,;]+"));
    FluxTable s;
    const QStringList lines = text.split(QLatin1Char('\n'));
    int lastLine = 0;
    for (int n = 0; n < lines.size(); ++n) {
        const QString line = lines[n].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList cols = line.split(separators, Qt::SkipEmptyParts);
        bool okE = false, okF = false;
        const double e = cols.size() == 2 ? cols[0].toDouble(&okE) : 0;
        const double f = cols.size() == 2 ? cols[1].toDouble(&okF) : 0;
        if (!okE || !okF || !std::isfinite(e) || !std::isfinite(f))
            return refused(tr("Line %1 is not two numbers (energy in eV, flux): \"%2\"").arg(n + 1).arg(line));
        // Equal energies are refused as well: at() divides by the difference of two neighbours.
        if (!s.table.empty() && !(e > s.table.back().energy))
            return refused(tr("Line %1: the energy %2 eV does not increase on the line before").arg(n + 1).arg(e));
        if (f < 0)
            return refused(tr("Line %1: the flux %2 is negative").arg(n + 1).arg(f));
        s.table.push_back({e, f});
        lastLine = n + 1;
    }
    if (s.table.size() < 2)
        return refused(tr("Line %1: a spectrum needs at least two rows, this one has %2")
                           .arg(std::max(lastLine, 1))
                           .arg(s.table.size()));
    Read r;
    r.spectrum = std::move(s);
    return r;
}

FluxTable::Read FluxTable::readFile(const QString& path)
{
    // As a layout is read: a regular file only, without blocking, and no
    // more than a spectrum could need.
    constexpr qint64 kLimit = 64 << 20;
    QByteArray bytes;
    int err = 0;
    switch (SafeFile::read(path, kLimit, bytes, err)) {
    case SafeFile::ReadEnd::Read: return read(QString::fromUtf8(bytes));
    case SafeFile::ReadEnd::NotRegular: return refused(tr("%1 is not a file").arg(path));
    case SafeFile::ReadEnd::TooLarge: return refused(tr("%1 is larger than 64 MiB").arg(path));
    case SafeFile::ReadEnd::WouldBlock: return refused(tr("%1 cannot be read without waiting").arg(path));
    default: return refused(tr("%1 cannot be read: %2").arg(path, SafeFile::reason(err)));
    }
}

double FluxTable::at(double energy) const
{
    // The negated comparisons also send an energy that is not a number to 0.
    if (table.empty() || !(energy >= table.front().energy) || !(energy <= table.back().energy))
        return 0;
    // The first point above the energy; the one before it is at or below. Between (1000, 2) and
    // (2000, 4), 1500 gives 2 + 2 * 500 / 1000 = 3. The last energy itself has no point above it,
    // hence the check for the end.
    const auto it = std::upper_bound(table.begin(), table.end(), energy,
                                     [](double e, const Point& p) { return e < p.energy; });
    if (it == table.end())
        return table.back().flux;
    const Point& b = *it;
    const Point& a = *(it - 1);
    return a.flux + (b.flux - a.flux) * (energy - a.energy) / (b.energy - a.energy);
}
