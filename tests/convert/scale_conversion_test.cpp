// SPDX-License-Identifier: MIT
#include "convert/scale_conversion.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace gradix {
namespace {

// Fields other than the input start with a stale text, so every write shows.
FieldTexts entry(Scale input, const std::string& text) {
    // Each slot holds a text that no row expects, so a field that convertFrom leaves alone fails
    // the comparison of all four texts. The leading blank gives the stale texts the same form as a
    // written non-negative number.
    FieldTexts fields{" 999", " 999", " 999", " 999"};
    // The input's own slot takes the text exactly as given, even when it is empty or has trailing
    // letters. The rows rely on this: they expect "" and "100abc" to come back unchanged.
    fields[indexOf(input)] = text;
    return fields;
}

// One entry together with the whole outcome of a successful convertFrom call. Entries that are
// refused do not fit here, since there is no result to compare; they belong in RangeCase.
struct ConversionCase {
    const char* name;
    Scale input;
    std::string text;
    // The input's own element repeats the entry text. In the written ones a non-negative number
    // starts with a blank and a negative one with its minus sign, so " 212" and "-40" are both
    // exact expectations.
    FieldTexts expected; // C, F, R, K afterwards
    // The Celsius text read back as a number, plus 273.15. It can differ from the Kelvin field:
    // for "-459.67" F the field shows "-5.6843418860808E-14" while this value is 0. A literal 0
    // here also turns on the exact comparison in the test body.
    double kelvinCheck;
    // True at zero as well as below it: the rows expect true for a kelvinCheck of 0 and of
    // -101.85, and false for 0.001.
    bool belowAbsoluteZero;
};

// A row shows as its name in test listings.
void PrintTo(const ConversionCase& row, std::ostream* out) {
    *out << row.name;
}

class ConvertFromTest : public testing::TestWithParam<ConversionCase> {};

TEST_P(ConvertFromTest, WritesTheOtherFieldsAndTestsCelsius) {
    const ConversionCase& c = GetParam();
    // The result is empty when the entry is refused, so it must be tested before anything is read
    // through the arrow.
    const std::optional<Conversion> result = convertFrom(c.input, entry(c.input, c.text));
    // FAIL returns: clang-tidy sees this check, not the one in ASSERT_TRUE.
    if (!result) {
        FAIL() << "the entry is refused";
    }
    // Compares all four texts at once, the input's included, which also proves that the conversion
    // does not rewrite the entry.
    EXPECT_EQ(result->texts, c.expected);
    // The tolerance is absolute and still holds for the 1E+20 row: neighbouring doubles are 16384
    // apart there, so adding 273.15 leaves 1e20 unchanged.
    EXPECT_NEAR(result->kelvinCheck, c.kelvinCheck, 1e-9);
    // A near match is not enough at the boundary. A remainder of 5.7E-14 would pass the tolerance
    // above, yet it lies on the other side of the absolute zero test.
    if (c.kelvinCheck == 0) {
        EXPECT_EQ(result->kelvinCheck, 0.0); // the tested value is exactly 0, not near it
    }
    EXPECT_EQ(result->belowAbsoluteZero, c.belowAbsoluteZero);
}

// The results can be traced by hand. For -300 Réaumur, Celsius is -300 * 5/4 = -375, Fahrenheit is
// -375 * 9/5 + 32 = -643 and Kelvin is -375 + 273.15 = -101.85. The last argument turns the row's
// name into the test's name, so names must be unique and free of blanks and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Entries, ConvertFromTest,
    testing::Values(ConversionCase{"BoilingCelsius",
                                   Scale::Celsius,
                                   "100",
                                   {"100", " 212", " 80", " 373.15"},
                                   373.15,
                                   false},
                    ConversionCase{
                        "ZeroFahrenheit",
                        Scale::Fahrenheit,
                        "0",
                        {"-17.7777777777778", "0", "-14.2222222222222", " 255.372222222222"},
                        255.3722222222222,
                        false},
                    ConversionCase{"BoilingReaumur",
                                   Scale::Reaumur,
                                   "80",
                                   {" 100", " 212", "80", " 373.15"},
                                   373.15,
                                   false},
                    ConversionCase{"MinusFortyCelsius",
                                   Scale::Celsius,
                                   "-40",
                                   {"-40", "-40", "-32", " 233.15"},
                                   233.15,
                                   false},
                    ConversionCase{"BodyCelsius",
                                   Scale::Celsius,
                                   "36.6",
                                   {"36.6", " 97.88", " 29.28", " 309.75"},
                                   309.75,
                                   false},
                    ConversionCase{"EmptyCelsiusReadsZero",
                                   Scale::Celsius,
                                   "",
                                   {"", " 32", " 0", " 273.15"},
                                   273.15,
                                   false},
                    ConversionCase{"TrailingLettersKeptInInput",
                                   Scale::Celsius,
                                   "100abc",
                                   {"100abc", " 212", " 80", " 373.15"},
                                   373.15,
                                   false},
                    ConversionCase{"AbsoluteZeroCelsius",
                                   Scale::Celsius,
                                   "-273.15",
                                   {"-273.15", "-459.67", "-218.52", " 0"},
                                   0,
                                   true},
                    ConversionCase{"AbsoluteZeroKelvinStillWritesAll",
                                   Scale::Kelvin,
                                   "0",
                                   {"-273.15", "-459.67", "-218.52", "0"},
                                   0,
                                   true},
                    ConversionCase{"JustAboveAbsoluteZeroKelvin",
                                   Scale::Kelvin,
                                   "0.001",
                                   {"-273.149", "-459.6682", "-218.5192", "0.001"},
                                   0.001,
                                   false},
                    // The Celsius text rounds to "-273.15", and the test reads that text.
                    ConversionCase{"TinyKelvinTestedAfterRounding",
                                   Scale::Kelvin,
                                   "1E-13",
                                   {"-273.15", "-459.67", "-218.52", "1E-13"},
                                   0,
                                   true},
                    // Kelvin comes from the Fahrenheit reading itself, not the Celsius text.
                    ConversionCase{"AbsoluteZeroFahrenheit",
                                   Scale::Fahrenheit,
                                   "-459.67",
                                   {"-273.15", "-459.67", "-218.52", "-5.6843418860808E-14"},
                                   0,
                                   true},
                    ConversionCase{"BelowAbsoluteZeroReaumur",
                                   Scale::Reaumur,
                                   "-300",
                                   {"-375", "-643", "-300", "-101.85"},
                                   -101.85,
                                   true},
                    ConversionCase{"ExponentFormWritten",
                                   Scale::Celsius,
                                   "1E+20",
                                   {"1E+20", " 1.8E+20", " 8E+19", " 1E+20"},
                                   1e20,
                                   false}),
    [](const testing::TestParamInfo<ConversionCase>& row) { return std::string(row.param.name); });

