// SPDX-License-Identifier: MIT
// readCommandLine() and missingDisplayMessage() in process: arguments in, the
// request, or the exit status and the texts, out.
#include "app/command_line.h"
#include "gradix_version.h"
#include "ui/contact.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace gradix {
namespace {

// The arguments after the program's name, as bytes, decoded as main() does.
CommandLine read(const std::vector<std::string>& arguments) {
    // The program's name takes the first place, as in argv, so a row lists only what follows it.
    // The row with no arguments still gives a list of one entry.
    QStringList list{QStringLiteral("gradix")};
    for (const std::string& argument : arguments) {
        // argumentText() brings the bytes in and argumentBytes() turns the texts back, so rows
        // compare bytes on both sides. A row such as "\xb0" "C", which is no UTF-8, passes only if
        // that round trip keeps the byte.
        list.append(argumentText(argument));
    }
    return readCommandLine(list);
}

// --- Arguments that exit at once: the status and both texts ----------------

struct ExitRow {
    // Becomes the last part of the test's name, so it must be unique within its suite and use only
    // letters, digits and underscores.
    const char* name;
    std::vector<std::string> arguments;
    // 0 for help and version, whose text goes to output; 2 for arguments that are refused, whose
    // text goes to error.
    int exitCode;
    std::string output;
    std::string error;
};

void PrintTo(const ExitRow& row, std::ostream* out) {
    *out << row.name;
}

// Frames a problem the way refused arguments report it. The problem brings its own full stop:
// "--stamp needs --from." becomes "gradix: --stamp needs --from." on one line, with the pointer to
// --help on the next.
std::string usage(const std::string& problem) {
    return "gradix: " + problem + "\nTry 'gradix --help' for more information.\n";
}

// The help is compared as a whole, byte for byte, so a changed blank or line break in it fails the
// three rows that expect it. Only the contact address and the home page come from the program at
// run time; the rest has to be edited here together with the help itself.
std::string helpText() {
    return "Usage: gradix [options] [VALUE...]\n"
           "Converts a temperature between Celsius, Fahrenheit, Réaumur and Kelvin\n"
           "in a window and keeps a report of the calculations.\n"
           "With --from it converts each VALUE, or each line of standard input,\n"
           "and prints the report's line for it, with no window. A value or line\n"
           "with no digit at all (empty, N/A) is refused, not read as 0.\n"
           "\n"
           "Options:\n"
           "  -h, --help           Show this help and exit.\n"
           "  -v, --version        Show the version and exit.\n"
           "  --from <scale>       Convert from SCALE: C, F, R or K (or celsius,\n"
           "                       fahrenheit, reaumur, kelvin).\n"
           "  --stamp              End each line with the date and time.\n"
           "  --header <language>  Print the report's header line first, in ru or en.\n"
           "  --crlf               End lines with CR LF, as gradix.txt does.\n"
           "  --lang <language>    Warnings and errors in ru or en (default: the window's\n"
           "                       language).\n"
           "\n"
           "Arguments:\n"
           "  values               With --from: the values to convert; - is standard input.\n"
           "\n"
           "Qt's own options (-platform, -display, -style and others) are passed on\n"
           "to Qt. See gradix(1).\n"
           "\n"
           "Examples:\n"
           "  seq -40 10 100 | gradix --from C\n"
           "      fifteen lines, -40 to 100 degrees Celsius in all four scales\n"
           "  gradix --from F --stamp --header en 98,6 -40\n"
           "      the English header, then two stamped lines\n"
           "\n"
           "Report bugs to: " +
           contactEmail().toStdString() + "\nGradix home page: <" + siteAddress().toStdString() +
           ">\n";
}

const std::string versionText = "Gradix " GRADIX_VERSION "\n";

class ExitTest : public testing::TestWithParam<ExitRow> {};

TEST_P(ExitTest, ExitsWithItsStatusAndTexts) {
    const ExitRow& row = GetParam();
    const CommandLine line = read(row.arguments);
    EXPECT_FALSE(line.openWindow);
    // The column stays empty even where a valid --from came first: {"--from", "C", "--help",
    // "36,6"} would be a full request without --help, yet only the help may come out.
    EXPECT_FALSE(line.column.has_value());
    EXPECT_EQ(line.exitCode, row.exitCode);
    EXPECT_EQ(argumentBytes(line.output), row.output);
    EXPECT_EQ(argumentBytes(line.error), row.error);
}

// Several rows fix which complaint wins or how a word is classed. "-40" alone is a stray argument,
// while "-x" is an unknown option. In {"--from", "-40"} the -40 is taken as the scale's text, so
// the complaint is not about a missing value. {"--crlf", "5"} reports the option without --from,
// not the stray 5. Repeating --lang is refused although both values are "en". "-platform" at the
// end lacks its value, but with one it is passed over and --version still answers.
INSTANTIATE_TEST_SUITE_P(
    Arguments, ExitTest,
    testing::Values(
        ExitRow{"Help", {"--help"}, 0, helpText(), ""},
        ExitRow{"HelpShort", {"-h"}, 0, helpText(), ""},
        ExitRow{"HelpWinsOverFrom", {"--from", "C", "--help", "36,6"}, 0, helpText(), ""},
        ExitRow{"Version", {"--version"}, 0, versionText, ""},
        ExitRow{"VersionShort", {"-v"}, 0, versionText, ""},
        ExitRow{
            "QtPlatformBeforeVersion", {"-platform", "offscreen", "--version"}, 0, versionText, ""},
        ExitRow{
            "UnknownLongOption", {"--frobnicate"}, 2, "", usage("Unknown option 'frobnicate'.")},
        ExitRow{"UnknownShortOption", {"-x"}, 2, "", usage("Unknown option 'x'.")},
        ExitRow{"QtOptionWithoutItsValue",
                {"-platform"},
                2,
                "",
                usage("Missing value after '-platform'.")},
        ExitRow{"StrayArgument", {"36.6"}, 2, "", usage("Unexpected argument '36.6'.")},
        ExitRow{"StrayNegativeValue", {"-40"}, 2, "", usage("Unexpected argument '-40'.")},
        ExitRow{"FromWithoutScale", {"--from"}, 2, "", usage("Missing value after '--from'.")},
        ExitRow{"UnknownScale",
                {"--from", "X", "5"},
                2,
                "",
                usage("Unknown scale 'X' for --from: use C, F, R or K.")},
        ExitRow{"NegativeValueIsNoScale",
                {"--from", "-40"},
                2,
                "",
                usage("Unknown scale '-40' for --from: use C, F, R or K.")},
        // The argument's bytes come back as given, also where they are no UTF-8.
        ExitRow{"UnknownScaleKeepsItsBytes",
                {"--from", "\xb0"
                           "C"},
                2,
                "",
                usage("Unknown scale '\xb0"
                      "C' for --from: use C, F, R or K.")},
        ExitRow{"FromTwice",
                {"--from", "C", "--from", "F"},
                2,
                "",
                usage("--from is given more than once.")},
        ExitRow{"LangTwice",
                {"--from", "C", "--lang", "en", "--lang", "en"},
                2,
                "",
                usage("--lang is given more than once.")},
        ExitRow{"UnknownHeaderLanguage",
                {"--from", "C", "--header", "de"},
                2,
                "",
                usage("Unknown language 'de' for --header: use ru or en.")},
        ExitRow{"UnknownMessageLanguage",
                {"--from", "C", "--lang", "fr"},
                2,
                "",
                usage("Unknown language 'fr' for --lang: use ru or en.")},
        ExitRow{"StampWithoutFrom", {"--stamp"}, 2, "", usage("--stamp needs --from.")},
        ExitRow{"CrlfWithoutFrom", {"--crlf", "5"}, 2, "", usage("--crlf needs --from.")},
        ExitRow{"HeaderWithoutFrom", {"--header", "en"}, 2, "", usage("--header needs --from.")},
        ExitRow{"LangWithoutFrom", {"--lang", "en"}, 2, "", usage("--lang needs --from.")}),
    [](const auto& row) { return std::string(row.param.name); });

// --- --from: the column's request -----------------------------------------

struct ColumnRow {
    const char* name;
    std::vector<std::string> arguments;
    // Members that a row does not name keep the defaults of ColumnRequest, so a row states only
    // what its arguments change. The designated initialisers have to follow the order in which the
    // struct declares its members.
    ColumnRequest request;
    // True exactly in the rows with --lang. --header also names a language but leaves this false.
    bool languageGiven;
};

void PrintTo(const ColumnRow& row, std::ostream* out) {
    *out << row.name;
}

class ColumnRequestTest : public testing::TestWithParam<ColumnRow> {};

TEST_P(ColumnRequestTest, AsksForTheColumn) {
    const ColumnRow& row = GetParam();
    const CommandLine line = read(row.arguments);
    EXPECT_FALSE(line.openWindow);
    EXPECT_EQ(line.exitCode, 0);
    EXPECT_EQ(argumentBytes(line.output), "");
    EXPECT_EQ(argumentBytes(line.error), "");
    // Stops the row here when there is no column. value_or() below would otherwise supply a
    // default request, and the comparisons would report differences in a request that was never
    // made.
    ASSERT_TRUE(line.column.has_value());
    // value_or: clang-tidy does not see that ASSERT_TRUE returns when empty.
    const ColumnRequest got = line.column.value_or(ColumnRequest{});
    const ColumnRequest& want = row.request;
    // Members are compared one by one, so a failure names the one that differs. A member added to
    // ColumnRequest goes unchecked until it gets a line here.
    EXPECT_EQ(got.from, want.from);
    EXPECT_EQ(got.stamp, want.stamp);
    EXPECT_EQ(got.header, want.header);
    EXPECT_EQ(got.crlf, want.crlf);
    EXPECT_EQ(got.language, want.language);
    // True in each row that passes values, also for the lone "-": the parser hands that on as a
    // value and does not itself turn it into standard input.
    EXPECT_EQ(got.fromArguments, want.fromArguments);
    EXPECT_EQ(got.values, want.values);
    EXPECT_EQ(line.columnLanguageGiven, row.languageGiven);
}

constexpr auto C = Scale::Celsius;

// Options are taken before or after --from, and scale and language names in either case ("f",
// "FahrenHeit", "RU"). A dash followed by a digit, point or comma starts a value, so "-40", "-.5"
// and "-,5" need no "--". After "--" nothing is an option: "--stamp" lands in values and stamp
// keeps its default. Empty text, "N/A" and bytes that are no UTF-8 also pass unchanged, because
// the parser does not judge values.
INSTANTIATE_TEST_SUITE_P(
    Arguments, ColumnRequestTest,
    testing::Values(
        ColumnRow{"Celsius",
                  {"--from", "C", "36,6"},
                  {.from = C, .fromArguments = true, .values = {"36,6"}},
                  false},
        ColumnRow{"Fahrenheit",
                  {"--from", "f", "98,6"},
                  {.from = Scale::Fahrenheit, .fromArguments = true, .values = {"98,6"}},
                  false},
        ColumnRow{"Reaumur",
                  {"--from", "R", "80"},
                  {.from = Scale::Reaumur, .fromArguments = true, .values = {"80"}},
                  false},
        ColumnRow{"Kelvin",
                  {"--from", "k", "0"},
                  {.from = Scale::Kelvin, .fromArguments = true, .values = {"0"}},
                  false},
        ColumnRow{
            "ScaleByNameInAnyCase", {"--from", "FahrenHeit"}, {.from = Scale::Fahrenheit}, false},
        ColumnRow{"ReaumurByName", {"--from", "reaumur"}, {.from = Scale::Reaumur}, false},
        ColumnRow{"NoValueReadsTheInput", {"--from", "C"}, {.from = C}, false},
        ColumnRow{"DashIsTheInput",
                  {"--from", "C", "-"},
                  {.from = C, .fromArguments = true, .values = {"-"}},
                  false},
        ColumnRow{"NegativeValuesAreNoOptions",
                  {"--from", "C", "-40", "-.5", "-,5"},
                  {.from = C, .fromArguments = true, .values = {"-40", "-.5", "-,5"}},
                  false},
        ColumnRow{"ValuesAfterDoubleDash",
                  {"--from", "K", "--", "-0", "--stamp", "-"},
                  {.from = Scale::Kelvin, .fromArguments = true, .values = {"-0", "--stamp", "-"}},
                  false},
        ColumnRow{"ValueWithNoDigitIsLeftToTheColumn",
                  {"--from", "C", "--", "", "N/A"},
                  {.from = C, .fromArguments = true, .values = {"", "N/A"}},
                  false},
        ColumnRow{"ValueBytesAsGiven",
                  {"--from", "C", "36\xb0", "\xd0\xa1"},
                  {.from = C, .fromArguments = true, .values = {"36\xb0", "\xd0\xa1"}},
                  false},
        ColumnRow{"LangEnglish",
                  {"--from", "C", "--lang", "en"},
                  {.from = C, .language = Language::English},
                  true},
        ColumnRow{"LangRussianInAnyCase",
                  {"--lang", "RU", "--from", "C"},
                  {.from = C, .language = Language::Russian},
                  true},
        ColumnRow{"HeaderRussian",
                  {"--from", "C", "--header", "ru"},
                  {.from = C, .header = Language::Russian},
                  false},
        ColumnRow{"HeaderEnglishInAnyCase",
                  {"--header", "EN", "--from", "C"},
                  {.from = C, .header = Language::English},
                  false},
        ColumnRow{"Stamp", {"--from", "C", "--stamp"}, {.from = C, .stamp = true}, false},
        ColumnRow{"Crlf", {"--crlf", "--from", "C"}, {.from = C, .crlf = true}, false},
        ColumnRow{"EveryOption",
                  {"--from", "F", "--stamp", "--header", "en", "--crlf", "--lang", "en", "1"},
                  {.from = Scale::Fahrenheit,
                   .stamp = true,
                   .header = Language::English,
                   .crlf = true,
                   .language = Language::English,
                   .fromArguments = true,
                   .values = {"1"}},
                  true},
        ColumnRow{"QtOptionsBesideFrom",
                  {"-platform", "offscreen", "-reverse", "--from", "C"},
                  {.from = C},
                  false}),
    [](const auto& row) { return std::string(row.param.name); });

// --- The window: Qt's own arguments go through --------------------------------

struct WindowRow {
    const char* name;
    std::vector<std::string> arguments;
    const char* platform;
    const char* display;
};

void PrintTo(const WindowRow& row, std::ostream* out) {
    *out << row.name;
}

class WindowTest : public testing::TestWithParam<WindowRow> {};

TEST_P(WindowTest, OpensTheWindow) {
    const WindowRow& row = GetParam();
    const CommandLine line = read(row.arguments);
    EXPECT_TRUE(line.openWindow);
    EXPECT_EQ(line.exitCode, 0);
    EXPECT_EQ(argumentBytes(line.output), "");
    EXPECT_EQ(argumentBytes(line.error), "");
    EXPECT_FALSE(line.column.has_value());
    // -platform and -display are read out as well as accepted, because missingDisplayMessage()
    // takes the same CommandLine and its answer depends on them.
    EXPECT_EQ(line.platform.toStdString(), row.platform);
    EXPECT_EQ(line.display.toStdString(), row.display);
}

// "-reverse" and "-session x" leave no trace in the checked fields. "-session" must take "x" with
// it; otherwise x would count as a stray argument and the row would exit with 2.
INSTANTIATE_TEST_SUITE_P(
    Arguments, WindowTest,
    testing::Values(WindowRow{"NoArgument", {}, "", ""},
                    WindowRow{"Platform", {"-platform", "offscreen"}, "offscreen", ""},
                    WindowRow{"Display", {"-display", ":5"}, "", ":5"},
                    WindowRow{"QtFlagsAndSession",
                              {"-platform", "xcb", "-display", ":1", "-reverse", "-session", "x"},
                              "xcb",
                              ":1"}),
    [](const auto& row) { return std::string(row.param.name); });

// --- The missing display ------------------------------------------------------

// Sets the display variables for one test and puts back what was there.
class DisplayEnvironment {
public:
    // nullptr unsets a variable and "" sets it to an empty text; the rows use both. Each old value
    // is saved before the change, so the destructor can put it back.
    DisplayEnvironment(const char* platform, const char* display, const char* wayland) {
        for (const auto& [name, value] :
             {std::pair{"QT_QPA_PLATFORM", platform}, std::pair{"DISPLAY", display},
              std::pair{"WAYLAND_DISPLAY", wayland}}) {
            // qgetenv() returns an empty array both for an unset and for an empty variable, so it
            // is asked first whether the variable is set. nullopt then means unset, and an empty
            // array means set but empty.
            saved_.push_back({name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name))
                                                                    : std::nullopt});
            if (value) {
                qputenv(name, value);
            } else {
                qunsetenv(name);
            }
        }
    }
    // The environment belongs to the whole process, so values left behind would reach later tests.
    // The destructor also runs when a test ends early on a failed ASSERT.
    ~DisplayEnvironment() {
        for (const auto& [name, value] : saved_) {
            if (value) {
                qputenv(name, *value);
            } else {
                qunsetenv(name);
            }
        }
    }
    DisplayEnvironment(const DisplayEnvironment&) = delete;
    DisplayEnvironment& operator=(const DisplayEnvironment&) = delete;

