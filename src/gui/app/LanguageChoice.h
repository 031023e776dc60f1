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
// when Japanese is chosen.
void install(QApplication& app, QTranslator& translator, bool japanese);

}
