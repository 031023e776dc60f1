#include "gui/app/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

namespace CommandLine {

Answer check(const QStringList& arguments)
{
    QCommandLineParser parser;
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
    if (!parser.parse(arguments)) {
        answer.run = false;
        answer.exitCode = 2;
        answer.error = QStringLiteral("%1: %2 Try '%1 --help'.\n").arg(program, parser.errorText());
        return answer;
    }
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
