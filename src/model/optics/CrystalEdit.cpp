#include "model/optics/CrystalEdit.h"

#include <QString>
#include <cmath>

#include "model/optics/CrystalSurface.h"
#include "model/optics/FieldFormat.h"
#include "model/geometry/BraggLaw.h"

namespace CrystalEdit {

bool apply(CrystalRow& row, CrystalRow::Field f, QStringView text, double d, Source source)
{
    using Field = CrystalRow::Field;
    const bool typed = source == Source::Typed;
    if (f == Field::InBeamC || f == Field::BeamW) {
        if (typed)
            return false;
        row.show(f, text.toString());
        return true;
    }
    if (typed && text == row.text(f))
        return false;
    Line& s = row.surface;
    const double value = text.toDouble();
    switch (f) {
    case Field::X: CrystalSurface::setCentre(s, value, row.text(Field::Y).toDouble()); break;
    case Field::Y: CrystalSurface::setCentre(s, row.text(Field::X).toDouble(), value); break;
    case Field::Deg:
        if (typed)
            CrystalSurface::setAngle(s, value);
        else
            CrystalSurface::turnAboutCentre(s, value);
        break;
    case Field::Energy:
        if (typed)
            CrystalSurface::setAngle(s, braggAngle(value, d));
        else
            CrystalSurface::turnAboutCentre(s, loadedAngle(s.angleDeg, value, d));
        break;
    case Field::Length: CrystalSurface::setLength(s, value); break;
    default: return false;
    }
    row.refreshed(d);
    return true;
}

double loadedAngle(double angleDeg, double energy, double d)
{
    // The Deg and Energy lines of a saved crystal are two rounded images of
    // one angle, the angle to six decimals and its energy to four. When the
    // loaded angle's own energy prints as the Energy line, the angle stands.
    // Often it does not: at 14 degrees one unit in the angle's sixth decimal
    // moves the energy by five units of its fourth. Then an angle that
    // prints as both lines is taken (the saved angle was one), found among
    // those that print as the Deg line, so on the loaded angle's side of 90
    // degrees (the arc sine alone would give the mirrored one): a save
    // writes both lines again as they were. Only an energy that no angle
    // printing as the Deg line has is a change of its own (a file edited by
    // hand): it sets the angle as an edit of the Energy field does.
    const char* degFormat = CrystalRow::format(CrystalRow::Deg);
    const char* energyFormat = CrystalRow::format(CrystalRow::Energy);
    const QString wanted = FieldFormat::fixed(energyFormat, energy);
    if (FieldFormat::fixed(energyFormat, braggEnergy(angleDeg, d)) == wanted)
        return angleDeg;
    const double asin = braggAngle(energy, d);
    const QString shown = FieldFormat::fixed(degFormat, angleDeg);
    const double printed = shown.toDouble();
    const double target = wanted.toDouble();
    if (!std::isfinite(printed) || !std::isfinite(target))
        return asin;
    // Within the angles that print as the Deg line the energy runs one way:
    // the one of them whose energy is nearest the Energy line's, by halving.
    const auto off = [&](double a) { return braggEnergy(a, d) - target; };
    double lo = printed - 0.49999e-6, hi = printed + 0.49999e-6;
    double candidate = std::fabs(off(lo)) <= std::fabs(off(hi)) ? lo : hi;
    if (std::isfinite(off(lo)) && std::isfinite(off(hi)) && (off(lo) < 0) != (off(hi) < 0)) {
        const bool rising = off(lo) < 0;
        for (int i = 0; i < 64 && lo < hi; ++i) {
            const double mid = lo + (hi - lo) / 2;
            if (mid <= lo || mid >= hi)
                break;
            if ((off(mid) < 0) == rising)
                lo = mid;
            else
                hi = mid;
        }
        candidate = std::fabs(off(lo)) <= std::fabs(off(hi)) ? lo : hi;
    }
    if (FieldFormat::fixed(degFormat, candidate) == shown
        && FieldFormat::fixed(energyFormat, braggEnergy(candidate, d)) == wanted)
        return candidate;
    return asin;
}

}
