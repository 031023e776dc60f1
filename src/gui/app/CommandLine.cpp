/*
 * Turns the program's arguments into an Answer without printing or exiting, so the caller acts on
 * its texts, exit code and run flag. The check function parses the list and, on failure, also
 * hands over the unrecognised option names. Answer::onlyToolkitOptions then tells whether those
 * names all belong to the toolkit, which takes such options itself.
 */
#include "gui/app/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

namespace CommandLine {

// Takes the name without its leading dashes. The match is exact, including case.
bool isToolkitOption(const QString& name)
{
    // QGuiApplication's and QApplication's own options.
    static const QStringList options{
        QStringLiteral("platform"),   QStringLiteral("platformpluginpath"), QStringLiteral("platformtheme"),
        QStringLiteral("plugin"),     QStringLiteral("qwindowgeometry"),    QStringLiteral("qwindowicon"),
        QStringLiteral("qwindowtitle"), QStringLiteral("reverse"),          QStringLiteral("session"),
        QStringLiteral("style"),      QStringLiteral("stylesheet"),         QStringLiteral("widgetcount"),
        QStringLiteral("display"),    QStringLiteral("geometry"),           QStringLiteral("title"),
        QStringLiteral("name"),       QStringLiteral("visual"),             QStringLiteral("nograb"),
        QStringLiteral("dograb"),     QStringLiteral("sync"),               QStringLiteral("qmljsdebugger"),
    };
    // A value joined with an equals sign is cut off first: "style=fusion" is looked up as "style".
    return options.contains(name.section(QLatin1Char('='), 0, 0));
}

// True for an empty list too, so the result means something only after a parse that reported
// unknown names.
bool Answer::onlyToolkitOptions() const
{
    for (const QString& name : unknown) {
        if (!isToolkitOption(name))
            return false;
    }
    return true;
}

Answer check(const QStringList& arguments)
{
    QCommandLineParser parser;
    // "-platform" is one option (the toolkit's), not seven letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QStringLiteral("Designs the analyser crystals of an energy-dispersive X-ray "
                                                    "spectrometer."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addOption(QCommandLineOption(QStringLiteral("e"), QStringLiteral("English texts.")));
    parser.addOption(QCommandLineOption(QStringLiteral("j"), QStringLiteral("Japanese texts (the default).")));
    parser.addPositionalArgument(QStringLiteral("layout"), QStringLiteral("A layout file (.cfg) to open."),
                                 QStringLiteral("[layout]"));
    const QString program = arguments.isEmpty() ? QStringLiteral("kirondel") : QFileInfo(arguments[0]).fileName();
    Answer answer;
    // Unlike process(), parse() returns on an error instead of ending the program. With
    // long-option mode set, "-ej" fails here as one unknown option "ej", not as -e and -j.
    if (!parser.parse(arguments)) {
        answer.run = false;
        answer.exitCode = 2;
        // Both texts go in through one arg() call, so a percent sign in the program name is not
        // taken for a placeholder.
        answer.error = QStringLiteral("%1: %2 Try '%1 --help'.\n").arg(program, parser.errorText());
        answer.unknown = parser.unknownOptionNames();
        return answer;
    }
    // Help is tested first, so it wins when the version is asked for as well.
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        answer.run = false;
        answer.out = parser.helpText();
    } else if (parser.isSet(version)) {
        answer.run = false;
        answer.out = QStringLiteral("%1 %2\n").arg(program, QCoreApplication::applicationVersion());
    }
    return answer;
}

}
