#pragma once

#include <QString>

class Body;

// Writes and reads a whole layout: the lattice panel, the parameters panel,
// a rebuild marker, every crystal's seven lines and the comment.
class LayoutFile {
public:
    // Writes through a temporary file that replaces the old one only when it
    // is complete, so a failed save leaves the old layout whole.
    static bool save(const QString& fname, Body& body, QString& error);

    // Replays the file line by line through the same slots as the user's
    // edits. Lines end at LF, CR LF or a lone CR (see LineReader). Anything
    // but a regular file (a folder, a device, a pipe) cannot be opened.
    static bool load(const QString& fname, Body& body, QString& error);

    // Offers one line to every reader, in the order of a saved file.
    static void applyLine(const QString& line, Body& body);

    // The crystal index of a crystal line ("# Crystal ...: i : text"), or -1.
    static int crystalIndex(const QString& line);
};
