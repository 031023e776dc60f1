#pragma once

#include <QList>
#include <QString>

class CrystalOptics;
class Points;
namespace Reflections {
struct Reflection;
}

// The crystal table as CSV (RFC 4180, UTF-8, one header row): one "crystal"
// row per crystal, then the focus and the imaging point. Numbers carry full
// precision, the shortest text that reads back as the same double.
namespace CrystalTableCsv {

// The energies are those of the crystals' angles with the spacing in force, d.
// The last column, bandwidth_eV, holds each crystal's intrinsic bandwidth
// Delta E at its energy through the reflection given; its cell is empty
// where the figure is not available or no reflection is given, as a CSV
// reader expects of a missing number.
QString text(const QList<const CrystalOptics*>& crystals, double d, const Points& focusTrail,
             const Points& imageTrail, const Reflections::Reflection* reflection = nullptr);
// Writes the table as UTF-8 through SafeFile::write (only over a regular,
// writable file, whose mode and links stay); false with the system's reason.
bool write(const QString& fname, const QString& csv, QString& error);

// A field quoted where RFC 4180 asks for it.
QString field(const QString& value);
QString number(double value);

}
