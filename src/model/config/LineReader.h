#pragma once

#include <QStringView>

// Splits the text of a layout file into lines. A line ends at a line feed,
// at a carriage return followed by a line feed, or at a carriage return
// alone (the line end of files from old Macintosh editors), and the line
// end is not part of the line. Only the first kMaxLength characters of a
// line are kept and the rest of it is skipped: no value of a layout comes
// near that length, and a field keeps no more than 32767 characters of any
// value anyway.
class LineReader {
public:
    static constexpr qsizetype kMaxLength = qsizetype(1) << 20;

    explicit LineReader(QStringView text) : text(text) {}

    // The next line; false when the text has ended. A last line without a
    // line end is still a line, an empty text holds no line.
    bool next(QStringView& line);

private:
    QStringView text;
    qsizetype pos = 0;
};