// Pins down which number the absolute zero test reads. The two candidates differ by only about
// 2E-14, which the 1e-9 tolerance of the table test cannot tell apart, so this case compares
// exactly.
TEST(ConvertFromTest, KelvinFieldCanDifferFromTestedCelsius) {
    // 0 F: the Celsius text is rounded to 15 digits before the test reads it, the
    // Kelvin value is not computed from that text.
    const std::optional<Conversion> result =
        convertFrom(Scale::Fahrenheit, entry(Scale::Fahrenheit, "0"));
    // FAIL returns: clang-tidy sees this check, not the one in ASSERT_TRUE.
    if (!result) {
        FAIL() << "the entry is refused";
    }
    // The literal is the Celsius text of the ZeroFahrenheit row, with its 15 significant digits.
    EXPECT_EQ(result->kelvinCheck, -17.7777777777778 + 273.15);
    // The same sum from the unrounded Celsius value. If the conversion stopped going through the
    // text, kelvinCheck would become this number and both checks would fail.
    EXPECT_NE(result->kelvinCheck, (0.0 - 32) * (5.0 / 9.0) + 273.15);
}

using Kind = ConversionStep::Kind;

// One input scale and the full sequence of steps expected for it.
struct StepsCase {
    const char* name;
    Scale input;
    // Order matters, and so does the count: three writes, one for each scale other than the input,
    // and one absolute zero test among them.
    std::vector<ConversionStep> steps;
};

constexpr ConversionStep writeStep(Scale target) {
    return {Kind::Write, target};
}
// The scale is only there to fill the member. The test below compares targets for Write steps
// alone, so Celsius is not an expectation here.
constexpr ConversionStep test{Kind::AbsoluteZeroTest, Scale::Celsius};

// A row shows as its name in test listings.
void PrintTo(const StepsCase& row, std::ostream* out) {
    *out << row.name;
}

class ConversionStepsTest : public testing::TestWithParam<StepsCase> {};

// Checks the plan of a conversion without converting anything; the values are covered by
// ConvertFromTest.
TEST_P(ConversionStepsTest, FollowsTheFixedOrder) {
    const StepsCase& c = GetParam();
    const std::span<const ConversionStep> steps = conversionSteps(c.input);
    // Must be an ASSERT: with a longer result the loop would index past the end of the expected
    // vector.
    ASSERT_EQ(steps.size(), c.steps.size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        // Adds the step's index to a failure message, since kind and target alone do not tell
        // which position went wrong.
        SCOPED_TRACE(i);
        EXPECT_EQ(steps[i].kind, c.steps[i].kind);
        // A test step has no target worth comparing, so its target is left unchecked.
        if (steps[i].kind == Kind::Write) {
            EXPECT_EQ(steps[i].target, c.steps[i].target);
        }
    }
}

