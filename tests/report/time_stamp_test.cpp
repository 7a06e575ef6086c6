// SPDX-License-Identifier: MIT
#include "report/time_stamp.h"

#include <gtest/gtest.h>
#include <ostream>

namespace gradix {
namespace {

// Checks how a local time becomes a short date and a full report stamp. A table of patterns runs
// through formatShortDate, one test per row, and separate tests compare whole timeStamp results,
// the clock's edges and the stamp's length. Most cases share this moment, whose one-digit day,
// hour, minute and second show where zeros are added, and whose day and month differ so that a
// swap shows.
const LocalDateTime november3{2007, 11, 3, 9, 5, 7};

struct DateCase {
    // Becomes the last part of the test's name, so GoogleTest needs it unique and made of ASCII
    // letters, digits or underscores.
    const char* name;
    LocalDateTime when;
    const char* pattern;
    const char* expected;
};

// Rows print as their names in test output.
void PrintTo(const DateCase& row, std::ostream* out) {
    *out << row.name;
}

// A year comes out with at least four digits even for "yy": 2007 gives "2007" and 987 gives
// "0987". Quotes switch pattern letters off, so "'d M y' d" copies the first three letters and
// formats only the last d, as 3.
const DateCase dateCases[] = {
    {"RussianFourDigitYear", november3, "dd.MM.yyyy", "03.11.2007"},
    {"GermanTwoDigitYearWidened", november3, "dd.MM.yy", "03.11.2007"},
    {"UsMonthFirstWithoutZeros", november3, "M/d/yy", "11/3/2007"},
    {"IsoOrder", november3, "yyyy-MM-dd", "2007-11-03"},
    {"SingleDigitsUnpadded", {2004, 2, 1, 0, 0, 0}, "d.M.yy", "1.2.2004"},
    {"LastCenturyKeepsItsCentury", {1999, 12, 31, 0, 0, 0}, "dd.MM.yy", "31.12.1999"},
    {"YearBelowOneThousandPadded", {987, 6, 5, 0, 0, 0}, "yyyy-MM-dd", "0987-06-05"},
    {"QuotedTextIsLiteral", november3, "dd.MM.yy' г.'", "03.11.2007 г."},
    {"QuotedPatternLettersStayLetters", november3, "'d M y' d", "d M y 3"},
    {"DoubledQuoteIsAQuote", november3, "dd''MM", "03'11"},
    {"DoubledQuoteInsideQuotedText", november3, "'it''s' d", "it's 3"},
    {"UnclosedQuoteRunsToTheEnd", november3, "d 'MM", "3 MM"},
    {"MonthNameFormsGiveTheNumber", november3, "d MMM yyyy", "3 11 2007"},
    {"LeadingWeekdayDroppedWithItsSeparator", november3, "dddd, dd.MM.yy", "03.11.2007"},
    {"TrailingWeekdayDroppedWithItsSeparator", november3, "dd.MM.yy ddd", "03.11.2007"},
    {"OtherCharactersCopied", november3, "yyyy/MM/dd", "2007/11/03"},
};

class ShortDateTest : public ::testing::TestWithParam<DateCase> {};

TEST_P(ShortDateTest, Formats) {
    const DateCase& c = GetParam();
    EXPECT_EQ(formatShortDate(c.when, c.pattern), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, ShortDateTest, ::testing::ValuesIn(dateCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(TimeStamp, PiecesOfTheStamp) {
    EXPECT_EQ(timeStamp(november3, "dd.MM.yyyy"), "\t( 09:05:07    03.11.2007 )");
    EXPECT_EQ(timeStamp(november3, "M/d/yy"), "\t( 09:05:07    11/3/2007 )");
    EXPECT_EQ(timeStamp(november3, "yyyy-MM-dd"), "\t( 09:05:07    2007-11-03 )");
}

TEST(TimeStamp, TwentyFourHourClockWithTwoDigitsEach) {
    // Midnight is hour 00, and 13 below stays 13.
    EXPECT_EQ(timeStamp({2007, 11, 3, 0, 0, 0}, "dd.MM.yy"), "\t( 00:00:00    03.11.2007 )");
    EXPECT_EQ(timeStamp({2007, 11, 3, 23, 59, 59}, "dd.MM.yy"), "\t( 23:59:59    03.11.2007 )");
    EXPECT_EQ(timeStamp({2007, 11, 3, 13, 4, 9}, "dd.MM.yy"), "\t( 13:04:09    03.11.2007 )");
}

TEST(TimeStamp, RussianPatternsGiveTwentySevenCharacters) {
    const LocalDateTime moments[] = {{2000, 1, 1, 0, 0, 0},
                                     {2007, 11, 3, 9, 5, 7},
                                     {2099, 12, 31, 23, 59, 59},
                                     {1999, 2, 28, 12, 30, 45}};
    for (const char* pattern : {"dd.MM.yy", "dd.MM.yyyy"}) {
        for (const LocalDateTime& when : moments) {
            // The loops share their assertions, so a failure has to name its pattern and stamp.
            SCOPED_TRACE(std::string(pattern) + " " + timeStamp(when, pattern));
            const std::string stamp = timeStamp(when, pattern);
            // 3 for the tab, bracket and space, 8 for the time, 4 spaces, 10 for the date and 2
            // for the end make 27; "dd.MM.yy" fits too because its year is widened.
            EXPECT_EQ(stamp.size(), 27u);
            EXPECT_EQ(stamp.substr(0, 3), "\t( ");
            EXPECT_EQ(stamp.substr(stamp.size() - 2), " )");
        }
    }
}

} // namespace
} // namespace gradix
