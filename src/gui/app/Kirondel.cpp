#include "gui/app/Kirondel.h"

#include <QApplication>
#include <QStyleFactory>
#include <QTranslator>

#include "gui/app/Body.h"
#include "gui/app/LanguageChoice.h"
#include "gui/app/MessageBox.h"
#include "model/config/SettingsFiles.h"

namespace Kirondel {

int run(int& argc, char** argv, const std::function<void(Body&)>& shown)
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication app(argc, argv);
    // Where the settings (recent files, window places) are kept.
    QCoreApplication::setOrganizationName(QStringLiteral("Kirondel"));
    QCoreApplication::setApplicationName(QStringLiteral("kirondel"));
    // Looked at before anything reads them: a settings file that is no
    // regular file is left alone for the whole run.
    const SettingsFiles::Guard settingsGuard;
    const bool japanese = LanguageChoice::japanese(QApplication::arguments());
    QTranslator translator;
    LanguageChoice::install(app, translator, japanese);
    int result = 0;
    {
        Body body;
        QObject::connect(&body, SIGNAL(finishing()), &app, SLOT(closeAllWindows()));
        body.show();
        if (!settingsGuard.message().isEmpty())
            MessageBox::warning(&body, settingsGuard.message());
        // A file named on the command line opens once the window is up.
        const QString file = LanguageChoice::layoutFile(QApplication::arguments());
        if (!file.isEmpty())
            QMetaObject::invokeMethod(&body, "load", Qt::QueuedConnection, Q_ARG(QString, file));
        if (shown)
            shown(body);
        result = QApplication::exec();
    }
    return result;
}

}
