#include "model/config/LayoutReplay.h"

#include <QStringDecoder>
#include <cmath>
#include <vector>

#include "model/arrangement/Arrangement.h"
#include "model/config/LayoutKeys.h"
#include "model/config/LayoutState.h"
#include "model/config/LineReader.h"
#include "model/optics/CrystalSurface.h"
#include "model/optics/FieldFormat.h"
#include "model/optics/Units.h"

namespace {

using LayoutKeys::Key;

// A line edit keeps at most this many characters of a text set into it.
constexpr qsizetype kFieldMaxLength = 32767;
constexpr int kCachedPlacements = 4;

QString fieldText(QStringView value)
{
    return value.left(kFieldMaxLength).toString();
}

// A check value counts as set only when it reads as the integer 1.
bool isOne(QStringView value)
{
    bool ok = false;
    return value.toInt(&ok, 10) == 1 && ok;
}

}

LayoutReplay::LayoutReplay(LayoutState& state) : state(state) {}

QString LayoutReplay::decode(const QByteArray& bytes)
{
    const auto encoding = QStringConverter::encodingForData(bytes);
    QStringDecoder decoder(encoding.value_or(QStringConverter::Utf8));
    return decoder.decode(bytes);
}

void LayoutReplay::applyText(QStringView text)
{
    LineReader reader(text);
    QStringView line;
    QStringView lastView;
    bool any = false;
    while (reader.next(line)) {
        apply(line);
        lastView = line;
        any = true;
    }
    finish();
    if (any)
        last = lastView.toString();
}

void LayoutReplay::apply(QStringView line)
{
    const LayoutKeys::Line parsed = LayoutKeys::parse(line);
    lastWasComment = parsed.matched && parsed.key == Key::Comment;
    if (!parsed.matched)
        return;
    const QStringView value = parsed.value;
    LatticeFields& lattice = state.lattice;
    ParamFields& params = state.params;
    switch (parsed.key) {
    case Key::SelectedCrystal: {
        // An index that names no preset would leave no crystal selected and
        // a lattice constant of 0; such a line is ignored. Selecting the
        // preset already selected changes nothing.
        const int index = value.toInt(nullptr, 10);
        if (index >= 0 && index < CrystalPresets::all().size() && index != lattice.selected) {
            lattice.select(index);
            state.d = lattice.spacingValue();
            rebuild();
        }
        break;
    }
    case Key::LatticeConstant: lattice.latticeC = fieldText(value); break;
    case Key::LatticeIndexH: lattice.h = fieldText(value); break;
    case Key::LatticeIndexK: lattice.k = fieldText(value); break;
    case Key::LatticeIndexL: lattice.l = fieldText(value); break;
    case Key::LatticeSpacing:
        lattice.spacing = fieldText(value);
        // Every later energy converts with the loaded spacing.
        state.d = lattice.spacingValue();
        break;
    case Key::SelectedType1: case Key::SelectedType2: case Key::SelectedType3: case Key::SelectedType4:
    case Key::SelectedType5: case Key::SelectedType6: case Key::SelectedType7: {
        // Checking another button switches the checked one off, and each of
        // the two toggles rebuilds; the checked button of the exclusive group
        // cannot be switched off, so a layout never has no type.
        const int t = LayoutKeys::typeOf(parsed.key);
        if (isOne(value) && params.type != t) {
            params.type = t;
            rebuild();
            rebuild();
        }
        break;
    }
    case Key::RotateAll: {
        const bool on = isOne(value);
        if (on != params.rotateAll) {
            params.rotateAll = on;
            rebuild();
        }
        break;
    }
    case Key::RotateAllDeg: params.rotateAllDeg = fieldText(value); break;
    case Key::StartEnergy: params.startE = fieldText(value); break;
    case Key::DeltaEnergy: params.dE = fieldText(value); break;
    case Key::NumberOfCrystals: params.num = fieldText(value); break;
    case Key::DeltaX: params.dX = fieldText(value); break;
    case Key::DeltaY: params.dY = fieldText(value); break;
    case Key::Length: params.length = fieldText(value); break;
    case Key::NewLayout:
        state.d = lattice.spacingValue();
        rebuild();
        break;
    case Key::CrystalPosX: case Key::CrystalPosY: case Key::CrystalDeg: case Key::CrystalEnergy:
    case Key::CrystalLength: case Key::CrystalInBeamC: case Key::CrystalBeamWidth:
        if (parsed.crystal >= 0)
            applyCrystal(parsed.crystal, static_cast<int>(parsed.key), value);
        break;
    case Key::Comment: state.comment = fieldText(value); break;
    }
}

void LayoutReplay::rebuild()
{
    pending = state.params.built(state.d);
    ++rebuildCount;
}

void LayoutReplay::finish()
{
    placePending();
}

QList<CrystalRow> LayoutReplay::placement(const ArrangementParams& params)
{
    for (const Cached& c : std::as_const(cache)) {
        if (c.params == params)
            return c.rows;
    }
    const QList<CrystalRow> rows = Arrangement::rows(params);
    placedCount += rows.size();
    if (cache.size() == kCachedPlacements)
        cache.removeFirst();
    cache.append({params, rows});
    return rows;
}

void LayoutReplay::placePending()
{
    if (!pending)
        return;
    state.crystals = placement(*pending);
    pending.reset();
}

double LayoutReplay::loadedAngle(double angleDeg, double energy, double d)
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

void LayoutReplay::applyCrystal(int index, int key, QStringView value)
{
    placePending();
    if (index >= state.crystals.size())
        return;
    CrystalRow& row = state.crystals[index];
    Line& s = row.surface;
    const QString text = fieldText(value);
    // Each line sets its field's text and then runs that field's edit: the
    // model changes, and every field shows the new model again (derived with
    // the spacing in force). The other coordinate of a position is read back
    // from the text its field shows.
    switch (static_cast<Key>(key)) {
    case Key::CrystalPosX:
        CrystalSurface::setCentre(s, text.toDouble(), row.text(CrystalRow::Y).toDouble());
        row.refreshed(state.d);
        break;
    case Key::CrystalPosY:
        CrystalSurface::setCentre(s, row.text(CrystalRow::X).toDouble(), text.toDouble());
        row.refreshed(state.d);
        break;
    case Key::CrystalDeg:
        // A loaded angle turns the crystal about its centre, not about its
        // front end as an edit does: the X and Y lines before it have put the
        // centre where it was saved, and a crystal whose angle was changed by
        // hand must come back to that centre.
        CrystalSurface::turnAboutCentre(s, text.toDouble());
        row.refreshed(state.d);
        break;
    case Key::CrystalEnergy:
        CrystalSurface::turnAboutCentre(s, loadedAngle(s.angleDeg, text.toDouble(), state.d));
        row.refreshed(state.d);
        break;
    case Key::CrystalLength:
        CrystalSurface::setLength(s, text.toDouble());
        row.refreshed(state.d);
        break;
    case Key::CrystalInBeamC: row.show(CrystalRow::InBeamC, text); break;
    case Key::CrystalBeamWidth: row.show(CrystalRow::BeamW, text); break;
    default: break;
    }
}
