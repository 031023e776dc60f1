/*
 * Recognises the lines of a layout file by their fixed-width keys and supplies the key texts.
 * parse looks up a line's start in a table built once from kNames and, for crystal keys, splits
 * the crystal's index off the value. Much rests on the order of the Key enumeration: it indexes
 * kNames, the seven type keys stand side by side, and the crystal keys follow the order of
 * CrystalRow's fields.
 */
#include "model/config/LayoutKeys.h"

#include <QHash>
#include <array>

namespace LayoutKeys {

namespace {

// In the order of the Key enumeration. The misspelt "Ratate" is the key of
// every layout file written so far.
const char* const kNames[kKeyCount] = {
    "Selected Crystal",
    "Lattice Constant",
    "Lattice Index h",
    "Lattice Index k",
    "Lattice Index l",
    "Lattice Spacing",
    "Polarisation",
    "Mosaic",
    "Thickness",
    "Block",
    "Selected Type 1",
    "Selected Type 2",
    "Selected Type 3",
    "Selected Type 4",
    "Selected Type 5",
    "Selected Type 6",
    "Selected Type 7",
    "Rotate All",
    "Ratate All [deg]",
    "Start Energy",
    "Delta Energy",
    "Number of Crystals",
    "Delta X",
    "Delta Y",
    "Length",
    "New Layout",
    "Crystal Pos X",
    "Crystal Pos Y",
    "Crystal Deg",
    "Crystal Energy",
    "Crystal Length",
    "Crystal In Beam C",
    "Crystal Beam Width",
    "Comment",
};

struct Table {
    std::array<QString, kKeyCount> keys;
    // By the hash of the key's text, so that a line is looked up without
    // copying its start into a string of its own.
    QHash<size_t, Key> byHash;

    Table()
    {
        for (int i = 0; i < kKeyCount; ++i) {
            // Two characters, the name padded to 19 and two more make 23: "Start Energy" gets
            // seven blanks. leftJustified does not cut, so a name longer than 19 would make a key
            // that parse cannot match.
            keys[static_cast<size_t>(i)] = QStringLiteral("# ")
                + QString::fromLatin1(kNames[i]).leftJustified(19, QLatin1Char(' ')) + QStringLiteral(": ");
            byHash.insert(qHash(QStringView(keys[static_cast<size_t>(i)])), static_cast<Key>(i));
        }
    }
};

const Table& table()
{
    // Built on first use and kept until the program ends, so the references that text returns stay
    // valid.
    static const Table t;
    return t;
}

// The index of "i : text": only the index's own decimal text, no sign,
// blanks or leading zeros, matches crystal i.
int crystalIndex(QStringView value, QStringView& text)
{
    const qsizetype sep = value.indexOf(QLatin1String(" : "));
    // An index needs at least one digit, and ten are the most that a 32-bit int can have.
    if (sep <= 0 || sep > 10)
        return -1;
    const QStringView digits = value.left(sep);
    // A lone 0 is crystal 0, while 007 is refused.
    if (digits.size() > 1 && digits.front() == QLatin1Char('0'))
        return -1;
    int index = 0;
    for (QChar c : digits) {
        // Compared with the ASCII digits because QChar::isDigit would also take those of other
        // scripts.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        const int digit = c.unicode() - '0';
        // Checked before multiplying, since signed overflow is undefined: after 214748364 a 7
        // still fits, giving 2147483647, but an 8 is refused.
        if (index > (2147483647 - digit) / 10)
            return -1;
        index = index * 10 + digit;
    }
    // Skips the three characters of the separator. text is set only on success.
    text = value.mid(sep + 3);
    return index;
}

}

QString name(Key key)
{
    return QString::fromLatin1(kNames[static_cast<int>(key)]);
}

const QString& text(Key key)
{
    return table().keys[static_cast<size_t>(key)];
}

Key typeKey(int t)
{
    // t must be 1 to 7, which is not checked here; other numbers give a neighbouring key or none
    // at all.
    return static_cast<Key>(static_cast<int>(Key::SelectedType1) + t - 1);
}

int typeOf(Key key)
{
    const int k = static_cast<int>(key);
    const int first = static_cast<int>(Key::SelectedType1);
    // 0 stands for a key that is no type key, so the result also serves as a test.
    return k >= first && k < first + 7 ? k - first + 1 : 0;
}

bool isCrystalKey(Key key)
{
    return key >= Key::CrystalPosX && key <= Key::CrystalBeamWidth;
}

Key crystalKey(CrystalRow::Field field)
{
    // Guards the number of crystal keys only; their order must be kept equal to that of the fields
    // by hand.
    static_assert(static_cast<int>(Key::CrystalBeamWidth) - static_cast<int>(Key::CrystalPosX) + 1
                  == CrystalRow::FieldCount);
    return static_cast<Key>(static_cast<int>(Key::CrystalPosX) + field);
}

CrystalRow::Field fieldOf(Key crystalKey)
{
    // Meaningful only for keys that pass isCrystalKey.
    return static_cast<CrystalRow::Field>(static_cast<int>(crystalKey) - static_cast<int>(Key::CrystalPosX));
}

Line parse(QStringView line)
{
    Line out;
    // Every key is 23 characters long and starts with "# ".
    if (line.size() < kKeyLength || line[0] != QLatin1Char('#') || line[1] != QLatin1Char(' '))
        return out;
    const Table& t = table();
    const QStringView start = line.left(kKeyLength);
    const auto it = t.byHash.constFind(qHash(start));
    // Equal hashes do not prove equal texts, so the key itself is compared as well.
    if (it == t.byHash.constEnd() || start != t.keys[static_cast<size_t>(it.value())])
        return out;
    out.matched = true;
    out.key = it.value();
    // A view into the caller's line, not a copy, so it must not outlive that text.
    out.value = line.mid(kKeyLength);
    if (isCrystalKey(out.key)) {
        QStringView text;
        // "3 : 1.5" gives crystal 3 and the value 1.5. With a malformed index the line still
        // counts as matched, but crystal is -1 and the value empty.
        out.crystal = crystalIndex(out.value, text);
        out.value = out.crystal >= 0 ? text : QStringView();
    }
    return out;
}

QString oneLine(const QString& value)
{
    if (!value.contains(QLatin1Char('\n')) && !value.contains(QLatin1Char('\r')))
        return value;
    QString line = value;
    // A break left in a value would make its remainder a line of its own, which parse could take
    // for a key. Each character is replaced singly, so CR LF becomes two blanks.
    line.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    return line;
}

}
