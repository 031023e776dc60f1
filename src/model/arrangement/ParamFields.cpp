/*
 * Turns the texts of the parameters panel into the numbers a layout is built from. params leaves
 * the fields untouched, while built also writes a capped count back into its field, so that panel
 * and layout agree. The separator helpers look at the text alone and can tell apart a count such
 * as 1,000, which count reads as 0.
 */
#include "model/arrangement/ParamFields.h"

#include <QRegularExpression>

#include "model/arrangement/Arrangement.h"

int ParamFields::count(const QString& text)
{
    bool ok = false;
    const int n = text.toInt(&ok, 10);
    return ok ? n : 0;
}

bool ParamFields::readsAsCount(const QString& text)
{
    bool ok = false;
    (void)text.toInt(&ok, 10);
    return ok;
}

bool ParamFields::hasGroupSeparators(const QString& text)
{
    // The separators of the world's locales: comma, point, apostrophes and
    // the spaces; groups of three digits, or of two before the last three.
    static const QRegularExpression grouped(
        QStringLiteral("^[+-]?\\d{1,3}([,.'\u2019 \u00a0\u202f]\\d{2,3})*[,.'\u2019 \u00a0\u202f]\\d{3}$"));
    // The last group needs three digits and at least one separator must be there: 1,00,000
    // matches, 1,00 and 1000 do not.
    return grouped.match(text.trimmed()).hasMatch();
}

QString ParamFields::withoutGroupSeparators(const QString& text)
{
    QString digits;
    for (const QChar c : text.trimmed()) {
        if (c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('+'))
            digits.append(c);
    }
    return digits;
}

ArrangementParams ParamFields::params(double d) const
{
    ArrangementParams p;
    p.startEnergy = startE.toDouble();
    p.deltaEnergy = dE.toDouble();
    p.deltaX = dX.toDouble();
    p.deltaY = dY.toDouble();
    p.count = count(num);
    p.type = type;
    p.length = length.toDouble();
    p.rotate = rotateAll;
    // With the rotation off its text is ignored, so parameters that differ only in that unused
    // text compare equal.
    p.rotateDeg = rotateAll ? rotateAllDeg.toDouble() : 0;
    p.d = d;
    return p;
}

ArrangementParams ParamFields::built(double d)
{
    ArrangementParams p = params(d);
    if (p.count > Arrangement::kMaxCrystals) {
        p.count = Arrangement::kMaxCrystals;
        // A count of 2000 becomes 1000 here and in the field; smaller and negative counts pass
        // unchanged.
        num = QString::number(p.count);
    }
    return p;
}

bool ParamFields::operator==(const ParamFields& o) const
{
    return type == o.type && rotateAll == o.rotateAll && rotateAllDeg == o.rotateAllDeg && startE == o.startE
           && dE == o.dE && num == o.num && dX == o.dX && dY == o.dY && length == o.length;
}
