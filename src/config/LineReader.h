#pragma once

#include <QString>

class QTextStream;

// Splits the text of a layout file into lines. A line ends at a line feed,
// at a carriage return followed by a line feed, or at a carriage return
// alone (the line end of files from old Macintosh editors), and the line
// end is not part of the line. Only the first kMaxLength characters of a
// line are kept and the rest of it is skipped, so that a file without any
// line end (a disk image chosen by mistake) costs bounded memory: no value
// of a layout comes near that length, and a line edit keeps no more than
// 32767 characters of any value anyway.
class LineReader {
public:
    static constexpr qsizetype kMaxLength = qsizetype(1) << 20;

    explicit LineReader(QTextStream& in);

    // The next line; false when the text has ended. A last line without a
    // line end is still a line, an empty text holds no line.
    bool next(QString& line);

private:
    bool fill();

    QTextStream& in;
    QString buffer;
    qsizetype pos = 0;
    // The previous line ended with a carriage return: a line feed right
    // after it belongs to that line end.
    bool afterCarriageReturn = false;
};