// In each row the test comes once Celsius is known, either as the input or as the first write.
// Kelvin input is the odd one: the test directly follows the Celsius write and two writes come
// after it, whereas the other inputs have just the Kelvin write left.
INSTANTIATE_TEST_SUITE_P(
    Inputs, ConversionStepsTest,
    testing::Values(StepsCase{"Celsius",
                              Scale::Celsius,
                              {writeStep(Scale::Fahrenheit), writeStep(Scale::Reaumur), test,
                               writeStep(Scale::Kelvin)}},
                    StepsCase{"Fahrenheit",
                              Scale::Fahrenheit,
                              {writeStep(Scale::Celsius), writeStep(Scale::Reaumur), test,
                               writeStep(Scale::Kelvin)}},
                    StepsCase{"Reaumur",
                              Scale::Reaumur,
                              {writeStep(Scale::Celsius), writeStep(Scale::Fahrenheit), test,
                               writeStep(Scale::Kelvin)}},
                    StepsCase{"Kelvin",
                              Scale::Kelvin,
                              {writeStep(Scale::Celsius), test, writeStep(Scale::Fahrenheit),
                               writeStep(Scale::Reaumur)}}),
    [](const testing::TestParamInfo<StepsCase>& row) { return std::string(row.param.name); });

// An entry at or beyond the limits of a double, and whether it is converted at all.
struct RangeCase {
    const char* name;
    Scale input;
    std::string text;
    // False means that convertFrom returns an empty optional, so no field text comes back, not
    // even one that would have been in range.
    bool converted;
};

// A row shows as its name in test listings.
void PrintTo(const RangeCase& row, std::ostream* out) {
    *out << row.name;
}

class OutOfRangeTest : public testing::TestWithParam<RangeCase> {};

TEST_P(OutOfRangeTest, RefusesTheWholeCalculation) {
    const RangeCase& c = GetParam();
    // Looks only at whether there is a result. The texts of the accepted entries are not compared
    // here.
    EXPECT_EQ(convertFrom(c.input, entry(c.input, c.text)).has_value(), c.converted);
}

// The largest double is about 1.7977E+308. An entry can fit and still fail later: 1E+308 C gives
// 1.8E+308 F, and 1.5E+308 R gives 1.875E+308 C. The opposite case is -1.79769313486231E+308 F,
// which passes because the way to the other scales makes it smaller. Underflow is no error: 1E-400
// counts as zero.
INSTANTIATE_TEST_SUITE_P(
    Entries, OutOfRangeTest,
    testing::Values(
        RangeCase{"OverflowingCelsiusEntry", Scale::Celsius, "1E+400", false},
        RangeCase{"OverflowingFahrenheitEntry", Scale::Fahrenheit, "-1E+400", false},
        RangeCase{"OverflowingReaumurEntry", Scale::Reaumur, "1E+400", false},
        RangeCase{"OverflowingKelvinEntry", Scale::Kelvin, "1E+400", false},
        RangeCase{"CelsiusTimesNineFifthsOverflows", Scale::Celsius, "1E+308", false},
        RangeCase{"ReaumurTimesFiveQuartersOverflows", Scale::Reaumur, "1.5E+308", false},
        RangeCase{"KelvinToFahrenheitOverflows", Scale::Kelvin, "-1.79769313486231E+308", false},
        // Its Celsius text would be "1.79769313486232E+308", which reads as infinity.
        RangeCase{"CelsiusTextWouldNotReadBack", Scale::Kelvin, "1.7976931348623157E+308", false},
        // Fahrenheit 1.7976931348623155E+308, a finite value whose text
        // "1.79769313486232E+308" is not; and an entry just below, which does.
        RangeCase{"FahrenheitTextWouldNotReadBack", Scale::Reaumur, "7.989747266054736E+307",
                  false},
        RangeCase{"FahrenheitTextJustReadsBack", Scale::Reaumur, "7.98974726605473E+307", true},
        RangeCase{"LargeCelsiusStillInRange", Scale::Celsius, "1E+307", true},
        RangeCase{"LargeFahrenheitStillInRange", Scale::Fahrenheit, "-1.79769313486231E+308", true},
        RangeCase{"UnderflowReadsZero", Scale::Celsius, "1E-400", true}),
    [](const testing::TestParamInfo<RangeCase>& row) { return std::string(row.param.name); });

} // namespace
} // namespace gradix