private:
    std::vector<std::pair<const char*, std::optional<QByteArray>>> saved_;
};

struct DisplayRow {
    const char* name;
    std::vector<std::string> arguments;
    const char* platformVariable; // nullptr: unset
    const char* displayVariable;
    const char* waylandVariable;
    bool missing; // the message is printed
};

void PrintTo(const DisplayRow& row, std::ostream* out) {
    *out << row.name;
}

class MissingDisplayTest : public testing::TestWithParam<DisplayRow> {};

TEST_P(MissingDisplayTest, SaysWhatIsMissingOrNothing) {
    const DisplayRow& row = GetParam();
    // A named object, so the changed variables last until the end of the test. A temporary would
    // put the old values back before the next statement asks for the message.
    const DisplayEnvironment environment(row.platformVariable, row.displayVariable,
                                         row.waylandVariable);
    // The command line is passed in because its options take part: "-platform" outranks
    // QT_QPA_PLATFORM, and "-display" stands in for DISPLAY.
    const std::string message = argumentBytes(missingDisplayMessage(read(row.arguments)));
    EXPECT_EQ(message, row.missing ? "gradix: a graphical session is needed, but neither DISPLAY "
                                     "nor WAYLAND_DISPLAY is set; start Gradix from a desktop, "
                                     "or under a virtual X server: install xvfb (apt-get install "
                                     "xvfb), then run xvfb-run -a gradix.\n"
                                   : "");
}

