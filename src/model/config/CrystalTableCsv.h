#pragma once

#include <QList>
#include <QString>

#include "model/physics/CurveSettings.h"

class CrystalOptics;
class Points;
namespace Reflections {
struct Reflection;
}

// The crystal table as CSV (RFC 4180, UTF-8, one header row): one "crystal"
// row per crystal, then the focus and the imaging point. Numbers carry full
// precision, the shortest text that reads back as the same double.
namespace CrystalTableCsv {

// The crystal and its reflection as the lattice panel names them, which
// every crystal row repeats, so that each row says what it was worked out
// for.
struct Setup {
    QString crystal; // the material, as the preset list names it
    QString h, k, l; // the indices as their fields hold them
};

// The energies are those of the crystals' angles with the spacing in force,
// d, the numbers the layout file keeps (negative for an angle that reflects
// nothing). The columns after the geometry hold what each crystal's rocking
// curve at its energy through the reflection given delivers, worked out as
// the settings ask: bandwidth_eV its FWHM in energy, peak_reflectivity its
// peak (0 to 1) and integrated_reflectivity_urad its integral over the
// angle. Their cells are empty where the crystal reflects nothing (reflects
// 0: no Bragg angle) or no reflection is given, as a CSV reader expects of
// a missing number. Then come the setup and the curve settings: crystal,
// h, k, l, polarisation (sigma, pi or unpolarised), mosaic_deg and
// thickness_um as the curves were worked out with them.
QString text(const QList<const CrystalOptics*>& crystals, double d, const Points& focusTrail, const Points& imageTrail,
             const Reflections::Reflection* reflection = nullptr,
             const Physics::CurveSettings& settings = Physics::CurveSettings(), const Setup& setup = Setup());
// Writes the table as UTF-8 through SafeFile::write (only over a regular,
// writable file, whose mode and links stay); false with the system's reason.
bool write(const QString& fname, const QString& csv, QString& error);

// A field quoted where RFC 4180 asks for it.
QString field(const QString& value);
QString number(double value);

}
