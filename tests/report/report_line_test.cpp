// SPDX-License-Identifier: MIT
#include "report/report_line.h"

#include <gtest/gtest.h>
#include <ostream>

namespace gradix {
namespace {

// Checks how reportLine joins four field texts and a stamp into one line, using a table of rows
// and one test of the exact UTF-8 bytes. The field texts go in unchanged, so the rows can hold
// blanks, empty strings or words as well as numbers.
struct LineCase {
    const char* name;
    Scale typed;
    FieldTexts fields; // C, F, R, K
    std::string stamp;
    std::string expected;
};

// Rows print as their names in test output.
void PrintTo(const LineCase& row, std::ostream* out) {
    *out << row.name;
}

// Defined before the table, whose rows copy it during start-up in order of definition.
const std::string stamp = "\t( 09:05:07    03.11.2007 )";
// One temperature on all four scales, so the rows that use it differ only in the typed scale and
// the stamp.
const FieldTexts boiling{"100", "212", "80", "373.15"};

// The typed scale leads and the others follow in the order C, F, R, K with the typed one left out:
// Fahrenheit gives 212, 100, 80, 373.15. A blank inside a field adds to the separator's own, so "
// 1 " appears as "=  1 ° C".
const LineCase lineCases[] = {
    {"CelsiusTyped", Scale::Celsius, boiling, "", "100° C = 212° F = 80° R = 373.15° K\r\n"},
    {"FahrenheitTyped", Scale::Fahrenheit, boiling, "", "212° F = 100° C = 80° R = 373.15° K\r\n"},
    {"ReaumurTyped", Scale::Reaumur, boiling, "", "80° R = 100° C = 212° F = 373.15° K\r\n"},
    {"KelvinTypedClosesWithReaumur", Scale::Kelvin, boiling, "",
     "373.15° K = 100° C = 212° F = 80° R\r\n"},
    {"CelsiusTypedStamped", Scale::Celsius, boiling, stamp,
     "100° C = 212° F = 80° R = 373.15° K\t( 09:05:07    03.11.2007 )\r\n"},
    {"FahrenheitTypedStamped", Scale::Fahrenheit, boiling, stamp,
     "212° F = 100° C = 80° R = 373.15° K\t( 09:05:07    03.11.2007 )\r\n"},
    {"ReaumurTypedStamped", Scale::Reaumur, boiling, stamp,
     "80° R = 100° C = 212° F = 373.15° K\t( 09:05:07    03.11.2007 )\r\n"},
    {"KelvinTypedStamped", Scale::Kelvin, boiling, stamp,
     "373.15° K = 100° C = 212° F = 80° R\t( 09:05:07    03.11.2007 )\r\n"},
    {"EmptyTypedCelsiusStartsWithItsSign",
     Scale::Celsius,
     {"", "", "", ""},
     "",
     "° C = ° F = ° R = ° K\r\n"},
    {"EmptyOtherFieldGivesEmptyPiece",
     Scale::Kelvin,
     {"-273.15", "", "-218.52", "0"},
     "",
     "0° K = -273.15° C = ° F = -218.52° R\r\n"},
    {"BlanksInFieldsStay",
     Scale::Fahrenheit,
     {" 1 ", "33.8 ", "0.8", "274.15"},
     stamp,
     "33.8 ° F =  1 ° C = 0.8° R = 274.15° K\t( 09:05:07    03.11.2007 )\r\n"},
    {"NonNumericTextGoesInAsTyped",
     Scale::Reaumur,
     {"", "", "abc", ""},
     "",
     "abc° R = ° C = ° F = ° K\r\n"},
};

class ReportLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(ReportLineTest, PiecesInOrder) {
    const LineCase& c = GetParam();
    EXPECT_EQ(reportLine(c.typed, c.fields, c.stamp), c.expected);
}

// The row name becomes part of the test name, so it must be unique and made of letters and digits
// only.
INSTANTIATE_TEST_SUITE_P(Table, ReportLineTest, ::testing::ValuesIn(lineCases),
                         [](const auto& row) { return std::string(row.param.name); });

// The bytes are written as escapes here, so this check doesn't depend on how the compiler reads
// the degree signs typed in the table.
TEST(ReportLine, SignsAreUtf8DegreeBlankLetter) {
    // Inner separators are six characters, the closing sign three; the degree
    // sign is U+00B0, two bytes in UTF-8.
    EXPECT_EQ(reportLine(Scale::Celsius, {"1", "2", "3", "4"}, ""),
              "1\xC2\xB0 C = 2\xC2\xB0 F = 3\xC2\xB0 R = 4\xC2\xB0 K\r\n");
}

} // namespace
} // namespace gradix
