// SPDX-License-Identifier: MIT
#include "report/calculation.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace gradix {
namespace {

using Outcome = TypedCalculation::Outcome;

// Checks typed text against the report line, outcome and warning it should give: first row by row
// from a table, then with very long texts, and last with all four window fields at once. A row
// holds the input (scale, typed text, stamp) and the results the test compares. Rows for refused
// input expect an empty line, and rows without a warning or text fault leave the last two members
// at their defaults.
struct TypedCase {
    const char* name;
    Scale scale;
    std::string typed;
    std::string stamp;
    Outcome outcome;
    std::string line; // the window's report line
    bool belowAbsoluteZero = false;
    TextFault fault = TextFault::None;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TypedCase; a failing row then shows its name instead of a dump of its bytes.
void PrintTo(const TypedCase& row, std::ostream* out) {
    *out << row.name;
}

// Must stand above the table: both are initialised at run time in order of definition, and rows
// copy this string.
const std::string stamp = "\t( 09:05:07    03.11.2007 )";

// 1E308 fits a double, but 1.8 times it passes the largest one (about 1.798E308), so there only a
// result overflows, while 1E309 is already too large as typed. "1,2,3" becomes "1.2.3" and counts
// as 1.2, since 1.2 * 1.8 + 32 = 34.16. Some literals are split because a hex or octal escape
// would otherwise swallow the digits after it, and the NUL row passes the length 3 because a plain
// C string would end at the NUL.
const TypedCase typedCases[] = {
    {"CommaBecomesPoint", Scale::Celsius, "36,6", "", Outcome::Converted,
     "36.6° C =  97.88° F =  29.28° R =  309.75° K\r\n"},
    {"FahrenheitZero", Scale::Fahrenheit, "0", "", Outcome::Converted,
     "0° F = -17.7777777777778° C = -14.2222222222222° R =  255.372222222222° K\r\n"},
    {"ReaumurWithStamp", Scale::Reaumur, "80", stamp, Outcome::Converted,
     "80° R =  100° C =  212° F =  373.15° K\t( 09:05:07    03.11.2007 )\r\n"},
    {"ZeroKelvinWarns", Scale::Kelvin, "0", "", Outcome::Converted,
     "0° K = -273.15° C = -459.67° F = -218.52° R\r\n", true},
    {"AbsoluteZeroCelsiusWarns", Scale::Celsius, "-273,15", "", Outcome::Converted,
     "-273.15° C = -459.67° F = -218.52° R =  0° K\r\n", true},
    {"RoundedCelsiusWarnsAboveZeroKelvin", Scale::Kelvin, "1E-13", "", Outcome::Converted,
     "1E-13° K = -273.15° C = -459.67° F = -218.52° R\r\n", true},
    {"JustAboveAbsoluteZero", Scale::Kelvin, "0.001", "", Outcome::Converted,
     "0.001° K = -273.149° C = -459.6682° F = -218.5192° R\r\n"},
    {"EmptyFieldReadsAsZero", Scale::Celsius, "", "", Outcome::Converted,
     "° C =  32° F =  0° R =  273.15° K\r\n"},
    {"TextAfterTheNumberStaysInTheLine", Scale::Celsius, "100abc", "", Outcome::Converted,
     "100abc° C =  212° F =  80° R =  373.15° K\r\n"},
    {"SeveralCommas", Scale::Celsius, "1,2,3", "", Outcome::Converted,
     "1.2.3° C =  34.16° F =  0.96° R =  274.35° K\r\n"},
    {"CarriageReturnOfCrLfInput", Scale::Fahrenheit, "212\r", "", Outcome::Converted,
     "212° F =  100° C =  80° R =  373.15° K\r\n"},
    {"ControlCharactersLeftOutAsByAPaste", Scale::Kelvin,
     "\x1b"
     "3\x7f"
     "10\t,5",
     "", Outcome::Converted, "310.5° K =  37.35° C =  99.23° F =  29.88° R\r\n"},
    {"EntryBeyondTheRange", Scale::Celsius, "1E309", "", Outcome::OutOfRange, ""},
    {"ResultBeyondTheRange", Scale::Celsius, "1E308", stamp, Outcome::OutOfRange, ""},
    {"NulIsNoText", Scale::Celsius,
     std::string("3\0"
                 "6",
                 3),
     "", Outcome::NotText, "", false, TextFault::Nul},
    {"Latin1IsNoText", Scale::Celsius, "36\xB0", "", Outcome::NotText, "", false,
     TextFault::InvalidUtf8},
};

class TypedCalculationTest : public ::testing::TestWithParam<TypedCase> {};

TEST_P(TypedCalculationTest, GivesTheWindowsLine) {
    const TypedCase& c = GetParam();
    TypedCalculation result;
    // Stale values go in first, so rows that expect an empty line or no warning fail if
    // calculateTyped leaves an earlier result standing.
    result.line = "left over";
    result.belowAbsoluteZero = true;
    calculateTyped(c.scale, c.typed, c.stamp, result);
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(result.line, c.line);
    EXPECT_EQ(result.belowAbsoluteZero, c.belowAbsoluteZero);
    EXPECT_EQ(result.fault, c.fault);
}

INSTANTIATE_TEST_SUITE_P(Values, TypedCalculationTest, ::testing::ValuesIn(typedCases),
                         [](const auto& row) { return std::string(row.param.name); });

// Texts of any length: a field holds them whole, comma normalisation has no
// length limit, and the line carries the text as typed.
TEST(TypedCalculation, LongTextsConvertWhole) {
    std::string blanks = "5" + std::string(99'999, ' ');
    TypedCalculation result;
    calculateTyped(Scale::Celsius, blanks, "", result);
    ASSERT_EQ(result.outcome, Outcome::Converted);
    EXPECT_EQ(result.line, blanks + "° C =  41° F =  4° R =  278.15° K\r\n");

    // Past 32,766 characters with commas in it, every comma still becomes a point.
    std::string commas = "1,5";
    // Gives 3 + 2 * 20,000 = 40,003 characters. The number ends before the second point, so the
    // value converted is 1.5: 1.5 * 1.25 = 1.875° C.
    for (int i = 0; i < 20'000; ++i) {
        commas += ",0";
    }
    std::string points = commas;
    std::replace(points.begin(), points.end(), ',', '.');
    calculateTyped(Scale::Reaumur, commas, "", result);
    ASSERT_EQ(result.outcome, Outcome::Converted);
    EXPECT_EQ(result.line, points + "° R =  1.875° C =  35.375° F =  275.025° K\r\n");
}

// The window's Enter: every non-empty field is normalised and written back,
// also when the conversion is refused; the other fields take the results.
TEST(Calculation, NormalisesEveryFieldThenConverts) {
    // Fields are in the order C, F, R, K. A single blank counts as non-empty and is written back,
    // while the empty field gives nullopt.
    const Calculation c = calculate(Scale::Celsius, {"1,5", "", "2,5", " "});
    EXPECT_EQ(c.normalised[0], "1.5");
    EXPECT_EQ(c.normalised[1], std::nullopt);
    EXPECT_EQ(c.normalised[2], "2.5");
    EXPECT_EQ(c.normalised[3], " ");
    // FAIL returns: clang-tidy sees this check, not the one in ASSERT_TRUE.
    if (!c.conversion) {
        FAIL() << "no conversion";
    }
    // The typed field has no leading blank but the results do, hence the two blanks after "=" in
    // the report lines above.
    EXPECT_EQ(c.conversion->texts, (FieldTexts{"1.5", " 34.7", " 1.2", " 274.65"}));
    EXPECT_FALSE(c.conversion->belowAbsoluteZero);

    const Calculation refused = calculate(Scale::Kelvin, {"", "3,5", "", "1E309"});
    EXPECT_EQ(refused.normalised[1], "3.5");
    EXPECT_EQ(refused.normalised[3], "1E309");
    EXPECT_FALSE(refused.conversion);
}

} // namespace
} // namespace gradix
