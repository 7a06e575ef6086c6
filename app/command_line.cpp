// SPDX-License-Identifier: MIT
#include "app/command_line.h"

#include "convert/field_text.h"
#include "i18n/command_line_texts.h"
#include "ui/contact.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QtGlobal>
#include <array>

namespace gradix {

namespace {

// A text of i18n/ (UTF-8, with any argument's bytes in it as given) as main()
// prints it.
QString fromText(const std::string& text) {
    // Goes through argumentText() rather than a plain UTF-8 decoding, so a byte of a quoted
    // argument that is no UTF-8 stays recoverable by argumentBytes().
    return argumentText(text);
}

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
// These take no value, so the word after one of them is parsed on its own.
constexpr std::array qtFlags{"reverse", "nograb", "dograb", "sync", "widgetcount"};

// The value name is what makes the parser take the next word as the option's value. Without it
// "-platform offscreen" would leave "offscreen" behind as a positional argument, which
// readCommandLine() refuses when no --from is given.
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

// Exit code 2 keeps a command line that cannot be understood apart from the 1 that convertColumn()
// returns for a refused value or failed input or output.
CommandLine usageError(const std::string& problem) {
    return exitWith(2, {}, fromText(usageErrorText(problem)));
}

// A value such as "-40", "-.5" or "-0,5" starts with '-' like an option, but no
// option's name starts with a digit, a point or a comma. Such a word is hidden
// from the parser behind a stand-in, U+DBFF and its index: a high surrogate
// followed by a digit, which no decoded argument holds.
constexpr char16_t standInMark = 0xDBFF;

// Looks at the first two characters only, so "-5abc" counts too and is left for the conversion to
// judge. A lone "-" is too short to match and keeps its meaning, the lines of the input.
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
        // Word 0 is the program's name, not an argument.
        for (qsizetype i = 1; i < hidden.size(); ++i) {
            // After "--" the parser takes the remaining words as positional, so a leading '-' does
            // no harm there.
            if (hidden[i] == QStringLiteral("--")) {
                break;
            }
            if (looksLikeNegativeValue(hidden[i])) {
                // The number is the list's size before the append, which is the index the original
                // gets: in "--from C -40 -.5", "-40" becomes the mark and "0", "-.5" the mark and
                // "1".
                hidden[i] = QChar(standInMark) + QString::number(originals_.size());
                originals_.append(arguments[i]);
            }
        }
        return hidden;
    }

    // A word without the mark, or with no valid index after it, comes back unchanged, so this may
    // be called on words that were never hidden.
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
    // The prefix also covers variants such as "wayland-egl"; "xcb" must match whole.
    return platform == QStringLiteral("xcb") || platform.startsWith(QStringLiteral("wayland"));
}

// The one value of an option that is given at most once.
std::optional<QString> singleValue(const QCommandLineParser& parser, const QString& name,
                                   const StandIns& standIns, std::string& problem) {
    const QStringList given = parser.values(name);
    if (given.isEmpty()) {
        return std::nullopt;
    }
    // An empty result means either "not given" or "given twice", and only `problem` tells them
    // apart, so the caller must check it before using the result. A later call with a repeated
    // option overwrites an earlier problem.
    if (given.size() > 1) {
        problem = givenMoreThanOnceProblem(name.toStdString());
        return std::nullopt;
    }
    return standIns.restore(given.constFirst());
}

