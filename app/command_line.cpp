// SPDX-License-Identifier: MIT
#include "app/command_line.h"

#include "convert/field_text.h"
#include "gradix_version.h"
#include "ui/contact.h"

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

// A value such as "-40", "-.5" or "-0,5" starts with '-' like an option, but no
// option's name starts with a digit, a point or a comma. Such a word is hidden
// from the parser behind a stand-in, U+DBFF and its index: a high surrogate
// followed by a digit, which no decoded argument holds.
constexpr char16_t standInMark = 0xDBFF;

bool looksLikeNegativeValue(const QString& word) {
    if (word.size() < 2 || word[0] != QLatin1Char('-')) {
        return false;
    }
    const char16_t second = word[1].unicode();
    return (second >= u'0' && second <= u'9') || second == u'.' || second == u',';
}

class StandIns {
public:
    // The arguments with every negative value before "--" replaced.
    QStringList hide(const QStringList& arguments) {
        QStringList hidden = arguments;
        for (qsizetype i = 1; i < hidden.size(); ++i) {
            if (hidden[i] == QStringLiteral("--")) {
                break;
            }
            if (looksLikeNegativeValue(hidden[i])) {
                hidden[i] = QChar(standInMark) + QString::number(originals_.size());
                originals_.append(arguments[i]);
            }
        }
        return hidden;
    }

    QString restore(const QString& word) const {
        if (word.size() < 2 || word[0].unicode() != standInMark) {
            return word;
        }
        bool ok = false;
        const qsizetype index = word.mid(1).toLongLong(&ok);
        return ok && index >= 0 && index < originals_.size() ? originals_[index] : word;
    }

private:
    QStringList originals_;
};

// C, F, R, K or the scale's name, in any case.
std::optional<Scale> scaleNamed(const QString& name) {
    struct Name {
        const char* letter;
        const char* word;
        Scale scale;
    };
    static constexpr Name names[] = {{"c", "celsius", Scale::Celsius},
                                     {"f", "fahrenheit", Scale::Fahrenheit},
                                     {"r", "reaumur", Scale::Reaumur},
                                     {"k", "kelvin", Scale::Kelvin}};
    const QString lower = name.toLower();
    for (const Name& n : names) {
        if (lower == QLatin1String(n.letter) || lower == QLatin1String(n.word)) {
            return n.scale;
        }
    }
    return std::nullopt;
}

std::optional<Language> languageNamed(const QString& name) {
    const QString lower = name.toLower();
    if (lower == QStringLiteral("ru")) {
        return Language::Russian;
    }
    if (lower == QStringLiteral("en")) {
        return Language::English;
    }
    return std::nullopt;
}

// A platform plugin that draws through an X or Wayland display server.
bool needsDisplayServer(const QString& platform) {
    return platform == QStringLiteral("xcb") || platform.startsWith(QStringLiteral("wayland"));
}

// The one value of an option that is given at most once.
std::optional<QString> singleValue(const QCommandLineParser& parser, const QString& name,
                                   const StandIns& standIns, QString& problem) {
    const QStringList given = parser.values(name);
    if (given.isEmpty()) {
        return std::nullopt;
    }
    if (given.size() > 1) {
        problem = QStringLiteral("--") + name + QStringLiteral(" is given more than once.");
        return std::nullopt;
    }
    return standIns.restore(given.constFirst());
}

CommandLine columnRequest(const QCommandLineParser& parser, const QStringList& values,
                          const StandIns& standIns) {
    ColumnRequest request;
    QString problem;
    const auto from = singleValue(parser, QStringLiteral("from"), standIns, problem);
    const auto header = singleValue(parser, QStringLiteral("header"), standIns, problem);
    const auto lang = singleValue(parser, QStringLiteral("lang"), standIns, problem);
    if (!problem.isEmpty()) {
        return usageError(problem);
    }
    if (!from) { // not reached: the caller asks only when --from is given
        return usageError(QStringLiteral("--from needs a scale: use C, F, R or K."));
    }
    const auto scale = scaleNamed(*from);
    if (!scale) {
        return usageError(QStringLiteral("Unknown scale '") + *from +
                          QStringLiteral("' for --from: use C, F, R or K."));
    }
    request.from = *scale;
    for (const auto& [value, option] : {std::pair{header, "header"}, std::pair{lang, "lang"}}) {
        if (value && !languageNamed(*value)) {
            return usageError(QStringLiteral("Unknown language '") + *value +
                              QStringLiteral("' for --") + QLatin1String(option) +
                              QStringLiteral(": use ru or en."));
        }
    }
    if (header) {
        request.header = languageNamed(*header);
    }
    if (const auto language = lang ? languageNamed(*lang) : std::nullopt) {
        request.language = *language;
    }
    request.stamp = parser.isSet(QStringLiteral("stamp"));
    request.crlf = parser.isSet(QStringLiteral("crlf"));
    request.fromArguments = !values.isEmpty();
    for (const QString& value : values) {
        request.values.push_back(argumentBytes(value));
    }

    CommandLine line;
    line.openWindow = false;
    line.column = std::move(request);
    line.columnLanguageGiven = lang.has_value();
    return line;
}

} // namespace

