#include "model/optics/FieldFormat.h"

namespace FieldFormat {

QString fixed(const char* format, double value)
{
    QString text = QString::asprintf(format, value);
    const qsizetype minus = text.indexOf(QLatin1Char('-'));
    if (minus >= 0) {
        bool allZero = true;
        for (qsizetype i = minus + 1; i < text.size() && allZero; ++i)
            allZero = text[i] == QLatin1Char('0') || text[i] == QLatin1Char('.');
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

QString withPoint(const QString& text, const QLocale& locale)
{
    const QString decimal = locale.decimalPoint();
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
    return readsAsNumber(pointed) ? pointed : text;
}

}
