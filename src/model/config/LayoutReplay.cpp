#include "model/config/LayoutReplay.h"

#include <QCoreApplication>
#include <QStringDecoder>
#include <vector>

#include "model/arrangement/Arrangement.h"
#include "model/config/LayoutKeys.h"
#include "model/config/LayoutState.h"
#include "model/config/LineReader.h"
#include "model/config/TextExcerpt.h"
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

LayoutReplay::LayoutReplay(LayoutState& state) : state(state)
{ }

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

QString* LayoutReplay::textField(Key key)
{
    // The lines that only set the text of a field.
    LatticeFields& lattice = state.lattice;
    ParamFields& params = state.params;
    switch (key) {
    case Key::LatticeConstant: return &lattice.latticeC;
    case Key::LatticeIndexH: return &lattice.h;
    case Key::LatticeIndexK: return &lattice.k;
    case Key::LatticeIndexL: return &lattice.l;
    case Key::Mosaic: return &lattice.mosaic;
    case Key::Thickness: return &lattice.thickness;
    case Key::Block: return &lattice.block;
    case Key::RotateAllDeg: return &params.rotateAllDeg;
    case Key::StartEnergy: return &params.startE;
    case Key::DeltaEnergy: return &params.dE;
    case Key::NumberOfCrystals: return &params.num;
    case Key::DeltaX: return &params.dX;
    case Key::DeltaY: return &params.dY;
    case Key::Length: return &params.length;
    default: return nullptr;
    }
}

void LayoutReplay::apply(QStringView line)
{
    const LayoutKeys::Line parsed = LayoutKeys::parse(line);
    lastWasComment = parsed.matched && parsed.key == Key::Comment;
    if (!parsed.matched)
        return;
    ++matchedCount;
    const QStringView value = parsed.value;
    if (parsed.key == Key::Comment) {
        state.comment = value.left(LayoutState::kCommentMaxLength).toString();
        return;
    }
    if (parsed.key == Key::Mosaic)
        curveLines |= kMosaicLine;
    if (parsed.key == Key::Thickness)
        curveLines |= kThicknessLine;
    if (parsed.key == Key::Block)
        curveLines |= kBlockLine;
    if (QString* text = textField(parsed.key)) {
        *text = fieldText(value);
        return;
    }
    if (LayoutKeys::typeOf(parsed.key) > 0) {
        selectType(LayoutKeys::typeOf(parsed.key), value);
        return;
    }
    if (LayoutKeys::isCrystalKey(parsed.key)) {
        if (parsed.crystal >= 0)
            applyCrystal(parsed.crystal, LayoutKeys::fieldOf(parsed.key), value);
        return;
    }
    switch (parsed.key) {
    case Key::SelectedCrystal: selectPreset(value); break;
    case Key::Polarisation: {
        // An entry beyond the list, or no number, is the first: sigma, and
        // the load says so.
        bool ok = false;
        const int entry = value.toInt(&ok, 10);
        const bool inList = ok && entry >= 0 && entry < LatticeFields::kPolarisations;
        state.lattice.polarisation = inList ? entry : 0;
        if (!inList)
            polarisationAsked = fieldText(value);
        else
            polarisationAsked.reset();
        curveLines |= kPolarisationLine;
        break;
    }
    case Key::LatticeSpacing:
        state.lattice.spacing = fieldText(value);
        // Every later energy converts with the loaded spacing.
        state.d = state.lattice.spacingValue();
        break;
    case Key::RotateAll: {
        const bool on = isOne(value);
        if (on != state.params.rotateAll) {
            state.params.rotateAll = on;
            rebuild();
        }
        break;
    }
    case Key::NewLayout:
        state.d = state.lattice.spacingValue();
        rebuild();
        break;
    default: break;
    }
}

void LayoutReplay::selectPreset(QStringView value)
{
    // An index that names no preset would leave no crystal selected and a
    // lattice constant of 0; such a line is ignored. Selecting the preset
    // already selected changes nothing.
    LatticeFields& lattice = state.lattice;
    const int index = value.toInt(nullptr, 10);
    if (index >= 0 && index < CrystalPresets::all().size() && index != lattice.selected) {
        lattice.select(index);
        state.d = lattice.spacingValue();
        rebuild();
    }
}

void LayoutReplay::selectType(int type, QStringView value)
{
    // Checking another button switches the checked one off, and each of the
    // two toggles rebuilds; the checked button of the exclusive group cannot
    // be switched off, so a layout never has no type.
    if (isOne(value) && state.params.type != type) {
        state.params.type = type;
        rebuild();
        rebuild();
    }
}

void LayoutReplay::rebuild()
{
    // A count out of range, or none, builds what it can, and the load says
    // so; as after typing it, the field then shows the number built, and a
    // text that reads as no count stays, marked as read as 0.
    const QString asked = state.params.num;
    pending = state.params.built(state.d);
    const int n = ParamFields::count(asked);
    const bool reads = ParamFields::readsAsCount(asked);
    if (!reads || n < 1 || n > Arrangement::kMaxCrystals) {
        const int built = Arrangement::crystalCount(pending->type, pending->count);
        countAsked = {asked, built};
        if (reads)
            state.params.num = QString::number(built);
    } else {
        countAsked.reset();
    }
    ++rebuildCount;
}

QStringList LayoutReplay::notes() const
{
    QStringList out;
    if (countAsked)
        out << QCoreApplication::translate("LayoutReplay",
                                           "Number of Crystals “%1” is no count from 1 to %2: %n crystal(s) built.",
                                           nullptr, countAsked->second)
                   .arg(TextExcerpt::of(countAsked->first))
                   .arg(Arrangement::kMaxCrystals);
    if (polarisationAsked)
        out << QCoreApplication::translate("LayoutReplay",
                                           "Polarisation “%1” is none of the list (0: σ, 1: π, 2: unpolarised): σ "
                                           "was used.")
                   .arg(TextExcerpt::of(*polarisationAsked));
    return out;
}

void LayoutReplay::finish()
{
    placePending();
    // A file written before the curve settings existed has none of their
    // lines: its crystal is taken as the preset comes, for sigma.
    if (!(curveLines & kPolarisationLine))
        state.lattice.polarisation = 0;
    LatticeFields defaults = state.lattice;
    defaults.takeCurveDefaults();
    if (!(curveLines & kMosaicLine))
        state.lattice.mosaic = defaults.mosaic;
    if (!(curveLines & kThicknessLine))
        state.lattice.thickness = defaults.thickness;
    if (!(curveLines & kBlockLine))
        state.lattice.block = defaults.block;
    curveLines = kAllCurveLines;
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
