// SPDX-License-Identifier: MIT
#include "app/command_line.h"

#include "gradix_version.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QtGlobal>
#include <array>

namespace gradix {

namespace {

const QString programName = QStringLiteral("gradix");

// Qt's own arguments, which QApplication reads and removes afterwards: they are
// accepted here so that, for example, "-platform offscreen" or the "-session"
// that a session manager adds on restart still start the program.
constexpr std::array qtOptionsWithValue{"platform",        "platformpluginpath",
                                        "platformtheme",   "plugin",
                                        "display",         "name",
                                        "style",           "stylesheet",
                                        "session",         "geometry",
                                        "qwindowgeometry", "title",
                                        "qwindowtitle",    "icon",
                                        "qwindowicon",     "visual"};
constexpr std::array qtFlags{"reverse", "nograb", "dograb", "sync", "widgetcount"};

void addHidden(QCommandLineParser& parser, const char* name, bool takesValue) {
    QCommandLineOption option(QString::fromLatin1(name));
    if (takesValue) {
        option.setValueName(QStringLiteral("value"));
    }
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(option);
}

CommandLine exitWith(int code, const QString& output, const QString& error) {
    CommandLine line;
    line.openWindow = false;
    line.exitCode = code;
    line.output = output;
    line.error = error;
    return line;
}

CommandLine usageError(const QString& problem) {
    return exitWith(2, {},
                    programName + QStringLiteral(": ") + problem + QStringLiteral("\nTry '") +
                        programName + QStringLiteral(" --help' for more information.\n"));
}

// A platform plugin that draws through an X or Wayland display server.
bool needsDisplayServer(const QString& platform) {
    return platform == QStringLiteral("xcb") || platform.startsWith(QStringLiteral("wayland"));
}

} // namespace

CommandLine readCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    // Qt's options are single-dash words ("-platform"); -h and -v stay letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("Converts a temperature between Celsius, Fahrenheit, Réaumur and Kelvin "
                       "in a window and keeps a report of the calculations."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and exit."));
    parser.addOption(help);
    parser.addOption(version);
    for (const char* name : qtOptionsWithValue) {
        addHidden(parser, name, true);
    }
    for (const char* name : qtFlags) {
        addHidden(parser, name, false);
    }

    if (!parser.parse(arguments)) {
        return usageError(parser.errorText());
    }
    if (parser.isSet(help)) {
        // Without a QCoreApplication the parser cannot know the program's name.
        QString text = parser.helpText();
        text.replace(QStringLiteral("<executable_name>"), programName);
        text += QStringLiteral("\nQt's own options (-platform, -display, -style and others) are "
                               "passed on to Qt. See gradix(1).\n");
        return exitWith(0, text, {});
    }
    if (parser.isSet(version)) {
        return exitWith(0, QStringLiteral("Gradix " GRADIX_VERSION "\n"), {});
    }
    if (!parser.positionalArguments().isEmpty()) {
        return usageError(QStringLiteral("Unexpected argument '") +
                          parser.positionalArguments().constFirst() + QStringLiteral("'."));
    }
    CommandLine line;
    line.platform = parser.value(QStringLiteral("platform"));
    line.display = parser.value(QStringLiteral("display"));
    return line;
}

QString missingDisplayMessage(const CommandLine& line) {
    QString platforms = line.platform;
    if (platforms.isEmpty()) {
        platforms = qEnvironmentVariable("QT_QPA_PLATFORM");
    }
    // Qt tries each of a list such as "wayland;xcb" in turn; one that needs no
    // display server (offscreen, vnc, eglfs...) always has a chance.
    const QStringList candidates = platforms.isEmpty()
                                       ? QStringList{QStringLiteral("xcb")}
                                       : platforms.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& candidate : candidates) {
        // "name:arguments" passes arguments to the plugin.
        if (!needsDisplayServer(candidate.section(QLatin1Char(':'), 0, 0))) {
            return {};
        }
    }
    if (!line.display.isEmpty() || !qEnvironmentVariableIsEmpty("DISPLAY") ||
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        return {};
    }
    return programName +
           QStringLiteral(": a graphical session is needed, but neither DISPLAY nor "
                          "WAYLAND_DISPLAY is set; start Gradix from a desktop, or under a "
                          "virtual X server with xvfb-run.\n");
}

} // namespace gradix
