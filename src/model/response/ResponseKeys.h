#pragma once

#include <QString>
#include <QStringView>

#include "model/response/SourceSettings.h"

// The layout-file keys of the source and the detector, in the form of the
// other keys ("# ", the name filled with blanks to 19 characters, ": "),
// with the text each value is written as and read from.
namespace ResponseKeys {

enum class Key {
    Kind,
    Distance,
    Height,
    Size,
    Divergence,
    Flux,
    Spectrum,
    Width,
    FollowFocus,
    DetectorX,
    DetectorY,
    DetectorAngle,
    DetectorLength,
    Pixel,
};
constexpr int kKeyCount = static_cast<int>(Key::Pixel) + 1;

// The name as it stands in the file ("Source Kind").
QString name(Key key);
// The whole 23-character key.
QString text(Key key);
// The key whose 23-character text starts the line, if any.
bool keyOf(QStringView line, Key& key);

// The value as written: numbers with full precision, the kind as 0
// (parallel) or 1 (point), the check box as 0 or 1, the spectrum's path.
QString value(Key key, const SourceSettings& source, const DetectorSettings& detector);
// A value read back; false (and nothing changed) for a text that is not
// one. The spectrum's path is set, not read: the caller reads the file.
bool apply(Key key, QStringView value, SourceSettings& source, DetectorSettings& detector);

}
