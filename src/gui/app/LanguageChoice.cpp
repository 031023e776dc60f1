#include "gui/app/LanguageChoice.h"

#include <QApplication>
#include <QTranslator>

namespace LanguageChoice {

bool japanese(const QStringList& arguments)
{
    int flag = 1;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("-j"))
            flag = 1;
        else if (arguments[i] == QLatin1String("-e"))
            flag = 0;
    }
    return flag == 1;
}

void install(QApplication& app, QTranslator& translator, bool japanese)
{
    if (!japanese)
        return;
    // A catalogue that fails to load leaves the English texts in place.
    (void)translator.load(QStringLiteral(":kirondel_ja_JP"), QCoreApplication::applicationDirPath());
    app.installTranslator(&translator);
}

}
