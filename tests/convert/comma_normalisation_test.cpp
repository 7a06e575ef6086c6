// SPDX-License-Identifier: MIT
#include "convert/comma_normalisation.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace gradix {
namespace {

struct TochkaCase {
    const char* name;
    std::string workText;
    std::string fixedText;
};

// Repeats "1,2;" up to `length` characters, so the text has commas all along.
std::string longTextWithCommas(std::size_t length) {
    std::string text;
    // Each round adds four characters, so the text can overshoot by up to three and is then cut.
    // For 32766, 8192 rounds give 32768 characters, and the cut leaves "1," at the end, with a
    // comma in the last place.
    while (text.size() < length) {
        text += "1,2;";
    }
    text.resize(length);
    return text;
}

// Builds the expected text with std::replace, without commaToPoint(). The copy taken by value
// leaves the caller's text as it was.
std::string withPoints(std::string text) {
    std::replace(text.begin(), text.end(), ',', '.');
    return text;
}

// A row shows as its name in test listings.
void PrintTo(const TochkaCase& row, std::ostream* out) {
    *out << row.name;
}

class TochkaTest : public testing::TestWithParam<TochkaCase> {};

TEST_P(TochkaTest, TurnsEveryCommaIntoAPoint) {
    const TochkaCase& c = GetParam();
    EXPECT_EQ(commaToPoint(c.workText), c.fixedText);
}

// Only the comma's own byte may change. The bytes of a multi-byte UTF-8 character are 0x80 or
// above, so none of them can equal the comma's 0x2C, and the degree sign comes through whole.
INSTANTIATE_TEST_SUITE_P(
    Texts, TochkaTest,
    testing::Values(
        TochkaCase{"DecimalComma", "36,6", "36.6"}, TochkaCase{"LoneComma", ",", "."},
        TochkaCase{"SeveralCommas", "1,2,3", "1.2.3"},
        TochkaCase{"NegativeFraction", "-0,5", "-0.5"},
        TochkaCase{"NoCommaUnchanged", "12abc", "12abc"}, TochkaCase{"SingleBlankKept", " ", " "},
        TochkaCase{"Empty", "", ""},
        TochkaCase{"BlanksAndPointsKept", " 1 000,5 . ", " 1 000.5 . "},
        TochkaCase{"Utf8BytesUnchanged", "36,6 \xC2\xB0\xD0\xA1,", "36.6 \xC2\xB0\xD0\xA1."},
        TochkaCase{"Length32766", longTextWithCommas(32766), withPoints(longTextWithCommas(32766))},
        TochkaCase{"Length32767", longTextWithCommas(32767), withPoints(longTextWithCommas(32767))},
        TochkaCase{"Length40000", longTextWithCommas(40000),
                   withPoints(longTextWithCommas(40000))}),
    [](const testing::TestParamInfo<TochkaCase>& row) { return std::string(row.param.name); });

TEST(TochkaTest, LongTextKeepsItsLengthAndLosesAllCommas) {
    const std::string fixed = commaToPoint(longTextWithCommas(40000));
    EXPECT_EQ(fixed.size(), 40000u);
    EXPECT_EQ(fixed.find(','), std::string::npos);
    // 40000 is 10000 whole repeats of four characters, so the last four are a complete "1.2;" and
    // not a cut one.
    EXPECT_EQ(fixed.substr(39996), "1.2;");
}

using Written = std::array<std::optional<std::string>, 4>;

// nullopt in written means that the field is not to be written at all, which differs from writing
// an empty text.
struct ProverCase {
    const char* name;
    FieldTexts fields;
    Written written;
};

// A row shows as its name in test listings.
void PrintTo(const ProverCase& row, std::ostream* out) {
    *out << row.name;
}

class ProverTest : public testing::TestWithParam<ProverCase> {};

TEST_P(ProverTest, WritesBackEveryNonEmptyField) {
    const ProverCase& c = GetParam();
    EXPECT_EQ(normaliseFields(c.fields), c.written);
}

// A field is written back when it is not empty, whether or not it changed: "12abc" returns as
// itself, while "" gives nullopt. In AllEmpty the bare {} makes an array of four nullopts.
INSTANTIATE_TEST_SUITE_P(Fields, ProverTest,
                         testing::Values(ProverCase{"CommasInTwoFieldsEmptyOnesLeftAlone",
                                                    {"1,5", "", "2,5", ""},
                                                    {"1.5", std::nullopt, "2.5", std::nullopt}},
                                         ProverCase{"UnchangedTextsStillWrittenBack",
                                                    {" ", "12abc", "36.6", ","},
                                                    {" ", "12abc", "36.6", "."}},
                                         ProverCase{"AllEmpty", {"", "", "", ""}, {}},
                                         ProverCase{"EveryFieldNotOnlyTheInput",
                                                    {"-0,5", "0,1", "2,25", "3,"},
                                                    {"-0.5", "0.1", "2.25", "3."}}),
                         [](const testing::TestParamInfo<ProverCase>& row) {
                             return std::string(row.param.name);
                         });

} // namespace
} // namespace gradix
