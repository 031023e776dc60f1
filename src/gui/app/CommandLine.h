#pragma once

#include <QString>
#include <QStringList>

// What the command line asks before the program starts: --help and
// --version are answered on the terminal and end the run; an option the
// program does not know ends it with a one-line error and exit code 2.
// Otherwise the program runs with the language (-e English, -j Japanese,
// the last one winning) and the optional layout file that LanguageChoice
// reads from the same arguments.
namespace CommandLine {

struct Answer {
    bool run = true;  // start the program
    int exitCode = 0; // when not run
    QString out;      // for standard output
    QString error;    // one line for standard error
    // The options the program does not know, and whether every one of them
    // is an option of the toolkit's own (-platform, -style, ...), which the
    // application object takes before the program sees its arguments.
    QStringList unknown;
    bool onlyToolkitOptions() const;
};

// arguments begin with the program's name.
Answer check(const QStringList& arguments);

// Whether an option name (without its dashes) is one that the toolkit's
// application object takes.
bool isToolkitOption(const QString& name);

}
