/*
 * Converts between numbers and field texts. Reading goes through the finite check, so number()
 * turns unreadable, infinite and NaN texts alike into 0; writing picks fixed, general or 12-digit
 * notation.
 */
#include "model/optics/FieldFormat.h"

#include <algorithm>
#include <cmath>

namespace FieldFormat {

QString fixed(const char* format, double value)
{
    QString text = QString::asprintf(format, value);
    const qsizetype minus = text.indexOf(QLatin1Char('-'));
    if (minus >= 0) {
        bool allZero = true;
        for (qsizetype i = minus + 1; i < text.size() && allZero; ++i)
            allZero = text[i] == QLatin1Char('0') || text[i] == QLatin1Char('.');
        // The sign becomes a space rather than vanishing, which keeps the column width: "-0.00000"
        // turns into " 0.00000", while "-0.00001" keeps its minus.
        if (allZero)
            text[minus] = QLatin1Char(' ');
    }
    return text;
}

QString general6(double value)
{
    return QString::number(value, 'g', 6);
}

bool readsAsNumber(const QString& text)
{
    bool ok = false;
    (void)text.toDouble(&ok);
    return ok;
}

bool readsAsFiniteNumber(QStringView text)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    // Qt reads "nan" and "inf" successfully, so ok alone is not enough.
    return ok && std::isfinite(v);
}

double number(QStringView text)
{
    return readsAsFiniteNumber(text) ? text.toDouble() : 0.0;
}

QString figure(double value, int decimals, int width)
{
    if (!std::isfinite(value))
        return QStringLiteral("%1").arg(QStringLiteral("–"), width);
    // With |value| from 10^(k-1) to below 10^k the fixed notation shows
    // k + decimals digits: fewer decimals, or none at all past 12 digits.
    const double size = std::fabs(value);
    int k = 1;
    // Ends at 13 for anything from 10^12 up, which selects the general notation below. 12345678.5
    // gives k = 8, so at most 4 decimals remain.
    while (k <= kFigureDigits && size >= std::pow(10.0, k))
        ++k;
    if (k > kFigureDigits)
        return QStringLiteral("%1").arg(value, width, 'g', kFigureDigits);
    return QStringLiteral("%1").arg(value, width, 'f', std::min(decimals, kFigureDigits - k));
}

QString withPoint(const QString& text, const QLocale& locale)
{
    const QString decimal = locale.decimalPoint();
    // A text that already reads with a point is left alone, even where the locale would take that
    // point for a group separator.
    if (readsAsNumber(text) || decimal == QLatin1String(".") || !text.contains(decimal))
        return text;
    QLocale strict = locale;
    strict.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    (void)strict.toDouble(text.trimmed(), &ok);
    if (!ok)
        return text;
    QString pointed = text;
    pointed.replace(decimal, QStringLiteral("."));
    // The replaced text is checked once more, so a caller gets either a readable number or exactly
    // what was typed.
    return readsAsNumber(pointed) ? pointed : text;
}

}
