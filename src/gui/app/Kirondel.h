#pragma once

#include <functional>

class Body;

// The program: style, application, language, main window, event loop.
namespace Kirondel {

// Answers --help and --version on standard output and an unknown option
// with a line on standard error and the exit code 2, without starting.
// Otherwise sets the Fusion style, builds the application from the command line,
// installs the Japanese catalogue unless "-e" chose English, shows the main
// window (closing it closes every window), loads the layout file that the
// command line names once the event loop runs, and runs the loop, whose
// result it returns. The main window, the translator and the application
// are destroyed in that order before it returns.
// shown, when given, runs once the main window is on screen (before the
// event loop starts).
int run(int& argc, char** argv, const std::function<void(Body&)>& shown = {});

}
