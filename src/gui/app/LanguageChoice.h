#pragma once

#include <QStringList>

class QApplication;
class QTranslator;

// The interface language: Japanese unless the command line asks for English.
namespace LanguageChoice {

// Scans the arguments after the program name: each "-j" chooses Japanese and
// each "-e" English, so the last one wins; anything else is ignored.
bool japanese(const QStringList& arguments);

// Loads the built-in Japanese catalogue into translator and installs it,
// when Japanese is chosen, with the toolkit's own Japanese catalogue (file
// dialogs, message-box buttons) from the toolkit's translations folder.
void install(QApplication& app, QTranslator& translator, bool japanese);

// The layout file named on the command line: the first argument after the
// program name that is no option ("--" ends the options), or none.
QString layoutFile(const QStringList& arguments);

}
