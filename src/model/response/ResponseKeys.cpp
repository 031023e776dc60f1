/*
 * Turns the source and detector settings into layout-file text and back, one key at a time.
 * Writing and reading both find a plain number through the same key-to-field switch, so the two
 * directions can't disagree on a field. The kind, the focus flag and the spectrum path have no
 * double behind them and are dealt with before that lookup.
 */
#include "model/response/ResponseKeys.h"

#include <cmath>

namespace ResponseKeys {

namespace {

// Indexed by the enum's value, so the order here must match Key exactly.
const char* const kNames[kKeyCount] = {
    "Source Kind",     "Source Distance", "Source Height",  "Source Size",     "Source Divergence",
    "Source Flux",     "Source Spectrum", "Crystal Width",  "Detector Follows", "Detector X",
    "Detector Y",      "Detector Angle",  "Detector Length", "Detector Pixel",
};

// Null for the three keys that aren't plain numbers; callers dereference the result unchecked, so
// they must handle those keys first.
double* numberOf(Key key, SourceSettings& s, DetectorSettings& d)
{
    switch (key) {
    case Key::Distance: return &s.distanceMm;
    case Key::Height: return &s.heightMm;
    case Key::Size: return &s.sizeUm;
    case Key::Divergence: return &s.divergenceUrad;
    case Key::Flux: return &s.flux;
    case Key::Width: return &s.widthMm;
    case Key::DetectorX: return &d.x;
    case Key::DetectorY: return &d.y;
    case Key::DetectorAngle: return &d.angleDeg;
    case Key::DetectorLength: return &d.lengthMm;
    case Key::Pixel: return &d.pixelUm;
    default: return nullptr;
    }
}

}

QString name(Key key)
{
    return QString::fromLatin1(kNames[static_cast<int>(key)]);
}

QString text(Key key)
{
    // "Source Kind" has 11 characters and gets 8 blanks: 2 + 19 + 2 = 23.
    return QStringLiteral("# ") + name(key).leftJustified(19, QLatin1Char(' ')) + QStringLiteral(": ");
}

bool keyOf(QStringView line, Key& key)
{
    for (int k = 0; k < kKeyCount; ++k) {
        if (line.startsWith(text(static_cast<Key>(k)))) {
            key = static_cast<Key>(k);
            return true;
        }
    }
    return false;
}

QString value(Key key, const SourceSettings& source, const DetectorSettings& detector)
{
    switch (key) {
    case Key::Kind: return source.kind == SourceSettings::Kind::Point ? QStringLiteral("1") : QStringLiteral("0");
    case Key::FollowFocus: return detector.followFocus ? QStringLiteral("1") : QStringLiteral("0");
    case Key::Spectrum: return source.spectrumPath;
    default: break;
    }
    // Copies, because numberOf hands out pointers to non-const fields.
    SourceSettings s = source;
    DetectorSettings d = detector;
    // 17 significant digits bring a double back exactly.
    return QString::number(*numberOf(key, s, d), 'g', 17);
}

bool apply(Key key, QStringView value, SourceSettings& source, DetectorSettings& detector)
{
    if (key == Key::Spectrum) {
        source.spectrumPath = value.trimmed().toString();
        return true;
    }
    bool ok = false;
    const double v = value.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    if (key == Key::Kind || key == Key::FollowFocus) {
        if (v != 0 && v != 1)
            return false;
        if (key == Key::Kind)
            source.kind = v == 1 ? SourceSettings::Kind::Point : SourceSettings::Kind::Parallel;
        else
            detector.followFocus = v == 1;
        return true;
    }
    *numberOf(key, source, detector) = v;
    return true;
}

}
