#pragma once

#include <QString>

#include "model/arrangement/ArrangementParams.h"

// The parameters panel as texts and checks, the way its fields hold them:
// the numbers are read from the texts only when a layout is built.
struct ParamFields {
    int type = 3; // the checked type button, 1 to 7
    bool rotateAll = false;
    QString rotateAllDeg = QStringLiteral("0");
    QString startE = QStringLiteral("8000");
    QString dE = QStringLiteral("-15");
    QString num = QStringLiteral("10");
    QString dX = QStringLiteral("4");
    QString dY = QStringLiteral("1");
    QString length = QStringLiteral("4");

    // The numbers a layout is built from, read as the panel reads them:
    // unreadable text is 0, the count a base-10 integer that fits in 32 bits.
    ArrangementParams params(double d) const;
    // The numbers a rebuild uses: the count capped at the largest layout,
    // and the count field then showing the number actually built.
    ArrangementParams built(double d);

    // The count as its text gives it (0 when it is not a base-10 integer).
    static int count(const QString& text);
    // Whether the count's text reads as one (else it counts as 0).
    static bool readsAsCount(const QString& text);
    // Whether the text is a whole number written with group separators, as
    // "1,000", "1.000", "1 000" or "1,00,000" are in some locale: a count so
    // typed is refused, since what it means depends on where it was typed.
    static bool hasGroupSeparators(const QString& text);
    // The digits of such a text, with its sign.
    static QString withoutGroupSeparators(const QString& text);

    bool operator==(const ParamFields& o) const;
    bool operator!=(const ParamFields& o) const { return !(*this == o); }
};
