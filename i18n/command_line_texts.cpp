// SPDX-License-Identifier: MIT
#include "i18n/command_line_texts.h"

#include "gradix_version.h"

#include <charconv>

namespace gradix {

namespace {

// Builds the command line's texts as strings and prints none of them. The functions named Problem
// return a bare sentence, without command name or line end, in the shape usageErrorText wraps. The
// display and plugin texts are complete lines that start with the shared prefix. The column, input
// and output messages carry the prefix too, but add no line end of their own.
std::string prefix() {
    return std::string(commandName) + ": ";
}

// An empty reason leaves the text as it is, so no message ends in a dangling colon.
std::string withReason(std::string text, std::string_view reason) {
    if (!reason.empty()) {
        text += ": ";
        text += reason;
    }
    return text;
}

} // namespace

// Built on the first call and kept until the program ends, so callers may hold the reference. The
// designated initialisers must stay in the order in which HelpTexts declares its members.
const HelpTexts& helpTexts() {
    static const HelpTexts texts{
        .description = "Converts a temperature between Celsius, Fahrenheit, Réaumur and Kelvin\n"
                       "in a window and keeps a report of the calculations.\n"
                       "With --from it converts each VALUE, or each line of standard input,\n"
                       "and prints the report's line for it, with no window. A value or line\n"
                       "with no digit at all (empty, N/A) is refused, not read as 0.",
        .help = "Show this help and exit.",
        .version = "Show the version and exit.",
        .from = "Convert from SCALE: C, F, R or K (or celsius, fahrenheit, reaumur, kelvin).",
        .stamp = "End each line with the date and time.",
        .header = "Print the report's header line first, in ru or en.",
        .crlf = "End lines with CR LF, as gradix.txt does.",
        .lang = "Warnings and errors in ru or en (default: the window's language).",
        .valuesName = "values",
        .valuesDescription = "With --from: the values to convert; - is standard input.",
        .valuesSyntax = "[VALUE...]",
        .scaleValue = "scale",
        .languageValue = "language",
    };
    return texts;
}

std::string helpEpilogue(std::string_view email, std::string_view homePage) {
    // The count in the first example follows from its command: (100 - -40) / 10 + 1 = 15 lines.
    // Change both together.
    std::string text = "\nQt's own options (-platform, -display, -style and others) are passed on\n"
                       "to Qt. See gradix(1).\n"
                       "\nExamples:\n"
                       "  seq -40 10 100 | gradix --from C\n"
                       "      fifteen lines, -40 to 100 degrees Celsius in all four scales\n"
                       "  gradix --from F --stamp --header en 98,6 -40\n"
                       "      the English header, then two stamped lines\n"
                       "\nReport bugs to: ";
    text += email;
    text += "\nGradix home page: <";
    text += homePage;
    text += ">\n";
    return text;
}

std::string versionLine() {
    // The pieces are joined at compile time, so GRADIX_VERSION has to be a string literal.
    return "Gradix " GRADIX_VERSION "\n";
}

// The problem should end with its own full stop, since only a line break comes before the hint.
std::string usageErrorText(std::string_view problem) {
    std::string text = prefix();
    text += problem;
    text += "\nTry '";
    text += commandName;
    text += " --help' for more information.\n";
    return text;
}

// The option comes without its dashes, which are added here: "lang" gives "--lang".
std::string givenMoreThanOnceProblem(std::string_view option) {
    return "--" + std::string(option) + " is given more than once.";
}

std::string missingScaleProblem() {
    return "--from needs a scale: use C, F, R or K.";
}

std::string unknownScaleProblem(std::string_view given) {
    return "Unknown scale '" + std::string(given) + "' for --from: use C, F, R or K.";
}

// Both parameters are views, so swapping the value and the option would still compile and only
// garble the message.
std::string unknownLanguageProblem(std::string_view given, std::string_view option) {
    return "Unknown language '" + std::string(given) + "' for --" + std::string(option) +
           ": use ru or en.";
}

std::string needsFromProblem(std::string_view option) {
    return "--" + std::string(option) + " needs --from.";
}

std::string unexpectedArgumentProblem(std::string_view given) {
    return "Unexpected argument '" + std::string(given) + "'.";
}

std::string missingDisplayText() {
    return prefix() +
           "a graphical session is needed, but neither DISPLAY nor WAYLAND_DISPLAY is set; "
           "start Gradix from a desktop, or under a virtual X server: install xvfb (apt-get "
           "install xvfb), then run xvfb-run -a gradix.\n";
}

std::string xDisplayNotSetText() {
    return prefix() + "the X11 platform is asked for, but DISPLAY is not set; start Gradix from "
                      "a desktop.\n";
}

std::string xDisplayRefusedText(std::string_view display) {
    return prefix() + "cannot connect to the X display " + std::string(display) +
           ": no X server there accepts this user.\n";
}

std::string waylandRuntimeFolderMissingText(std::string_view name) {
    return prefix() + "cannot connect to the Wayland display " + std::string(name) +
           ": XDG_RUNTIME_DIR, the folder of its socket, is not set.\n";
}

// Nothing is put between where and reason, so a separator has to come with one of them.
std::string waylandDisplayRefusedText(std::string_view name, std::string_view where,
                                      std::string_view reason) {
    return prefix() + "cannot connect to the Wayland display " + std::string(name) + " (" +
           std::string(where) + std::string(reason) + ").\n";
}

std::string platformPluginMissingText(std::string_view platform, std::string_view package) {
    return prefix() + "Qt's " + std::string(platform) +
           " platform plugin is not installed; install the package " + std::string(package) + ".\n";
}

std::string columnMessage(ColumnPlace place, std::size_t number, std::string_view text) {
    // Room enough for a 64-bit number, which has at most 20 digits. to_chars writes no terminating
    // zero, so the end pointer marks where the digits stop.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    std::string message = prefix();
    message += place == ColumnPlace::Line ? "line " : "value ";
    message.append(digits, end);
    message += ": ";
    message += text;
    return message;
}

std::string inputNotReadText(std::string_view reason) {
    return withReason(prefix() + "the standard input could not be read", reason);
}

std::string outputNotWrittenText(std::string_view reason) {
    return withReason(prefix() + "the standard output could not be written", reason);
}

} // namespace gradix
