#include "model/config/TextExcerpt.h"

namespace TextExcerpt {

namespace {
QString escaped(QChar c)
{
    switch (c.unicode()) {
    case '\n': return QStringLiteral("\\n");
    case '\r': return QStringLiteral("\\r");
    case '\t': return QStringLiteral("\\t");
    case '\\': return QStringLiteral("\\\\");
    default: break;
    }
    // Letters, digits, marks, punctuation, symbols and the plain blank show
    // as they are; anything else (controls, formats, separators, surrogates,
    // unassigned code points) as its code.
    if (c.isPrint() && (c == QLatin1Char(' ') || !c.isSpace()))
        return QString(c);
    const QString code = QString::number(static_cast<uint>(c.unicode()), 16);
    if (c.unicode() < 0x100)
        return QStringLiteral("\\x") + code.rightJustified(2, QLatin1Char('0'));
    return QStringLiteral("\\u") + code.rightJustified(4, QLatin1Char('0'));
}
}

QString of(QStringView text, int maxChars)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QString piece = escaped(text[i]);
        // The ellipsis counts as one of the characters.
        const bool last = i + 1 == text.size();
        if (out.size() + piece.size() > maxChars - (last ? 0 : 1)) {
            out += QChar(0x2026);
            return out;
        }
        out += piece;
    }
    return out;
}

}
