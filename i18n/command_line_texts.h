// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace gradix {

// The texts that gradix prints from a terminal: --help, --version, the usage
// errors, the missing display and the column's messages. English whatever the
// interface language; only the column's reasons for a value (noDigitMessage()
// and the others in interface_texts.h) follow --lang. UTF-8.

// The program's name as a terminal runs it, which starts every line on
// standard error.
inline constexpr std::string_view commandName = "gradix";

// What --help shows beside the options the parser lists. The parser lays the
// help out: it wraps the options' descriptions, but not the description, whose
// lines are cut here to fit 80 columns.
struct HelpTexts {
    std::string description;
    std::string help;
    std::string version;
    std::string from;
    std::string stamp;
    std::string header;
    std::string crlf;
    std::string lang;
    std::string valuesName; // the positional arguments, as the list names them
    std::string valuesDescription;
    std::string valuesSyntax; // as the usage line shows them
    std::string scaleValue;   // --from's value in the options' list
    std::string languageValue;
};
const HelpTexts& helpTexts();

// The lines after the parser's help: Qt's options, the examples, where to
// report bugs (`email`) and the home page (`homePage`, a full address).
std::string helpEpilogue(std::string_view email, std::string_view homePage);

// --version's line, with its line end: "Gradix 1.2\n".
std::string versionLine();

// A usage error (exit status 2) as it goes to standard error: `problem` after
// the program's name, then the hint to --help; with its line ends.
std::string usageErrorText(std::string_view problem);

// The problems of usageErrorText(). `option` is an option's name without its
// dashes ("from"), `given` the argument as it was given.
std::string givenMoreThanOnceProblem(std::string_view option);
std::string missingScaleProblem();
std::string unknownScaleProblem(std::string_view given);
std::string unknownLanguageProblem(std::string_view given, std::string_view option);
std::string needsFromProblem(std::string_view option);
std::string unexpectedArgumentProblem(std::string_view given);

// The window cannot be shown: no display server is named (with its line end).
std::string missingDisplayText();

// The window cannot be shown on the display named (each with its line end):
// DISPLAY is needed and not set; the X server at `display` refuses this user;
// the Wayland display `name` has no XDG_RUNTIME_DIR for its socket; its socket
// refuses the connection (`where`: the socket's path and ": ", or ""; `reason`:
// the system's words); Qt's `platform` plugin is missing from `package`.
std::string xDisplayNotSetText();
std::string xDisplayRefusedText(std::string_view display);
std::string waylandRuntimeFolderMissingText(std::string_view name);
std::string waylandDisplayRefusedText(std::string_view name, std::string_view where,
                                      std::string_view reason);
std::string platformPluginMissingText(std::string_view platform, std::string_view package);

// Where a value of gradix --from came from: an argument or a line of the input.
enum class ColumnPlace : std::uint8_t { Value, Line };

// A message about one value, counted from 1: "gradix: line 3: <text>".
std::string columnMessage(ColumnPlace place, std::size_t number, std::string_view text);

// The standard input could not be read or the standard output written;
// `reason` is the system's words, "" when there are none.
std::string inputNotReadText(std::string_view reason);
std::string outputNotWrittenText(std::string_view reason);

} // namespace gradix
