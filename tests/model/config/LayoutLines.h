#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtTest/QtTest>

#include "model/config/LayoutReplay.h"
#include "model/config/LayoutState.h"
#include "model/config/LayoutWriter.h"
#include "support/LayoutSupport.h"

// The lines of a layout file as the tests of this folder write them by hand.
// The keys are spelt out here, not taken from the program's key table, so
// that a key changed or moved in that table shows up as a failure.
namespace LayoutLines {

// The lines before the first crystal's: 9 of the lattice panel, 15 of the
// parameters panel and the New Layout line.
constexpr int kFirstCrystalLine = 26;

// Every key in the order of writing; the seven crystal keys once.
inline const QStringList& keys()
{
    static const QStringList k{
        QStringLiteral("# Selected Crystal   : "), QStringLiteral("# Lattice Constant   : "),
        QStringLiteral("# Lattice Index h    : "), QStringLiteral("# Lattice Index k    : "),
        QStringLiteral("# Lattice Index l    : "), QStringLiteral("# Lattice Spacing    : "),
        QStringLiteral("# Polarisation       : "), QStringLiteral("# Mosaic             : "),
        QStringLiteral("# Thickness          : "), QStringLiteral("# Block              : "),
        QStringLiteral("# Selected Type 1    : "), 
        QStringLiteral("# Selected Type 2    : "), QStringLiteral("# Selected Type 3    : "),
        QStringLiteral("# Selected Type 4    : "), QStringLiteral("# Selected Type 5    : "),
        QStringLiteral("# Selected Type 6    : "), QStringLiteral("# Selected Type 7    : "),
        QStringLiteral("# Rotate All         : "),
        QStringLiteral("# Ratate All [deg]   : "), QStringLiteral("# Start Energy       : "),
        QStringLiteral("# Delta Energy       : "), QStringLiteral("# Number of Crystals : "),
        QStringLiteral("# Delta X            : "), QStringLiteral("# Delta Y            : "),
        QStringLiteral("# Length             : "), QStringLiteral("# New Layout         : "),
        QStringLiteral("# Crystal Pos X      : "), QStringLiteral("# Crystal Pos Y      : "),
        QStringLiteral("# Crystal Deg        : "), QStringLiteral("# Crystal Energy     : "),
        QStringLiteral("# Crystal Length     : "), QStringLiteral("# Crystal In Beam C  : "),
        QStringLiteral("# Crystal Beam Width : "), QStringLiteral("# Comment            : "),
    };
    return k;
}

// The seven crystal keys in the order of writing.
inline QStringList crystalKeys()
{
    return keys().mid(kFirstCrystalLine, 7);
}

// The crystal fields in the order of their lines, as LayoutSupport::fields names them.
inline const QStringList& crystalFields()
{
    static const QStringList f{QStringLiteral("X"),      QStringLiteral("Y"),       QStringLiteral("Deg"),
                               QStringLiteral("Energy"), QStringLiteral("Length"),  QStringLiteral("InBeamC"),
                               QStringLiteral("BeamW")};
    return f;
}

// Widths of the fixed number formats of the seven crystal fields.
constexpr int kCrystalWidths[] = {11, 11, 11, 10, 10, 11, 11};

inline QString line(const char* key, const QString& value)
{
    return QString::fromLatin1(key) + value + QLatin1Char('\n');
}

inline QString crystalLine(const char* key, int index, const QString& value)
{
    return QString::fromLatin1(key) + QString::number(index) + QStringLiteral(" : ") + value + QLatin1Char('\n');
}

// The text one field of a layout shows, by the name LayoutSupport::fields
// gives it ("StartE", "Comment", "2 InBeamC").
inline QString field(const LayoutState& state, const QString& name)
{
    const QString prefix = name + QLatin1Char('=');
    for (const QString& entry : LayoutSupport::fields(state)) {
        if (entry.startsWith(prefix))
            return entry.mid(prefix.size());
    }
    return QStringLiteral("<no field %1>").arg(name);
}

// The fields of a layout with some entries replaced ("2 X=   10.00000").
inline QStringList withFields(QStringList fields, const QStringList& changes)
{
    for (const QString& change : changes) {
        const QString name = change.left(change.indexOf(QLatin1Char('=')) + 1);
        bool found = false;
        for (QString& entry : fields) {
            if (entry.startsWith(name)) {
                entry = change;
                found = true;
            }
        }
        if (!found)
            fields << QStringLiteral("<no field for %1>").arg(change);
    }
    return fields;
}

// A replay with what it counted.
struct Replayed {
    LayoutState state;
    int rebuilds = 0;
    qint64 placed = 0;
    bool endedWithComment = false;
    QString lastLine;
};

inline Replayed replay(const LayoutState& start, QStringView text)
{
    Replayed r;
    r.state = start;
    LayoutReplay replay(r.state);
    replay.applyText(text);
    r.rebuilds = replay.rebuilds();
    r.placed = replay.placed();
    r.endedWithComment = replay.endedWithComment();
    r.lastLine = replay.lastLine();
    return r;
}

// Field by field with readable differences, then bit for bit.
inline void compareStates(const LayoutState& actual, const LayoutState& expected)
{
    QCOMPARE(LayoutSupport::fields(actual), LayoutSupport::fields(expected));
    QVERIFY2(actual == expected, "the texts agree but a number underneath differs");
}

// Two file texts line by line, so that a difference names its line.
inline void compareTexts(const QString& actual, const QString& expected)
{
    const QStringList a = actual.split(QLatin1Char('\n'));
    const QStringList e = expected.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < std::min(a.size(), e.size()); ++i) {
        if (a[i] != e[i])
            QFAIL(qPrintable(QStringLiteral("line %1:\n  \"%2\"\ninstead of\n  \"%3\"").arg(i + 1).arg(a[i], e[i])));
    }
    QCOMPARE(a.size(), e.size());
    QCOMPARE(actual, expected);
}

}