QString argumentText(std::string_view bytes) {
    QString text;
    std::size_t i = 0;
    while (i < bytes.size()) {
        std::size_t end = i;
        while (end < bytes.size()) {
            const std::size_t length = utf8SequenceLength(bytes.substr(end));
            if (length == 0) {
                break;
            }
            end += length;
        }
        text += QString::fromUtf8(bytes.data() + i, static_cast<qsizetype>(end - i));
        if (end < bytes.size()) {
            text += QChar(static_cast<char16_t>(0xDC00 + static_cast<unsigned char>(bytes[end])));
            ++end;
        }
        i = end;
    }
    return text;
}

std::string argumentBytes(const QString& text) {
    std::string bytes;
    qsizetype runStart = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool escaped = i < text.size() && text[i].unicode() >= 0xDC80 &&
                             text[i].unicode() <= 0xDCFF &&
                             (i == 0 || !text[i - 1].isHighSurrogate());
        if (i == text.size() || escaped) {
            bytes += text.mid(runStart, i - runStart).toStdString();
            if (escaped) {
                bytes += static_cast<char>(text[i].unicode() - 0xDC00);
            }
            runStart = i + 1;
        }
    }
    return bytes;
}

CommandLine readCommandLine(const QStringList& arguments) {
    StandIns standIns;
    const QStringList hidden = standIns.hide(arguments);
    QCommandLineParser parser;
    // Qt's options are single-dash words ("-platform"); -h and -v stay letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Qt wraps the options' descriptions but not this one: its lines are cut
    // here to fit 80 columns.
    parser.setApplicationDescription(
        QStringLiteral("Converts a temperature between Celsius, Fahrenheit, Réaumur and Kelvin\n"
                       "in a window and keeps a report of the calculations.\n"
                       "With --from it converts each VALUE, or each line of standard input,\n"
                       "and prints the report's line for it, with no window. A value or line\n"
                       "with no digit at all (empty, N/A) is refused, not read as 0."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and exit."));
    const QCommandLineOption from(
        QStringLiteral("from"),
        QStringLiteral("Convert from SCALE: C, F, R or K (or celsius, fahrenheit, reaumur, "
                       "kelvin)."),
        QStringLiteral("scale"));
    const QCommandLineOption stamp(QStringLiteral("stamp"),
                                   QStringLiteral("End each line with the date and time."));
    const QCommandLineOption header(
        QStringLiteral("header"),
        QStringLiteral("Print the report's header line first, in ru or en."),
        QStringLiteral("language"));
    const QCommandLineOption crlf(QStringLiteral("crlf"),
                                  QStringLiteral("End lines with CR LF, as gradix.txt does."));
    const QCommandLineOption lang(
        QStringLiteral("lang"),
        QStringLiteral("Warnings and errors in ru or en (default: the window's language)."),
        QStringLiteral("language"));
    parser.addOption(help);
    parser.addOption(version);
    for (const QCommandLineOption* option : {&from, &stamp, &header, &crlf, &lang}) {
        parser.addOption(*option);
    }
    parser.addPositionalArgument(QStringLiteral("values"),
                                 QStringLiteral("With --from: the values to convert; - is standard "
                                                "input."),
                                 QStringLiteral("[VALUE...]"));
    for (const char* name : qtOptionsWithValue) {
        addHidden(parser, name, true);
    }
    for (const char* name : qtFlags) {
        addHidden(parser, name, false);
    }

    if (!parser.parse(hidden)) {
        return usageError(parser.errorText());
    }
    if (parser.isSet(help)) {
        // Without a QCoreApplication the parser cannot know the program's name.
        QString text = parser.helpText();
        text.replace(QStringLiteral("<executable_name>"), programName);
        text += QStringLiteral("\nQt's own options (-platform, -display, -style and others) are "
                               "passed on\nto Qt. See gradix(1).\n"
                               "\nExamples:\n"
                               "  seq -40 10 100 | gradix --from C\n"
                               "      fifteen lines, -40 to 100 degrees Celsius in all four "
                               "scales\n"
                               "  gradix --from F --stamp --header en 98,6 -40\n"
                               "      the English header, then two stamped lines\n"
                               "\nReport bugs to: ") +
                contactEmail() + QStringLiteral("\nGradix home page: <") + siteAddress() +
                QStringLiteral(">\n");
        return exitWith(0, text, {});
    }
    if (parser.isSet(version)) {
        return exitWith(0, QStringLiteral("Gradix " GRADIX_VERSION "\n"), {});
    }
    QStringList values;
    for (const QString& value : parser.positionalArguments()) {
        values.append(standIns.restore(value));
    }
    if (parser.isSet(from)) {
        return columnRequest(parser, values, standIns);
    }
    for (const QCommandLineOption* option : {&stamp, &header, &crlf, &lang}) {
        if (parser.isSet(*option)) {
            return usageError(QStringLiteral("--") + option->names().constFirst() +
                              QStringLiteral(" needs --from."));
        }
    }
    if (!values.isEmpty()) {
        return usageError(QStringLiteral("Unexpected argument '") + values.constFirst() +
                          QStringLiteral("'."));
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
                          "virtual X server: install xvfb (apt-get install xvfb), then run "
                          "xvfb-run -a gradix.\n");
}

} // namespace gradix
