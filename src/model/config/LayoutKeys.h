#pragma once

#include <QString>
#include <QStringView>

#include "model/optics/CrystalRow.h"

// The keys of a layout file, one table for writing and reading. A key is 23
// characters long: "# ", the name filled with blanks to 19 characters, ": ".
// The value is the rest of the line; crystal lines carry "i : " (the
// crystal's index) in front of the field text.
namespace LayoutKeys {

constexpr int kKeyLength = 23;

enum class Key {
    SelectedCrystal,
    LatticeConstant,
    LatticeIndexH,
    LatticeIndexK,
    LatticeIndexL,
    LatticeSpacing,
    Polarisation,
    Mosaic,
    Thickness,
    Block,
    SelectedType1,
    SelectedType2,
    SelectedType3,
    SelectedType4,
    SelectedType5,
    SelectedType6,
    SelectedType7,
    RotateAll,
    RotateAllDeg,
    StartEnergy,
    DeltaEnergy,
    NumberOfCrystals,
    DeltaX,
    DeltaY,
    Length,
    NewLayout,
    CrystalPosX,
    CrystalPosY,
    CrystalDeg,
    CrystalEnergy,
    CrystalLength,
    CrystalInBeamC,
    CrystalBeamWidth,
    Comment,
};
constexpr int kKeyCount = static_cast<int>(Key::Comment) + 1;

// The name as it stands in the file ("Selected Crystal").
QString name(Key key);
// The whole 23-character key.
const QString& text(Key key);

// The key of type button t (1 to 7).
Key typeKey(int t);
// 1 to 7 for a type key, 0 for any other.
int typeOf(Key key);
bool isCrystalKey(Key key);
// The key of a crystal's field, and the field of a crystal key: the seven
// crystal lines follow the row's fields in order.
Key crystalKey(CrystalRow::Field field);
CrystalRow::Field fieldOf(Key crystalKey);

// One line of a file taken apart.
struct Line {
    bool matched = false; // it starts with a key
    Key key = Key::Comment;
    int crystal = -1; // the index of a crystal line, -1 when it has none
    QStringView value; // the rest after the key (and after "i : ")
};

// Looks the key up by the line's first 23 characters: a line that starts
// with no key costs one hash lookup. A crystal line whose value does not
// start with a decimal index and " : " has crystal -1 and matches no crystal.
Line parse(QStringView line);

// The value as it is written: a line break in it (a pasted text keeps them)
// is written as the blank the field shows, so that it stays on its line.
QString oneLine(const QString& value);

}
