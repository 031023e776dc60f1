#pragma once

#include <QString>
#include <QStringView>

// A piece of a file's text as a message may quote it: at most a given
// number of characters, every control or other unprintable character
// written as an escape (\n, \t, \x07, \u200B), and "…" where it was cut.
namespace TextExcerpt {

constexpr int kMaxChars = 80;

QString of(QStringView text, int maxChars = kMaxChars);

}
