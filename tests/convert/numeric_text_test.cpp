// SPDX-License-Identifier: MIT
#include "convert/numeric_text.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>

namespace gradix {
namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double largest = std::numeric_limits<double>::max();
constexpr double smallestSubnormal = std::numeric_limits<double>::denorm_min();

// Equal including the sign of zero.
testing::AssertionResult sameDouble(double actual, double expected) {
    // == takes 0.0 and -0.0 as equal, so the sign bits are compared too. A NaN equals nothing,
    // itself included, and fails here.
    if (actual == expected && std::signbit(actual) == std::signbit(expected)) {
        return testing::AssertionSuccess();
    }
    char a[32];
    char e[32];
    *std::to_chars(a, a + sizeof a, actual).ptr = '\0';
    *std::to_chars(e, e + sizeof e, expected).ptr = '\0';
    return testing::AssertionFailure() << "read " << a << ", expected " << e;
}

struct ReadCase {
    const char* name;
    std::string text;
    double value;
};

// A row shows as its name in test listings.
void PrintTo(const ReadCase& row, std::ostream* out) {
    *out << row.name;
}

class ReadNumberTest : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadNumberTest, ReadsTheLeadingNumber) {
    const ReadCase& c = GetParam();
    EXPECT_TRUE(sameDouble(readNumber(c.text), c.value));
}

// Longer than the range of a double's exponents, so the zeros have to be weighed together with the
// written exponent: "0.", 400 zeros and "1E+300" is 10^-401 times 10^300, or 1E-101.
const std::string zeros400(400, '0');

// Blanks, tabs and line feeds are skipped anywhere, so " \t- 1\n2 . 5\t" is -12.5. Reading stops
// at the first character that cannot continue the number, and an exponent counts only if it has a
// digit: "2E+" is 2. With no leading number the result is 0. Overflow gives an infinity and
// underflow a zero, both with the text's sign. 3E-324 is more than half of the smallest subnormal
// and rounds up to it, while 123E-330, which is 1.23E-328, rounds to 0.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReadNumberTest,
    testing::Values(
        ReadCase{"Empty", "", 0}, ReadCase{"Whole", "212", 212}, ReadCase{"Fraction", "36.6", 36.6},
        ReadCase{"LeadingPlus", "+5", 5}, ReadCase{"LeadingMinus", "-40", -40},
        ReadCase{"NegativeZero", "-0", -0.0}, ReadCase{"BlanksInside", "1 000", 1000},
        ReadCase{"BlanksTabsLineFeedsAnywhere", " \t- 1\n2 . 5\t", -12.5},
        ReadCase{"BlankBeforeWrittenValue", " 373.15", 373.15},
        ReadCase{"TrailingLettersIgnored", "100abc", 100},
        ReadCase{"SecondPointEnds", "1.2.3", 1.2}, ReadCase{"CommaEnds", "36,6", 36},
        ReadCase{"PointFirst", ".5", 0.5}, ReadCase{"PointLast", "5.", 5},
        ReadCase{"PointThenExponent", "5.E2", 500}, ReadCase{"PointAlone", ".", 0},
        ReadCase{"SignAlone", "-", 0}, ReadCase{"SignThenPoint", "+.", 0},
        ReadCase{"TwoSigns", "--5", 0}, ReadCase{"MixedSigns", "+-5", 0},
        ReadCase{"LettersFirst", "abc12", 0}, ReadCase{"BlankOnly", " ", 0},
        ReadCase{"ExponentUpper", "1.5E3", 1500}, ReadCase{"ExponentLower", "1.5e3", 1500},
        ReadCase{"ExponentPlus", "1E+20", 1e20}, ReadCase{"ExponentMinus", "-1.5E-07", -1.5e-7},
        ReadCase{"ExponentWithBlanks", "2 E - 0 3", 0.002},
        ReadCase{"ExponentWithoutDigits", "1E", 1}, ReadCase{"ExponentSignWithoutDigits", "2E+", 2},
        ReadCase{"ExponentFollowedByLetter", "3Ex", 3},
        ReadCase{"OtherExponentLetterEnds", "1.5D3", 1.5}, ReadCase{"NoHexPrefix", "0x10", 0},
        ReadCase{"NoOctalPrefix", "010", 10}, ReadCase{"NoInf", "inf", 0},
        ReadCase{"NoNegativeInf", "-inf", 0}, ReadCase{"NoInfinity", "infinity", 0},
        ReadCase{"NoNan", "nan", 0},
        ReadCase{"LargestFifteenDigits", "1.79769313486231E+308", 1.79769313486231e308},
        ReadCase{"LargestDouble", "1.7976931348623157E+308", largest},
        ReadCase{"RoundsPastLargest", "1.79769313486232E+308", infinity},
        ReadCase{"Overflow", "1E+400", infinity},
        ReadCase{"NegativeOverflow", "-1E+400", -infinity},
        ReadCase{"HugeExponentDigits", "1E99999999999999999999999", infinity},
        ReadCase{"ZeroWithHugeExponent", "0E99999999999999999999999", 0},
        ReadCase{"Underflow", "1E-400", 0}, ReadCase{"NegativeUnderflow", "-1E-400", -0.0},
        ReadCase{"UnderflowWithManyDigits", "123E-330", 0},
        ReadCase{"SmallestSubnormal", "4.94065645841247E-324", smallestSubnormal},
        ReadCase{"RoundsUpToSmallestSubnormal", "3E-324", smallestSubnormal},
        ReadCase{"Subnormal", "4E-320", 4e-320},
        ReadCase{"LeadingZerosInFraction", "0." + zeros400 + "1E+300", 1e-101},
        ReadCase{"LeadingZerosUnderflow", "0." + zeros400 + "1E+10", 0},
        ReadCase{"TrailingZerosOverflow", "1" + zeros400 + "E-50", infinity},
        ReadCase{"TrailingZerosInRange", "1" + zeros400 + "E-300", 1e100},
        ReadCase{"DigitsPastTheRange", "-1" + zeros400, -infinity},
        // 2^53 + 1 lies halfway between two doubles: the tie goes to the even
        // one, a nonzero digit far out decides it upwards.
        ReadCase{"HalfwayTiesToEven", "9 007 199 254 740 993", 9007199254740992.0},
        ReadCase{"DigitFarOutBreaksTheTie", "9007199254740993." + std::string(5000, '0') + "1",
                 9007199254740994.0},
        ReadCase{"ManyLeadingZeros", std::string(40000, '0') + "5", 5},
        ReadCase{"ManyDigits", "1" + std::string(40000, '0') + "E-40000", 1}),
    [](const testing::TestParamInfo<ReadCase>& row) { return std::string(row.param.name); });

