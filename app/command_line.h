// SPDX-License-Identifier: MIT
#pragma once

#include "app/column.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <string>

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
    // --from: convert values instead of opening the window. Its language is
    // still to be chosen when --lang is not given.
    std::optional<ColumnRequest> column;
    bool columnLanguageGiven = false;
};

// `arguments` as main() received them, the program's name first, each decoded
// by argumentText().
CommandLine readCommandLine(const QStringList& arguments);

// One argument's bytes as a QString that gives the same bytes back through
// argumentBytes(), also where they are not UTF-8: each byte outside a UTF-8
// sequence becomes the lone surrogate U+DC80 + byte, which no text holds.
QString argumentText(std::string_view bytes);
std::string argumentBytes(const QString& text);

// The sentence to print when the window cannot be shown because no display
// server is named: the platform (-platform, else QT_QPA_PLATFORM, else Qt's
// default) needs X11 or Wayland, and neither -display, DISPLAY nor
// WAYLAND_DISPLAY names one. "" when the window can be tried.
QString missingDisplayMessage(const CommandLine& line);

} // namespace gradix
