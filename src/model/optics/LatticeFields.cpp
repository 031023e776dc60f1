/*
 * Holds the lattice panel as texts and works out from them the crystal, its spacing and the
 * settings of its curves. Choosing a preset fills the constant, then the spacing, then the curve
 * defaults; presetInForce() later recognises the preset again from the constant's text, and
 * material() and latticeConstant() build on that. The spacing is a stored text, not computed on
 * demand, so calcSpacing() has to run after a change of the constant or the indices, or
 * reflection() works with the old one.
 */
#include "model/optics/LatticeFields.h"

#include <QCoreApplication>
#include <cmath>

#include "model/optics/FieldFormat.h"
#include "model/physics/CrystalCell.h"

LatticeFields LatticeFields::initial()
{
    LatticeFields f;
    f.select(0);
    return f;
}

void LatticeFields::select(int index)
{
    // Set before calcSpacing() and takeCurveDefaults(), which both read it. An index beyond the
    // list is kept as it is and gives the constant 0.
    selected = index;
    const QList<CrystalPresets::Preset>& presets = CrystalPresets::all();
    const double a = index >= 0 && index < presets.size() ? presets[index].latticeConstant : 0;
    latticeC = FieldFormat::general6(a);
    calcSpacing();
    takeCurveDefaults();
}

void LatticeFields::choose(int index)
{
    const QList<CrystalPresets::Preset>& presets = CrystalPresets::all();
    if (index >= 0 && index < presets.size()) {
        // The indices go in before select(), whose calcSpacing() reads them. An index beyond the
        // list leaves them unchanged.
        const CrystalPresets::Hkl& usual = presets[index].usual;
        h = QString::number(usual.h);
        k = QString::number(usual.k);
        l = QString::number(usual.l);
    }
    select(index);
}

void LatticeFields::takeCurveDefaults()
{
    const QList<CrystalPresets::Preset>& presets = CrystalPresets::all();
    const bool inList = selected >= 0 && selected < presets.size();
    mosaic = FieldFormat::general6(inList ? presets[selected].mosaicDeg : 0);
    thickness = FieldFormat::general6(inList ? presets[selected].thicknessUm : 0);
    block = FieldFormat::general6(inList ? presets[selected].blockUm : 0);
}

Physics::CurveSettings LatticeFields::curveSettings() const
{
    // number() has already turned unreadable, NaN and infinite texts into 0, so only the sign is
    // left to test: "inf" as a thickness ends as 0, semi-infinite.
    const auto positive = [](const QString& text) {
        const double v = FieldFormat::number(text);
        return v > 0 ? v : 0.0;
    };
    Physics::CurveSettings s;
    s.polarisation = polarisation == 1 ? Physics::Polarisation::Pi
        : polarisation == 2            ? Physics::Polarisation::Unpolarised
                                       : Physics::Polarisation::Sigma;
    s.mosaicDeg = positive(mosaic);
    s.thicknessUm = positive(thickness);
    s.blockUm = positive(block);
    return s;
}

namespace {

// Builds the message for a text that curveSettings() replaces by 0; a plain 0 gives no message.
// The callers only mark their `used` phrase for translation, and the lookup happens here.
QString refusal(const QString& text, const char* used)
{
    const char* why = nullptr;
    // Comes before the sign test because number() gives 0 for an unreadable text, which would then
    // pass as acceptable.
    if (!FieldFormat::readsAsFiniteNumber(text))
        why = QT_TRANSLATE_NOOP("LatticeFields", "“%1” is not a number: %2 was used.");
    else if (FieldFormat::number(text) < 0)
        why = QT_TRANSLATE_NOOP("LatticeFields", "“%1” is negative: %2 was used.");
    if (!why)
        return QString();
    // Both arguments go into one arg() call, so a "%2" typed by the user is not taken for a
    // placeholder.
    return QCoreApplication::translate("LatticeFields", why)
        .arg(text, QCoreApplication::translate("LatticeFields", used));
}

}