struct WriteCase {
    const char* name;
    double value;
    // A blank stands in the sign's place when the value is not negative; negative zero is written
    // as " 0" too.
    const char* text;
};

// A row shows as its name in test listings.
void PrintTo(const WriteCase& row, std::ostream* out) {
    *out << row.name;
}

class WriteNumberTest : public testing::TestWithParam<WriteCase> {};

TEST_P(WriteNumberTest, WritesFifteenDigitsAtMost) {
    const WriteCase& c = GetParam();
    EXPECT_EQ(writeNumber(c.value), c.text);
}

// Fixed form runs from exponent -4 to 14, and the choice is made after rounding to 15 digits.
// 0.00009999999999999995 rounds to 0.0001 and stays fixed; 999999999999999.9 rounds to
// 1000000000000000 and becomes " 1E+15". Exponents have a sign and at least two digits.
INSTANTIATE_TEST_SUITE_P(
    Values, WriteNumberTest,
    testing::Values(
        WriteCase{"Zero", 0.0, " 0"}, WriteCase{"NegativeZero", -0.0, " 0"},
        WriteCase{"Whole", 212, " 212"}, WriteCase{"NegativeWhole", -40, "-40"},
        WriteCase{"DoubleSum", 100 + 273.15, " 373.15"},
        WriteCase{"RoundedToFifteenDigits", -17.77777777777778, "-17.7777777777778"},
        WriteCase{"RoundsUp", 2.0 / 3.0, " 0.666666666666667"},
        WriteCase{"ZeroBeforePoint", 0.5, " 0.5"}, WriteCase{"NegativeBelowOne", -0.5, "-0.5"},
        WriteCase{"NoTrailingZeros", 1234.5, " 1234.5"},
        WriteCase{"FixedDownToExponentMinus4", 0.0001, " 0.0001"},
        WriteCase{"ExponentBelowMinus4", 0.00001, " 1E-05"},
        WriteCase{"RoundingLiftsIntoFixed", 0.00009999999999999995, " 0.0001"},
        WriteCase{"NegativeExponentForm", -1.5e-7, "-1.5E-07"},
        WriteCase{"FifteenWholeDigits", 999999999999999, " 999999999999999"},
        WriteCase{"ExponentFifteen", 1e15, " 1E+15"},
        WriteCase{"RoundingLiftsIntoExponentForm", 999999999999999.9, " 1E+15"},
        WriteCase{"LargeExponentForm", 1e20, " 1E+20"},
        WriteCase{"ThreeDigitExponent", 1e-100, " 1E-100"},
        WriteCase{"FifteenDigitsInExponentForm", 1.23456789012345678e20, " 1.23456789012346E+20"},
        WriteCase{"Largest", largest, " 1.79769313486232E+308"},
        WriteCase{"NegativeLargest", -largest, "-1.79769313486232E+308"},
        WriteCase{"LargestThatReadsBack", 1.79769313486231e308, " 1.79769313486231E+308"},
        WriteCase{"SmallestSubnormal", smallestSubnormal, " 4.94065645841247E-324"},
        // The shortest digits that read back are 5.244439372896515e127 and
        // 9.999999999999995e226: a final 5 in the 16th digit, below which the
        // exact values lie, so they round down.
        WriteCase{"ShortestEndsInFiveRoundsDown", 5.244439372896515e127, " 5.24443937289651E+127"},
        WriteCase{"ShortestEndsInFiveStaysBelowAPower", 9.999999999999995e226,
                  " 9.99999999999999E+226"},
        WriteCase{"NinesRoundUpIntoAPower", 9.999999999999996e226, " 1E+227"}),
    [](const testing::TestParamInfo<WriteCase>& row) { return std::string(row.param.name); });

