#include "model/config/LineReader.h"

#include <algorithm>

bool LineReader::next(QStringView& line)
{
    const qsizetype size = text.size();
    if (pos >= size)
        return false;
    const QChar* const data = text.data();
    qsizetype end = pos;
    while (end < size && data[end] != QLatin1Char('\n') && data[end] != QLatin1Char('\r'))
        ++end;
    line = text.mid(pos, std::min(end - pos, kMaxLength));
    pos = end;
    if (pos < size) {
        // A carriage return and a line feed right after it end one line.
        if (data[pos] == QLatin1Char('\r') && pos + 1 < size && data[pos + 1] == QLatin1Char('\n'))
            ++pos;
        ++pos;
    }
    return true;
}
