#pragma once

#include <QList>
#include <QString>

class CrystalOptics;
class Points;

// The crystal table as CSV (RFC 4180, UTF-8, one header row): one "crystal"
// row per crystal, then the focus and the imaging point. Numbers carry full
// precision, the shortest text that reads back as the same double.
namespace CrystalTableCsv {

// The energies are those of the crystals' angles with the spacing in force.
QString text(const QList<const CrystalOptics*>& crystals, const Points& focusTrail, const Points& imageTrail);
bool write(const QString& fname, const QString& csv, QString& error);

// A field quoted where RFC 4180 asks for it.
QString field(const QString& value);
QString number(double value);

}