TEST(WritesBackFiniteTest, OnlyTheLargestDoublesAndNonFiniteFail) {
    EXPECT_TRUE(writesBackFinite(0.0));
    EXPECT_TRUE(writesBackFinite(1.79769313486231e308));
    EXPECT_TRUE(writesBackFinite(-1.79769313486231e308));
    EXPECT_TRUE(writesBackFinite(smallestSubnormal));
    // Fifteen digits round the largest double up to 1.79769313486232E+308, which is past the range
    // and reads back as infinity.
    EXPECT_FALSE(writesBackFinite(largest));
    EXPECT_FALSE(writesBackFinite(-largest));
    // The next double down, about 1.7976931348623155E+308, rounds to the same fifteen digits.
    EXPECT_FALSE(writesBackFinite(std::nextafter(largest, 0.0)));
    EXPECT_FALSE(writesBackFinite(infinity));
    EXPECT_FALSE(writesBackFinite(-infinity));
    EXPECT_FALSE(writesBackFinite(std::numeric_limits<double>::quiet_NaN()));
}

// The same rounding written by an independent route: printf's "%.15g" rules as
// std::to_chars implements them, with the field's sign blank and capital E.
std::string referenceText(double value) {
    char buffer[32];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15).ptr;
    std::string text(buffer, end);
    // Done before the sign blank is set: "-0" becomes "0" here and " 0" below. In the other order
    // it would end as "0" without the blank.
    if (text == "-0") {
        text = "0";
    }
    if (text.front() != '-') {
        text.insert(0, 1, ' ');
    }
    if (const auto e = text.find('e'); e != std::string::npos) {
        text[e] = 'E';
    }
    return text;
}

