#include "gui/app/Kirondel.h"

#include <QApplication>
#include <QStyleFactory>
#include <QTranslator>

#include "gui/app/Body.h"
#include "gui/app/LanguageChoice.h"

namespace Kirondel {

int run(int& argc, char** argv, const std::function<void(Body&)>& shown)
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication app(argc, argv);
    const bool japanese = LanguageChoice::japanese(QApplication::arguments());
    QTranslator translator;
    LanguageChoice::install(app, translator, japanese);
    int result = 0;
    {
        Body body;
        QObject::connect(&body, SIGNAL(finishing()), &app, SLOT(closeAllWindows()));
        body.show();
        if (shown)
            shown(body);
        result = QApplication::exec();
    }
    return result;
}

}
