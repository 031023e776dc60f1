/*
 * Sets up the application and its language, then runs the main window until the event loop ends.
 */
#include <QApplication>
#include <QStyleFactory>
#include <QTranslator>

#include "app/Body.h"
#include "app/LanguageChoice.h"

int main(int argc, char* argv[])
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication app(argc, argv);
    const bool japanese = LanguageChoice::japanese(QApplication::arguments());
    QTranslator translator;
    LanguageChoice::install(app, translator, japanese);
    int result = 0;
    {
        // Destroyed at the end of this block, while app, which widgets need, still exists.
        Body body;
        QObject::connect(&body, SIGNAL(finishing()), &app, SLOT(closeAllWindows()));
        body.show();
        result = QApplication::exec();
    }
    return result;
}