// writeNumber takes the shortest digits that read back where they settle the
// rounding; the values where that is closest to going wrong: 16 digits ending
// in 5 and their neighbours, short decimals, the conversions' results over
// them, values beside powers of ten.
TEST(RoundTripTest, WritesTheFixedPrecisionRoundingOfNearTies) {
    // The fixed seed gives the same values on each run with the same library, so a failure can be
    // repeated.
    std::mt19937_64 generator(20261219);
    // Fifteen digits come from the generator; the 5 appended below makes the sixteenth.
    // 123456789012345 becomes 1234567890123455, which still fits a long long.
    std::uniform_int_distribution<long long> sixteenDigits(100'000'000'000'000,
                                                           999'999'999'999'999);
    std::uniform_int_distribution<int> exponent(-320, 308);
    std::uniform_int_distribution<int> length(1, 17);
    std::uniform_real_distribution<double> unit(0, 1);
    // ASSERT_EQ returns only from this lambda, so the loop goes on after a failure. Values that
    // overflowed are passed over: an exponent of 308 can give, for example, 5E+308, which reads as
    // infinity.
    const auto check = [](double value) {
        if (std::isfinite(value)) {
            ASSERT_EQ(writeNumber(value), referenceText(value))
                << "bits " << std::bit_cast<std::uint64_t>(value);
        }
    };
    for (int i = 0; i < 200'000; ++i) {
        // The 15 is taken off because the tie is written as 16 whole digits: an exponent of 0
        // gives 1234567890123455e-15, that is 1.234567890123455.
        const std::string tie = std::to_string(sixteenDigits(generator) * 10 + 5) + "e" +
                                std::to_string(exponent(generator) - 15);
        const double near = readNumber(tie);
        // near is only the double closest to the tie and may lie on either side of it, so its
        // neighbours in both directions are checked as well.
        check(near);
        check(-near);
        check(std::nextafter(near, 0.0));
        check(std::nextafter(near, infinity));

        const int digits = length(generator);
        const auto whole = static_cast<long long>(unit(generator) * std::pow(10.0, digits));
        // The range of exponents keeps the reading at 10^18 or below. With three digits it runs
        // from -9 to 15, so 366 with exponent -1 is the everyday 36.6.
        const double reading = readNumber(std::to_string(whole) + "e" +
                                          std::to_string(std::uniform_int_distribution<int>(
                                              -digits - 6, 18 - digits)(generator)));
        check(reading);
        check(9.0 / 5.0 * reading + 32);
        check(reading * (4.0 / 5.0));
        check(reading + 273.15);
        check((reading - 32) * (5.0 / 9.0));

        // Beside a power of ten, rounding can carry through a row of nines and raise the exponent,
        // as when 9.999999999999996E+226 becomes 1E+227.
        const double power = std::pow(10.0, exponent(generator));
        check(std::nextafter(power, 0.0));
        check(std::nextafter(power, infinity));
    }
}

// The double nearest to the decimal a text shows.
double shownValue(const std::string& text) {
    // std::from_chars accepts a leading minus but no blank, so the blank in the sign's place is
    // stepped over.
    const std::size_t start = text.front() == ' ' ? 1 : 0;
    double value = 0;
    std::from_chars(text.data() + start, text.data() + text.size(), value);
    return value;
}

TEST(RoundTripTest, WrittenTextReadsBackToTheValueItShows) {
    std::mt19937_64 generator(20240611);
    int checked = 0;
    for (int i = 0; i < 1'000'000; ++i) {
        // Random bits reach subnormals and the extremes of the range, which a uniform draw of
        // values would hardly hit. NaN and infinities turn up too and are filtered next.
        const double value = std::bit_cast<double>(generator());
        if (!writesBackFinite(value)) {
            continue; // NaN, infinities and the very largest doubles
        }
        ++checked;
        const std::string text = writeNumber(value);
        ASSERT_EQ(text, referenceText(value)) << "bits " << std::bit_cast<std::uint64_t>(value);
        const double read = readNumber(text);
        // Compared with the value the text shows, not with the one written: fifteen digits do not
        // tell all doubles apart, so the original can be lost in writing.
        ASSERT_TRUE(sameDouble(read, shownValue(text))) << text;
        // Writing the value just read must give the same text, so a text does not drift when it is
        // read and written again and again.
        ASSERT_EQ(writeNumber(read), text);
    }
    // About 488 of a million patterns are expected to be NaN or infinity, which leaves some
    // 999,500. The bound fails the test if writesBackFinite() starts to reject many more, which
    // would leave the loop with little to check.
    EXPECT_GT(checked, 999'000); // only NaN and infinity patterns are skipped, about 1 in 2048
}

} // namespace
} // namespace gradix
