#include "model/config/LayoutReplay.h"

#include <QStringDecoder>
#include <vector>

#include "model/arrangement/Arrangement.h"
#include "model/config/LayoutKeys.h"
#include "model/config/LayoutState.h"
#include "model/config/LineReader.h"
#include "model/optics/CrystalEdit.h"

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
            applyCrystal(parsed.crystal, LayoutKeys::fieldOf(parsed.key), value);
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

void LayoutReplay::applyCrystal(int index, CrystalRow::Field field, QStringView value)
{
    placePending();
    if (index < state.crystals.size())
        CrystalEdit::apply(state.crystals[index], field, fieldText(value), state.d, CrystalEdit::Source::Loaded);
}
