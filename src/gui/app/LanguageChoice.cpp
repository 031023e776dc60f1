/*
 * Finds the language and the layout file in the same argument list, starting at index 1 to pass
 * the program's name, and installs the translators for Japanese.
 */
#include "gui/app/LanguageChoice.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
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

// The caller keeps translator alive while the application uses it; the toolkit's translator is a
// child of the application, which deletes it.
void install(QApplication& app, QTranslator& translator, bool japanese)
{
    if (!japanese)
        return;
    // A catalogue that fails to load leaves the English texts in place.
    (void)translator.load(QStringLiteral(":kirondel_ja_JP"), QCoreApplication::applicationDirPath());
    app.installTranslator(&translator);
    // The toolkit's own texts; without its catalogue they stay English.
    auto* toolkit = new QTranslator(&app);
    if (toolkit->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(toolkit);
    else
        delete toolkit;
}

QString layoutFile(const QStringList& arguments)
{
    bool options = true;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (options && a == QLatin1String("--")) {
            options = false;
            continue;
        }
        // For "-e -- -x.cfg" the result is "-x.cfg"; without the "--" that name would be passed
        // over as an option.
        if (options && a.startsWith(QLatin1Char('-')))
            continue;
        return a;
    }
    return QString();
}

}
