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

}
