// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

namespace gradix {

// What the program's arguments ask for. It is decided before QApplication
// exists, because --help and --version must work where no display is.
struct CommandLine {
    bool openWindow = true; // false: print the texts below and exit
    int exitCode = 0;
    QString output; // for standard output
    QString error;  // for standard error
    // Qt's own -platform and -display arguments, which QApplication reads
    // again ("" = not given).
    QString platform;
    QString display;
};

// `arguments` as main() received them, the program's name first.
CommandLine readCommandLine(const QStringList& arguments);

// The sentence to print when the window cannot be shown because no display
// server is named: the platform (-platform, else QT_QPA_PLATFORM, else Qt's
// default) needs X11 or Wayland, and neither -display, DISPLAY nor
// WAYLAND_DISPLAY names one. "" when the window can be tried.
QString missingDisplayMessage(const CommandLine& line);

} // namespace gradix
