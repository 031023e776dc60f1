/*
 * Turns one crystal's surface and a lattice spacing into the texts of its list row. A figure goes
 * from the surface through derivedValue() and the field's printf pattern to derivedText(); text()
 * lets a stored text of the two beam fields take precedence, and shownText() then replaces what
 * cannot be computed or is too wide to display. The surface and textD are the state behind every
 * derived figure, so refreshed() has to follow a change of the surface: a stored text belongs to
 * the surface as it was.
 */
#include "model/optics/CrystalRow.h"

#include <cmath>
#include <cstring>

#include "model/optics/CrystalOptics.h"
#include "model/optics/CrystalSurface.h"
#include "model/optics/FieldFormat.h"
#include "model/geometry/BraggLaw.h"

CrystalRow CrystalRow::of(const CrystalOptics& optics, double d)
{
    CrystalRow row;
    row.surface = optics.surface;
    row.textD = d;
    return row;
}

// shownText() takes these patterns apart to learn width and decimals, so a new one must keep the
// "%width.decimals" form with a single letter at the end.
const char* CrystalRow::format(Field f)
{
    switch (f) {
    case X: case Y: case InBeamC: case BeamW: return "%11.5f";
    case Deg: return "%11.6f";
    case Energy: return "%10.4f";
    case Length: return "%10.5f";
    case FieldCount: break;
    }
    return "%g";
}

double CrystalRow::derivedValue(Field f, const Line& s, double d)
{
    switch (f) {
    case X: return CrystalSurface::centreX(s);
    case Y: return CrystalSurface::centreY(s);
    case Deg: return s.angleDeg;
    case Energy: return braggEnergy(s.angleDeg, d);
    case Length: return s.length;
    // The height at which the incident beam meets the crystal centre.
    case InBeamC: return CrystalSurface::centreY(s);
    case BeamW: return CrystalSurface::beamWidth(s);
    case FieldCount: break;
    }
    return 0;
}

QString CrystalRow::derivedText(Field f, const Line& s, double d)
{
    if (f == FieldCount)
        return QString();
    return FieldFormat::fixed(format(f), derivedValue(f, s, d));
}

QString CrystalRow::text(Field f) const
{
    // A stored text goes out as it was given, without being parsed and printed again, so a loaded
    // layout keeps its own spelling.
    if (f == InBeamC && inBeamC)
        return *inBeamC;
    if (f == BeamW && beamW)
        return *beamW;
    return derivedText(f, surface, textD);
}

QString CrystalRow::shownText(Field f) const
{
    // An angle of -1 degree gives a finite negative energy, which computable() lets through; hence
    // the separate test of the sign for Energy.
    if ((f == Energy && !hasBraggAngle()) || !computable(f))
        return QStringLiteral("–");
    const QString kept = text(f);
    if ((f == InBeamC && inBeamC) || (f == BeamW && beamW))
        return kept;
    // A huge figure (a start energy of 1e308) would print hundreds of
    // digits: the field shows 12 significant ones, the file keeps them all.
    const QByteArray pattern(format(f));
    // From "%11.5f" this takes decimals 5 (after the point, less the final letter) and, below,
    // width 11 (between the percent sign and the point).
    const int decimals = pattern.mid(pattern.indexOf('.') + 1).chopped(1).toInt();
    const int width = pattern.mid(1, pattern.indexOf('.') - 1).toInt();
    const double v = derivedValue(f, surface, textD);
    // A printf width is only a minimum, so a longer text has outgrown its field: 12345678.5 prints
    // as 12345678.50000, 14 characters against 11, and figure() cuts it to 12345678.5000.
    return kept.size() > width ? FieldFormat::figure(v, decimals, width) : kept;
}

bool CrystalRow::computable(Field f) const
{
    if ((f == InBeamC && inBeamC) || (f == BeamW && beamW))
        return true;
    const Line& s = surface;
    switch (f) {
    case X: return std::isfinite(CrystalSurface::centreX(s));
    case Y: case InBeamC: return std::isfinite(CrystalSurface::centreY(s));
    case Deg: return std::isfinite(s.angleDeg);
    case Energy: return std::isfinite(braggEnergy(s.angleDeg, textD));
    case Length: return std::isfinite(s.length);
    case BeamW: return std::isfinite(CrystalSurface::beamWidth(s));
    case FieldCount: break;
    }
    return true;
}

bool CrystalRow::hasBraggAngle() const
{
    // An infinite energy (angle 0) is still the reading of the angle.
    return braggEnergy(surface.angleDeg, textD) > 0;
}

double CrystalRow::lowestEnergy() const
{
    return Optics::hc / (2 * textD);
}

// Takes InBeamC or BeamW only: any other field would be treated as BeamW.
void CrystalRow::show(Field f, const QString& shown)
{
    // A text that is the derived one is no text of the field's own.
    std::optional<QString>& own = f == InBeamC ? inBeamC : beamW;
    if (shown == derivedText(f, surface, textD))
        own.reset();
    else
        own = shown;
}

void CrystalRow::refreshed(double d)
{
    textD = d;
    inBeamC.reset();
    beamW.reset();
}

namespace {
// Differs from == in two ways: 0.0 and -0.0 are unequal, and a NaN equals a NaN of the same bits,
// so a row with such a figure still equals its copy.
bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}
}

bool CrystalRow::operator==(const CrystalRow& o) const
{
    const Line& a = surface;
    const Line& b = o.surface;
    // Surface and spacing must match before the texts are looked at. A stored text that reads the
    // same as the other row's derived one then counts as equal, although only one of the two
    // optionals is set.
    return sameBits(a.x, b.x) && sameBits(a.y, b.y) && sameBits(a.z, b.z) && sameBits(a.angleDeg, b.angleDeg)
           && sameBits(a.angleRad, b.angleRad) && sameBits(a.ux, b.ux) && sameBits(a.uy, b.uy)
           && sameBits(a.vx, b.vx) && sameBits(a.vy, b.vy) && sameBits(a.length, b.length) && a.valid == b.valid
           && a.rayValid == b.rayValid && sameBits(textD, o.textD)
           // Equal surfaces derive equal texts: only a text of its own needs a look.
           && (inBeamC == o.inBeamC || text(InBeamC) == o.text(InBeamC))
           && (beamW == o.beamW || text(BeamW) == o.text(BeamW));
}
