// SPDX-License-Identifier: MIT
// convertColumn() in process: the request and the input's lines in, the bytes
// on standard output and standard error and the exit status out.
#include "../support/memory_file.h"
#include "app/column.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <sstream>
#include <streambuf>
#include <string>

namespace gradix {
namespace {

using gradix::testing::MemoryFile;

// Both header texts below spell this address out again instead of using the constant, so all three
// must change together.
constexpr const char* email = "someone@example.org";

// 3 November 2007, 14:05:09, every time it is asked.
LocalDateTime fixedClock() {
    // The one-digit day, minute and second make padding visible: the Stamp row expects "14:05:09"
    // and "03.11.2007", so a lost leading zero fails it.
    return {.year = 2007, .month = 11, .day = 3, .hour = 14, .minute = 5, .second = 9};
}

// What one call left behind. `output` is filled only by the run() that takes a string; the other
// leaves it empty because its caller owns the output file.
struct Outcome {
    int status;
    std::string output;
    std::string errors;
};

// Takes the stream and the output file from the caller, so that a failing one can be passed in.
// Standard error goes to a MemoryFile that dies with this call, so its text is taken into the
// Outcome before returning.
Outcome run(const ColumnRequest& request, std::istream& input, std::FILE* output) {
    MemoryFile errors;
    ColumnServices services;
    services.contactEmail = email;
    services.clock = fixedClock;
    // With fixedClock() this pattern gives the "03.11.2007" of the Stamp row.
    services.shortDatePattern = "dd.MM.yyyy";
    services.input = &input;
    services.output = output;
    services.errors = errors.file();
    const int status = convertColumn(request, services);
    return {status, {}, errors.text()};
}

// The usual way in: wraps the input in a string stream, hands over to the run() above, then adds
// the text collected in `out`, which that overload cannot read back.
Outcome run(const ColumnRequest& request, const std::string& input) {
    std::istringstream in(input);
    MemoryFile out;
    Outcome outcome = run(request, in, out.file());
    outcome.output = out.text();
    return outcome;
}

// 36.6 * 1.8 + 32 = 97.88, 36.6 * 0.8 = 29.28 and 36.6 + 273.15 = 309.75. After "=" a positive
// result has two spaces and a negative one a single space, the minus taking the place of the
// second; the leading value has no such space.
const std::string l36 = "36.6° C =  97.88° F =  29.28° R =  309.75° K";
const std::string lm40 = "-40° C = -40° F = -32° R =  233.15° K";
const std::string l0k = "0° K = -273.15° C = -459.67° F = -218.52° R";
// Rows that leave `language` unset expect the Russian messages; the English ones need `.language =
// en`. The header's language is chosen separately, by `.header`.
const std::string ruWarning = "Температуры ниже ноля по Кельвину не бывает в принципе";
const std::string enWarning = "Such temperature does not happen basically";
const std::string ruNoDigit = "В значении нет ни одной цифры";
const std::string enNoDigit = "The value holds no digit";
const std::string ruHeader = "Вычисления были проведены программой Местраго Борвина Тальмировича "
                             "( someone@example.org )";
const std::string enHeader = "Calculations were carried out(spent) Borvin Mestrago's by program "
                             "( someone@example.org )";

// One case of the table. `input` is offered even when the values come from the arguments, which
// lets a row prove that it is left unread.
struct Row {
    const char* name;
    ColumnRequest request;
    std::string input;
    std::string output;
    std::string errors;
    int status;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in Row's own namespace;
// without it a failure would print the row's raw bytes.
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

class ColumnTest : public ::testing::TestWithParam<Row> {};

// The three checks are EXPECTs, so one failure still reports the other two: a wrong status is
// shown along with the messages that came with it.
TEST_P(ColumnTest, PrintsTheLinesAndTheMessages) {
    const Row& row = GetParam();
    const Outcome outcome = run(row.request, row.input);
    EXPECT_EQ(outcome.output, row.output);
    EXPECT_EQ(outcome.errors, row.errors);
    EXPECT_EQ(outcome.status, row.status);
}

using namespace std::string_literals;
constexpr auto C = Scale::Celsius;
constexpr auto K = Scale::Kelvin;
constexpr auto en = Language::English;

// A refused value gives status 1 but later ones are still converted; a warning leaves status 0 and
// its line is printed. In DashAmongTheValues the first "-" reads the whole input, the second finds
// nothing left, and "x" is value 3 because a "-" counts too. 1E308 is refused although it fits a
// double: its Fahrenheit, 1.8E308, does not. The NUL row needs the `s` suffix to keep the text
// after the NUL, and its split literal keeps "\0" from absorbing the 6 as an octal digit. Row
// names become test names: letters and digits only, no duplicates.
INSTANTIATE_TEST_SUITE_P(
    Requests, ColumnTest,
    ::testing::Values(
        Row{"AValue",
            {.from = C, .fromArguments = true, .values = {"36,6"}},
            "",
            l36 + "\n",
            "",
            0},
        Row{"Fahrenheit",
            {.from = Scale::Fahrenheit, .fromArguments = true, .values = {"98,6"}},
            "",
            "98.6° F =  37° C =  29.6° R =  310.15° K\n",
            "",
            0},
        Row{"Reaumur",
            {.from = Scale::Reaumur, .fromArguments = true, .values = {"80"}},
            "",
            "80° R =  100° C =  212° F =  373.15° K\n",
            "",
            0},
        Row{"LinesOfTheInput", {.from = C}, "36,6\n-40\n", l36 + "\n" + lm40 + "\n", "", 0},
        Row{"ArgumentsWinOverTheInput",
            {.from = C, .fromArguments = true, .values = {"-40"}},
            "36,6\n",
            lm40 + "\n",
            "",
            0},
        Row{"CrLfInputWithNoEndAtTheEnd",
            {.from = C},
            "36,6\r\n-40",
            l36 + "\n" + lm40 + "\n",
            "",
            0},
        Row{"NoInputNoLine", {.from = C}, "", "", "", 0},
        // Lines are counted through every "-", values among the arguments.
        Row{"DashAmongTheValues",
            {.from = C, .language = en, .fromArguments = true, .values = {"-40", "-", "x", "-"}},
            "36,6\nN/A\n",
            lm40 + "\n" + l36 + "\n",
            "gradix: line 2: " + enNoDigit + "\ngradix: value 3: " + enNoDigit + "\n",
            1},
        Row{"LinesWithNoDigitRefusedTheRestGoesOn",
            {.from = C, .language = en},
            "\nabc\n36,6\nN/A\n-\n.\n",
            l36 + "\n",
            "gradix: line 1: " + enNoDigit + "\ngradix: line 2: " + enNoDigit +
                "\ngradix: line 4: " + enNoDigit + "\ngradix: line 5: " + enNoDigit +
                "\ngradix: line 6: " + enNoDigit + "\n",
            1},
        Row{"ArgumentWithNoDigitInRussian",
            {.from = C, .fromArguments = true, .values = {"", "36,6"}},
            "",
            l36 + "\n",
            "gradix: value 1: " + ruNoDigit + "\n",
            1},
        Row{"BeyondTheRange",
            {.from = C, .language = en},
            "1E308\n-40\n1e999\n",
            lm40 + "\n",
            "gradix: line 1: The value is out of range\n"
            "gradix: line 3: The value is out of range\n",
            1},
        Row{"AtAbsoluteZeroWarns",
            {.from = K, .fromArguments = true, .values = {"0"}},
            "",
            l0k + "\n",
            "gradix: value 1: " + ruWarning + "\n",
            0},
        Row{"BelowAbsoluteZeroWarnsInEnglish",
            {.from = Scale::Reaumur, .language = en},
            "-300\n",
            "-300° R = -375° C = -643° F = -101.85° K\n",
            "gradix: line 1: " + enWarning + "\n",
            0},
        Row{"NulAndInvalidUtf8Refused",
            {.from = C, .language = en},
            "3\0"
            "6,6\n36\xb0\n-40\n"s,
            lm40 + "\n",
            "gradix: line 1: The text holds a NUL character: it is not UTF-8 text\n"
            "gradix: line 2: The text is not valid UTF-8\n",
            1},
        Row{"Crlf",
            {.from = C, .crlf = true, .fromArguments = true, .values = {"36,6", "-40"}},
            "",
            l36 + "\r\n" + lm40 + "\r\n",
            "",
            0},
        Row{"HeaderRussian",
            {.from = C, .header = Language::Russian},
            "36,6\n",
            ruHeader + "\n" + l36 + "\n",
            "",
            0},
        Row{"HeaderEnglishWithCrlf",
            {.from = C, .header = en, .crlf = true},
            "36,6\n",
            enHeader + "\r\n" + l36 + "\r\n",
            "",
            0},
        Row{"HeaderAlone", {.from = C, .header = en}, "", enHeader + "\n", "", 0},
        Row{"Stamp",
            {.from = C, .stamp = true},
            "36,6\n-40\n",
            l36 + "\t( 14:05:09    03.11.2007 )\n" + lm40 + "\t( 14:05:09    03.11.2007 )\n",
            "",
            0}),
    [](const auto& row) { return std::string(row.param.name); });

// An input whose reading fails as a folder's does.
class FailingInput : public std::streambuf {
protected:
    // The stream's reading functions catch this exception and set badbit instead of passing it on,
    // unless the stream's exception mask asks for it. errno is set first because it carries the
    // reason the message must name.
    int_type underflow() override {
        errno = EISDIR;
        throw std::ios_base::failure("read");
    }
};

TEST(ColumnFailures, UnreadableInputEndsWithTheSystemsWords) {
    FailingInput buffer;
    std::istream in(&buffer);
    MemoryFile out;
    const Outcome outcome = run({.from = C}, in, out.file());
    // Read from `out` itself: outcome.output is empty in this overload whatever was written.
    EXPECT_EQ(out.text(), "");
    EXPECT_EQ(outcome.errors, std::string("gradix: the standard input could not be read: ") +
                                  std::strerror(EISDIR) + "\n");
    EXPECT_EQ(outcome.status, 1);
}

TEST(ColumnFailures, UnwritableOutputEndsWithTheSystemsWords) {
    // On Linux every write to this device fails with ENOSPC. The file is buffered, so two short
    // lines may fail only when flushed.
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    std::istringstream in("36,6\n-40\n");
    // The outcome is complete before fclose() runs, so the error has to be noticed inside
    // convertColumn(), not left to the closing of the file.
    const Outcome outcome = run({.from = C}, in, full);
    std::fclose(full);
    EXPECT_EQ(outcome.errors, std::string("gradix: the standard output could not be written: ") +
                                  std::strerror(ENOSPC) + "\n");
    EXPECT_EQ(outcome.status, 1);
}

} // namespace
} // namespace gradix
