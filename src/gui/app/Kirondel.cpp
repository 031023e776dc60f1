#include "gui/app/Kirondel.h"

#include <QApplication>
#include <cstdio>
#include <QStyleFactory>
#include <QTranslator>

#include "gui/app/Body.h"
#include "gui/app/CommandLine.h"
#include "gui/app/LanguageChoice.h"
#include "gui/app/MessageBox.h"
#include "model/config/SettingsFiles.h"

namespace Kirondel {

namespace {
void identify()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Kirondel"));
    QCoreApplication::setApplicationName(QStringLiteral("kirondel"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KIRONDEL_VERSION));
}

// Prints what the command line's answer has for the terminal.
void print(const CommandLine::Answer& answer)
{
    if (!answer.out.isEmpty())
        std::fputs(answer.out.toLocal8Bit().constData(), stdout);
    if (!answer.error.isEmpty())
        std::fputs(answer.error.toLocal8Bit().constData(), stderr);
    std::fflush(stdout);
}
}

int run(int& argc, char** argv, const std::function<void(Body&)>& shown)
{
    {
        // --help and --version are answered without a display. Toolkit
        // options (-platform, -style) are known only once the application
        // has taken them: an unknown option is judged after that.
        const QCoreApplication console(argc, argv);
        identify();
        const CommandLine::Answer answer = CommandLine::check(QCoreApplication::arguments());
        // An option that neither the program nor the toolkit knows ends the
        // run at once, also where no display could be opened.
        if (!answer.run && (answer.error.isEmpty() || !answer.onlyToolkitOptions())) {
            print(answer);
            return answer.exitCode;
        }
    }
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication app(argc, argv);
    // Where the settings (recent files, window places) are kept.
    identify();
    if (const CommandLine::Answer answer = CommandLine::check(QApplication::arguments()); !answer.run) {
        print(answer);
        return answer.exitCode;
    }
    // Looked at before anything reads them: a settings file that is no
    // regular file is left alone for the whole run.
    const SettingsFiles::Guard settingsGuard;
    const bool japanese = LanguageChoice::japanese(QApplication::arguments());
    QTranslator translator;
    LanguageChoice::install(app, translator, japanese);
    int result = 0;
    {
        Body body;
        QObject::connect(&body, &Body::finishing, &app, &QApplication::closeAllWindows);
        body.show();
        if (!settingsGuard.message().isEmpty())
            MessageBox::warning(&body, settingsGuard.message());
        // A file named on the command line opens once the window is up.
        const QString file = LanguageChoice::layoutFile(QApplication::arguments());
        if (!file.isEmpty())
            QMetaObject::invokeMethod(&body, [&body, file] { body.load(file); }, Qt::QueuedConnection);
        if (shown)
            shown(body);
        result = QApplication::exec();
    }
    return result;
}

}
