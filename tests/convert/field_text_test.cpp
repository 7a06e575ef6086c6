// SPDX-License-Identifier: MIT
#include "convert/field_text.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace gradix {
namespace {

struct TextCase {
    const char* name;
    std::string bytes;
    std::string text; // what the field holds
};

void PrintTo(const TextCase& row, std::ostream* out) {
    *out << row.name;
}

const TextCase textCases[] = {
    {"PlainNumberUnchanged", "36,6", "36,6"},
    {"BlanksStay", " 1 000 ", " 1 000 "},
    {"CyrillicAndDegreeSignStay", "36,6 \xC2\xB0\xD0\xA1", "36,6 \xC2\xB0\xD0\xA1"},
    {"FourByteCharacterStays",
     "\xF0\x9F\x8C\xA1"
     "5",
     "\xF0\x9F\x8C\xA1"
     "5"},
    {"TrailingCarriageReturnGoes", "98.6\r", "98.6"},
    {"TabAndEscapeGo",
     "\t-4\x1b"
     "0",
     "-40"},
    {"DeleteAndC1ControlGo",
     "1\x7F"
     "2\xC2\x85"
     "3\xC2\x9F",
     "123"},
    {"LineAndParagraphSeparatorsGo",
     "4\xE2\x80\xA8"
     "5\xE2\x80\xA9",
     "45"},
    {"NoBreakSpaceStays",
     "1\xC2\xA0"
     "2",
     "1\xC2\xA0"
     "2"},
    {"LargestCharacterStays", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
    {"Empty", "", ""},
};

class FieldTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(FieldTextTest, IsWhatTheFieldHolds) {
    std::string text = "left over from an earlier line";
    EXPECT_EQ(toFieldText(GetParam().bytes, text), TextFault::None);
    EXPECT_EQ(text, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Texts, FieldTextTest, ::testing::ValuesIn(textCases),
                         [](const auto& row) { return std::string(row.param.name); });

struct FaultCase {
    const char* name;
    std::string bytes;
    TextFault fault;
};

void PrintTo(const FaultCase& row, std::ostream* out) {
    *out << row.name;
}

const FaultCase faultCases[] = {
    {"Nul",
     std::string("36\0"
                 "6",
                 4),
     TextFault::Nul},
    {"Utf16Text",
     std::string("3\0"
                 "6\0",
                 4),
     TextFault::Nul},
    {"LoneContinuationByte",
     "\x80"
     "5",
     TextFault::InvalidUtf8},
    {"Latin1DegreeSign", "36\xB0", TextFault::InvalidUtf8},
    {"CutOffAtTheEnd", "5\xD0", TextFault::InvalidUtf8},
    {"CutOffBeforeAnAsciiByte",
     "\xE2\x80"
     "5",
     TextFault::InvalidUtf8},
    {"OverlongTwoBytes", "\xC0\xAF", TextFault::InvalidUtf8},
    {"OverlongThreeBytes", "\xE0\x80\xAF", TextFault::InvalidUtf8},
    {"OverlongFourBytes", "\xF0\x80\x80\xAF", TextFault::InvalidUtf8},
    {"Surrogate", "\xED\xA0\x80", TextFault::InvalidUtf8},
    {"PastTheLastCharacter", "\xF4\x90\x80\x80", TextFault::InvalidUtf8},
    {"ByteFF", "1\xFF", TextFault::InvalidUtf8},
};

class FieldTextFaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FieldTextFaultTest, IsRefusedWithNothingKept) {
    std::string text = "left over";
    EXPECT_EQ(toFieldText(GetParam().bytes, text), GetParam().fault);
    EXPECT_EQ(text, "");
}

INSTANTIATE_TEST_SUITE_P(Faults, FieldTextFaultTest, ::testing::ValuesIn(faultCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(BreaksTheLine, IsExactlyTheControlsAndTheTwoSeparators) {
    for (char32_t c = 0; c < 0x3000; ++c) {
        const bool control = c < 0x20 || (c >= 0x7F && c < 0xA0);
        EXPECT_EQ(breaksTheLine(c), control || c == 0x2028 || c == 0x2029)
            << "U+" << std::hex << static_cast<unsigned>(c);
    }
}

} // namespace
} // namespace gradix
