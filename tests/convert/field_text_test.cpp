// SPDX-License-Identifier: MIT
#include "convert/field_text.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <utility>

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

// Literals are split after some escapes because \x takes in each hex digit that follows: "\x1b"
// "0" written as one would be the single escape 1b0. Removed characters leave no gap or
// substitute: "1", U+202E, "-", U+202C, "5" becomes "1-5".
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
    // Invisible, they could make an editor show the line in another order
    // than the one converted: "1" U+202E "-" reads as a negative reading.
    {"RightToLeftOverrideAndPopGo",
     "1\xE2\x80\xAE-\xE2\x80\xAC"
     "5",
     "1-5"},
    {"IsolatesGo",
     "\xE2\x81\xA6"
     "2\xE2\x81\xA7"
     "3\xE2\x81\xA8"
     "4\xE2\x81\xA9",
     "234"},
    {"ZeroWidthCharactersAndByteOrderMarkGo",
     "\xEF\xBB\xBF"
     "1\xE2\x80\x8B"
     "2\xE2\x80\x8F"
     "3\xE2\x81\xA0"
     "4",
     "1234"},
    {"SoftHyphenGoes",
     "-\xC2\xAD"
     "7",
     "-7"},
    {"FormatCharacterPastTheBmpGoes", "9\xF3\xA0\x80\xB1\xF3\xA0\x81\xBF", "9"},
    {"NeighboursOfFormatCharactersStay", "\xC2\xAC\xE2\x80\x90\xE2\x81\xA5\xEF\xBB\xBE",
     "\xC2\xAC\xE2\x80\x90\xE2\x81\xA5\xEF\xBB\xBE"},
    {"Empty", "", ""},
};

class FieldTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(FieldTextTest, IsWhatTheFieldHolds) {
    // Starts filled to show that the old text is replaced, not added to. The row Empty would
    // otherwise pass even if the function left its output alone.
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

// The NUL rows pass the length 4, since a string built from the bare literal would stop at the
// first NUL, after "36". Their bytes are valid UTF-8, so only the NUL can be the reason. Among the
// others, C0 AF spends two bytes on a character that fits in one, ED A0 80 encodes the surrogate
// U+D800, and F4 90 80 80 would be U+110000, one past the last code point.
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
    // The output is emptied even when a valid character came before the fault, as in "5\xD0", so
    // no half-read text remains.
    EXPECT_EQ(text, "");
}

INSTANTIATE_TEST_SUITE_P(Faults, FieldTextFaultTest, ::testing::ValuesIn(faultCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(BreaksTheLine, IsExactlyTheControlsAndTheTwoSeparators) {
    // Covers U+0000 to U+2FFF, which takes in both separators; code points from U+3000 up are not
    // checked here.
    for (char32_t c = 0; c < 0x3000; ++c) {
        // The second range is DEL and the C1 controls, 0x7F to 0x9F. It stops before 0xA0, the
        // no-break space, which stays in a field's text.
        const bool control = c < 0x20 || (c >= 0x7F && c < 0xA0);
        EXPECT_EQ(breaksTheLine(c), control || c == 0x2028 || c == 0x2029)
            << "U+" << std::hex << static_cast<unsigned>(c);
    }
}

// Unicode 15.0's general category Cf: 170 code points in 21 ranges. The count
// over every code point catches a range cut short or run on; the rows, the
// edges of the ranges most likely to be pasted and of those past the BMP.
TEST(FormatCharacters, AreUnicodesCategoryCf) {
    std::size_t count = 0;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        count += isFormatCharacter(c) ? 1 : 0;
    }
    EXPECT_EQ(count, 170U);
    // The count alone would miss errors that cancel out, such as a range shifted by one. Where
    // both sides of an edge are listed, the pairs pin it down: 0x5FF false and 0x600 true, then
    // 0x605 true and 0x606 false.
    const std::pair<char32_t, bool> edges[] = {
        {0xAC, false},    {0xAD, true},     {0xAE, false},    {0x5FF, false},   {0x600, true},
        {0x605, true},    {0x606, false},   {0x200A, false},  {0x200B, true},   {0x200F, true},
        {0x2010, false},  {0x2029, false},  {0x202A, true},   {0x202E, true},   {0x202F, false},
        {0x2065, false},  {0x2066, true},   {0x206F, true},   {0x2070, false},  {0xFEFF, true},
        {0xFFFB, true},   {0xFFFC, false},  {0x110BD, true},  {0x1343F, true},  {0x13440, false},
        {0x1D17A, true},  {0x1D17B, false}, {0xE0000, false}, {0xE0001, true},  {0xE0002, false},
        {0xE001F, false}, {0xE0020, true},  {0xE007F, true},  {0xE0080, false}, {0x10FFFF, false},
    };
    for (const auto& [c, format] : edges) {
        // The cast makes the stream print a hex number: since C++20 a char32_t cannot be written
        // to a char stream.
        EXPECT_EQ(isFormatCharacter(c), format) << "U+" << std::hex << static_cast<unsigned>(c);
    }
}

} // namespace
} // namespace gradix