CommandLine columnRequest(const QCommandLineParser& parser, const QStringList& values,
                          const StandIns& standIns) {
    ColumnRequest request;
    std::string problem;
    const auto from = singleValue(parser, QStringLiteral("from"), standIns, problem);
    const auto header = singleValue(parser, QStringLiteral("header"), standIns, problem);
    const auto lang = singleValue(parser, QStringLiteral("lang"), standIns, problem);
    if (!problem.empty()) {
        return usageError(problem);
    }
    if (!from) { // not reached: the caller asks only when --from is given
        return usageError(missingScaleProblem());
    }
    const auto scale = scaleNamed(*from);
    if (!scale) {
        return usageError(unknownScaleProblem(argumentBytes(*from)));
    }
    request.from = *scale;
    // Both languages are checked before either is used, the header's first, so the lookups below
    // cannot meet an unknown name.
    for (const auto& [value, option] : {std::pair{header, "header"}, std::pair{lang, "lang"}}) {
        if (value && !languageNamed(*value)) {
            return usageError(unknownLanguageProblem(argumentBytes(*value), option));
        }
    }
    if (header) {
        request.header = languageNamed(*header);
    }
    // Without --lang the request keeps its default, Russian; columnLanguageGiven below records
    // whether the language was asked for.
    if (const auto language = lang ? languageNamed(*lang) : std::nullopt) {
        request.language = *language;
    }
    request.stamp = parser.isSet(QStringLiteral("stamp"));
    request.crlf = parser.isSet(QStringLiteral("crlf"));
    // With no values the lines of the input are converted. A single "-" is a value too: it sets
    // this flag, and the column reads the input when it reaches it.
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

// Decodes runs of valid UTF-8 and turns a byte that fits none into a lone low surrogate, U+DC00
// plus the byte: "a", 0xFF, "b" becomes "a", U+DCFF, "b". argumentBytes() reverses this.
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
            // The cast to unsigned char matters where char is signed: 0xFF would otherwise count
            // as -1 and give U+DBFF, a high surrogate that argumentBytes() does not turn back.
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
    // Runs one step past the last character, so that the text after the last escaped byte is
    // written out as well.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        // A low surrogate after a high one is half of an ordinary character, not an escaped byte:
        // U+1F480 is stored as D83D DC80, and its second half lies in this very range.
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

// Settles the outcome in a fixed order: parse errors, help, version, a column, then the window.
// With --help a wrong scale or a stray value is therefore not reported.
CommandLine readCommandLine(const QStringList& arguments) {
    StandIns standIns;
    const QStringList hidden = standIns.hide(arguments);
    const HelpTexts& texts = helpTexts();
    QCommandLineParser parser;
    // Qt's options are single-dash words ("-platform"); -h and -v stay letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(fromText(texts.description));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  fromText(texts.help));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     fromText(texts.version));
    const QCommandLineOption from(QStringLiteral("from"), fromText(texts.from),
                                  fromText(texts.scaleValue));
    const QCommandLineOption stamp(QStringLiteral("stamp"), fromText(texts.stamp));
    const QCommandLineOption header(QStringLiteral("header"), fromText(texts.header),
                                    fromText(texts.languageValue));
    const QCommandLineOption crlf(QStringLiteral("crlf"), fromText(texts.crlf));
    const QCommandLineOption lang(QStringLiteral("lang"), fromText(texts.lang),
                                  fromText(texts.languageValue));
    parser.addOption(help);
    parser.addOption(version);
    for (const QCommandLineOption* option : {&from, &stamp, &header, &crlf, &lang}) {
        parser.addOption(*option);
    }
    parser.addPositionalArgument(fromText(texts.valuesName), fromText(texts.valuesDescription),
                                 fromText(texts.valuesSyntax));
    for (const char* name : qtOptionsWithValue) {
        addHidden(parser, name, true);
    }
    for (const char* name : qtFlags) {
        addHidden(parser, name, false);
    }

    // parse() reports a failure to the caller, where process() would print the message and end the
    // program itself.
    if (!parser.parse(hidden)) {
        // Qt's own words: "Unknown option 'x'.", "Missing value after '--from'."
        return usageError(argumentBytes(parser.errorText()));
    }
    if (parser.isSet(help)) {
        // Without a QCoreApplication the parser cannot know the program's name.
        QString text = parser.helpText();
        text.replace(QStringLiteral("<executable_name>"), fromText(std::string(commandName)));
        text += fromText(helpEpilogue(contactEmail().toStdString(), siteAddress().toStdString()));
        return exitWith(0, text, {});
    }
    if (parser.isSet(version)) {
        return exitWith(0, fromText(versionLine()), {});
    }
    QStringList values;
    for (const QString& value : parser.positionalArguments()) {
        values.append(standIns.restore(value));
    }
    if (parser.isSet(from)) {
        return columnRequest(parser, values, standIns);
    }
    // These options only shape a column. With several of them given, the first in this list is
    // named, whatever their order on the command line.
    for (const QCommandLineOption* option : {&stamp, &header, &crlf, &lang}) {
        if (parser.isSet(*option)) {
            return usageError(needsFromProblem(option->names().constFirst().toStdString()));
        }
    }
    // Values are restored by now, so a stray "-5" is quoted as it was typed.
    if (!values.isEmpty()) {
        return usageError(unexpectedArgumentProblem(argumentBytes(values.constFirst())));
    }
    CommandLine line;
    line.platform = parser.value(QStringLiteral("platform"));
    line.display = parser.value(QStringLiteral("display"));
    return line;
}

// Returns the message only if no candidate platform can do without a display server and no display
// is named; an empty string means that starting is worth a try.
QString missingDisplayMessage(const CommandLine& line) {
    // The -platform option takes precedence over the environment variable, and with neither set
    // xcb is assumed.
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
            // One such candidate is enough: "wayland;offscreen" ends here at its second entry.
            return {};
        }
    }
    // Only whether a display is named is checked, not whether it answers, and either variable will
    // do for either kind of platform.
    if (!line.display.isEmpty() || !qEnvironmentVariableIsEmpty("DISPLAY") ||
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        return {};
    }
    return fromText(missingDisplayText());
}

} // namespace gradix
