/*
 * Cuts decoded chunks into lines, keeping the position and carriage-return state between calls so
 * that a line or its end may span chunks.
 */
#include "config/LineReader.h"

#include <QTextStream>
#include <algorithm>

namespace {
// Characters decoded per read from the stream.
constexpr qint64 kChunk = 64 * 1024;
}

LineReader::LineReader(QTextStream& in) : in(in) {}

bool LineReader::fill()
{
    if (pos < buffer.size())
        return true;
    buffer = in.read(kChunk);
    pos = 0;
    return !buffer.isEmpty();
}

bool LineReader::next(QString& line)
{
    line.clear();
    bool started = false;
    while (fill()) {
        if (afterCarriageReturn) {
            afterCarriageReturn = false;
            if (buffer.at(pos) == QLatin1Char('\n')) {
                ++pos;
                // The line feed may have been the chunk's last character, so fill() must run
                // again.
                continue;
            }
        }
        // Set only past a skipped line feed, so "a\r\n" yields one line, not two.
        started = true;
        const QChar* const data = buffer.constData();
        const qsizetype size = buffer.size();
        qsizetype end = pos;
        while (end < size && data[end] != QLatin1Char('\n') && data[end] != QLatin1Char('\r'))
            ++end;
        // At 0 nothing more is kept, yet the scan runs on to the line end.
        const qsizetype room = kMaxLength - line.size();
        line += QStringView(data + pos, std::min(end - pos, room));
        if (end < size) {
            afterCarriageReturn = data[end] == QLatin1Char('\r');
            pos = end + 1;
            return true;
        }
        pos = end;
    }
    return started;
}
