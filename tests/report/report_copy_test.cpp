// SPDX-License-Identifier: MIT
#include "report/report_copy.h"
#include "report/report_line.h"

#include <gtest/gtest.h>

namespace gradix {
namespace {

// Checks the exact bytes a ReportCopy builds up: restart sets the header line, append adds
// finished lines behind it, and reportFileText derives the file's content from the copy.
TEST(ReportCopy, FileBytesAfterSeveralLines) {
    ReportCopy copy;
    copy.restart("Calculations were carried out(spent) Borvin Mestrago's by program ( a@b.c )");
    copy.append(reportLine(Scale::Celsius, {"100", "212", "80", "373.15"}, ""));
    // The fields stay in the order C, F, R, K whichever scale was typed; reportLine moves the
    // typed 0° K to the front.
    copy.append(reportLine(Scale::Kelvin, {"-273.15", "-459.67", "-218.52", "0"},
                           "\t( 23:59:59    31.12.2007 )"));
    const std::string expected =
        "Calculations were carried out(spent) Borvin Mestrago's by program ( a@b.c )\r\n"
        "100\xC2\xB0 C = 212\xC2\xB0 F = 80\xC2\xB0 R = 373.15\xC2\xB0 K\r\n"
        "0\xC2\xB0 K = -273.15\xC2\xB0 C = -459.67\xC2\xB0 F = -218.52\xC2\xB0 R"
        "\t( 23:59:59    31.12.2007 )\r\n";
    // The clipboard gets the copy exactly; the file one more line end.
    EXPECT_EQ(copy.text(), expected);
    EXPECT_EQ(reportFileText(copy), expected + "\r\n");
}

// A restart replaces the header as well as the lines, and later lines follow the new header.
TEST(ReportCopy, RestartDropsEveryLine) {
    ReportCopy copy;
    copy.restart("first");
    copy.append("1\r\n");
    copy.append("2\r\n");
    copy.restart("second");
    EXPECT_EQ(copy.text(), "second\r\n");
    copy.append("3\r\n");
    EXPECT_EQ(reportFileText(copy), "second\r\n3\r\n\r\n");
}

// Without a restart there is not even an empty header line, so the file text of an empty copy is
// just its closing line end.
TEST(ReportCopy, BeforeAnyLanguageTheCopyHasNoHeader) {
    ReportCopy copy;
    EXPECT_TRUE(copy.empty());
    EXPECT_EQ(reportFileText(copy), "\r\n");
    copy.append("1\xC2\xB0 C = 2\xC2\xB0 F = 3\xC2\xB0 R = 4\xC2\xB0 K\r\n");
    EXPECT_FALSE(copy.empty());
    EXPECT_EQ(copy.text(), "1\xC2\xB0 C = 2\xC2\xB0 F = 3\xC2\xB0 R = 4\xC2\xB0 K\r\n");
}

} // namespace
} // namespace gradix