// In these rows the message appears when each platform that may be tried needs a display server
// and no display is named. "wayland;xcb" needs one either way, but "xcb;offscreen" can fall to
// offscreen and stays silent. PlatformArgumentWayland expects the message although the variable
// says offscreen, since the argument wins. In "vnc:size=800x600" only the part before the colon is
// the platform's name.
INSTANTIATE_TEST_SUITE_P(
    Environments, MissingDisplayTest,
    testing::Values(
        DisplayRow{"NothingSet", {}, nullptr, nullptr, nullptr, true},
        DisplayRow{"EmptyDisplays", {}, nullptr, "", "", true},
        DisplayRow{"WaylandThenX11", {}, "wayland;xcb", nullptr, nullptr, true},
        DisplayRow{"PlatformArgumentWayland",
                   {"-platform", "wayland"},
                   "offscreen",
                   nullptr,
                   nullptr,
                   true},
        DisplayRow{"DisplaySet", {}, nullptr, ":0", nullptr, false},
        DisplayRow{"WaylandDisplaySet", {}, nullptr, nullptr, "wayland-0", false},
        DisplayRow{"DisplayArgument", {"-display", ":1"}, nullptr, nullptr, nullptr, false},
        DisplayRow{"OffscreenPlatform", {}, "offscreen", nullptr, nullptr, false},
        DisplayRow{"OneCandidateNeedsNoServer", {}, "xcb;offscreen", nullptr, nullptr, false},
        DisplayRow{"PluginArgumentsIgnored",
                   {"-platform", "vnc:size=800x600"},
                   nullptr,
                   nullptr,
                   nullptr,
                   false}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace gradix