QString LatticeFields::mosaicRefusal(const QString& text)
{
    return refusal(text, QT_TRANSLATE_NOOP("LatticeFields", "a spread of 0, a perfect crystal"));
}

QString LatticeFields::thicknessRefusal(const QString& text)
{
    return refusal(text, QT_TRANSLATE_NOOP("LatticeFields", "a thickness of 0, a semi-infinite crystal"));
}

QString LatticeFields::blockRefusal(const QString& text)
{
    return refusal(text, QT_TRANSLATE_NOOP("LatticeFields", "a block of 0, blocks as thick as the crystal"));
}

void LatticeFields::calcSpacing()
{
    // The spacing belongs to the lattice constant that the field shows, so a
    // typed or loaded constant gives its own spacing. Where the field shows
    // a preset's constant (to its six digits), that preset's whole constant
    // is meant.
    const CrystalPresets::Preset* crystal = material();
    const double a = latticeConstant();
    // An index that does not read as a number counts as 0 here, whereas reflection() refuses it.
    const double hv = h.toDouble();
    const double kv = k.toDouble();
    const double lv = l.toDouble();
    // The cubic formula needs only the constant; any other cell also needs its remaining edges and
    // angles, so the whole cell is passed along with the constant in force.
    if (crystal && !crystal->cubic()) {
        spacing = FieldFormat::general6(Physics::spacing(crystal->xraylibName, crystal->cell, a, hv, kv, lv));
        return;
    }
    const double s = hv * hv + kv * kv + lv * lv;
    // A constant of 6 with (2 2 1) gives s = 9 and the spacing 6 / 3 = 2.
    spacing = FieldFormat::general6(a / std::sqrt(s));
}

const CrystalPresets::Preset* LatticeFields::material() const
{
    if (const CrystalPresets::Preset* preset = presetInForce())
        return preset;
    const QList<CrystalPresets::Preset>& presets = CrystalPresets::all();
    return selected >= 0 && selected < presets.size() ? &presets[selected] : nullptr;
}

double LatticeFields::latticeConstant() const
{
    const CrystalPresets::Preset* preset = presetInForce();
    // The field shows six digits only: a preset of 5.4310205 appears as 5.43102, and calculations
    // go on with the full value.
    return preset ? preset->latticeConstant : latticeC.toDouble();
}

const CrystalPresets::Preset* LatticeFields::presetInForce() const
{
    const QString shown = latticeC.trimmed();
    const QList<CrystalPresets::Preset>& presets = CrystalPresets::all();
    // Texts are compared, not numbers: general6() drops trailing zeros, so a typed "5.430" does
    // not match a preset shown as "5.43". The selected preset is tried first, so another with the
    // same six digits cannot take its place.
    if (selected >= 0 && selected < presets.size() && FieldFormat::general6(presets[selected].latticeConstant) == shown)
        return &presets[selected];
    for (const CrystalPresets::Preset& preset : presets) {
        if (FieldFormat::general6(preset.latticeConstant) == shown)
            return &preset;
    }
    return nullptr;
}

Reflections::Reflection LatticeFields::reflection() const
{
    const CrystalPresets::Preset* crystal = material();
    Reflections::Indices hkl;
    if (!crystal || !Reflections::readIndices(h, k, l, hkl))
        return Reflections::Reflection();
    // The spacing is the rounded one from the field, so the physics agrees with what the user
    // reads there.
    return Reflections::Reflection::of(crystal->structure, hkl, latticeConstant(), spacingValue());
}

bool LatticeFields::operator==(const LatticeFields& o) const
{
    return selected == o.selected && latticeC == o.latticeC && h == o.h && k == o.k && l == o.l && spacing == o.spacing
        && polarisation == o.polarisation && mosaic == o.mosaic && thickness == o.thickness
        && block == o.block;
}
