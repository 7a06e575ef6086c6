// SPDX-License-Identifier: MIT
#include "report/report_file.h"
#include "report/report_line.h"
#include "report/running_report.h"
#include "tests/support/resident_memory.h"

#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace gradix {
namespace {

std::string fileBytes(const RunningReport& report) {
    return report.text(ReportCopy::File).str() + std::string(reportFileEnd);
}

std::string clipboardText(const RunningReport& report) {
    return report.text(ReportCopy::Clipboard).str();
}

TEST(RunningReport, FileBytesAfterSeveralLines) {
    RunningReport report;
    report.restart("Calculations were carried out(spent) Borvin Mestrago's by program ( a@b.c )");
    report.append(reportLine(Scale::Celsius, {"100", "212", "80", "373.15"}, ""), true, true);
    report.append(reportLine(Scale::Kelvin, {"-273.15", "-459.67", "-218.52", "0"},
                             "\t( 23:59:59    31.12.2007 )"),
                  true, true);
    const std::string expected =
        "Calculations were carried out(spent) Borvin Mestrago's by program ( a@b.c )\r\n"
        "100\xC2\xB0 C = 212\xC2\xB0 F = 80\xC2\xB0 R = 373.15\xC2\xB0 K\r\n"
        "0\xC2\xB0 K = -273.15\xC2\xB0 C = -459.67\xC2\xB0 F = -218.52\xC2\xB0 R"
        "\t( 23:59:59    31.12.2007 )\r\n";
    // The clipboard gets the copy exactly; the file one more line end.
    EXPECT_EQ(clipboardText(report), expected);
    EXPECT_EQ(fileBytes(report), expected + "\r\n");
    EXPECT_EQ(report.text(ReportCopy::File).size(), expected.size());
}

TEST(RunningReport, EachCopyHoldsTheLinesOfItsOwnBox) {
    // Check1 and Check2 as they were at each calculation.
    struct Calculation {
        const char* line;
        bool toFile;
        bool toClipboard;
    };
    const Calculation calculations[] = {
        {"1\r\n", true, true},   {"2\r\n", true, false}, {"3\r\n", false, true},
        {"4\r\n", false, false}, {"5\r\n", true, false}, {"6\r\n", true, true},
    };
    RunningReport report;
    report.restart("H");
    for (const Calculation& c : calculations)
        report.append(c.line, c.toFile, c.toClipboard);
    EXPECT_EQ(fileBytes(report), "H\r\n1\r\n2\r\n5\r\n6\r\n\r\n");
    EXPECT_EQ(clipboardText(report), "H\r\n1\r\n3\r\n6\r\n");
}

TEST(RunningReport, RestartDropsEveryLineButNotATextTakenBefore) {
    RunningReport report;
    report.restart("first");
    report.append("1\r\n", true, true);
    report.append("2\r\n", true, true);
    const ReportText before = report.text(ReportCopy::Clipboard);
    report.restart("second");
    EXPECT_EQ(clipboardText(report), "second\r\n");
    report.append("3\r\n", true, true);
    EXPECT_EQ(fileBytes(report), "second\r\n3\r\n\r\n");
    EXPECT_EQ(before.str(), "first\r\n1\r\n2\r\n");
    EXPECT_FALSE(before.sameReport(report.text(ReportCopy::Clipboard)));
}

TEST(RunningReport, BeforeAnyLanguageTheCopiesHaveNoHeader) {
    RunningReport report;
    EXPECT_TRUE(report.text(ReportCopy::File).empty());
    EXPECT_EQ(fileBytes(report), "\r\n");
    report.append("1\xC2\xB0 C = 2\xC2\xB0 F = 3\xC2\xB0 R = 4\xC2\xB0 K\r\n", false, true);
    EXPECT_EQ(clipboardText(report), "1\xC2\xB0 C = 2\xC2\xB0 F = 3\xC2\xB0 R = 4\xC2\xB0 K\r\n");
    EXPECT_TRUE(report.text(ReportCopy::File).empty());
}

// A text taken earlier keeps its length and bytes while lines go on being
// added, across the buffer's blocks, and a line longer than a block is whole.
TEST(RunningReport, ATextTakenStaysAsItWasWhileTheReportGrows) {
    RunningReport report;
    report.restart("H");
    std::string expected = "H\r\n";
    std::vector<std::pair<ReportText, std::string>> taken;
    const std::string longLine = std::string(std::size_t{200} * 1024, '7') + "\r\n";
    for (int i = 0; i < 5000; ++i) {
        const std::string line = i == 2500 ? longLine : std::to_string(i) + " = line\r\n";
        report.append(line, true, true);
        expected += line;
        if (i % 997 == 0 || i == 2500)
            taken.emplace_back(report.text(ReportCopy::File), expected);
    }
    for (const auto& [text, bytes] : taken) {
        EXPECT_EQ(text.size(), bytes.size());
        EXPECT_EQ(text.str(), bytes);
    }
    EXPECT_EQ(clipboardText(report), expected);
}

// The two copies share their bytes: a line that goes to both is stored once.
TEST(RunningReport, ALineInBothCopiesIsStoredOnce) {
    RunningReport report;
    report.restart("H");
    for (int i = 0; i < 100000; ++i)
        report.append("36.6\xC2\xB0 C = 97.88\xC2\xB0 F = 29.28\xC2\xB0 R = 309.75\xC2\xB0 K\r\n",
                      true, true);
    const std::vector<std::string_view> file = report.text(ReportCopy::File).pieces();
    const std::vector<std::string_view> clip = report.text(ReportCopy::Clipboard).pieces();
    ASSERT_EQ(file.size(), clip.size());
    for (std::size_t i = 0; i < file.size(); ++i) {
        EXPECT_EQ(file[i].data(), clip[i].data());
        EXPECT_EQ(file[i].size(), clip[i].size());
    }
    // A few hundred pieces for 6 MB, not one per line.
    EXPECT_LT(file.size(), 200U);
}

// One thread adds lines while another reads what it took: every text read is
// the report as it was at some line, whole. (Run under ThreadSanitizer too.)
TEST(RunningReport, TextsReadOnAnotherThreadAreWholeReports) {
    RunningReport report;
    report.restart("H");
    std::atomic<bool> done{false};
    std::vector<ReportText> handed(2000);
    std::atomic<int> count{0};
    std::thread reader([&] {
        int seen = 0;
        while (!done || seen < count) {
            if (seen < count) {
                const std::string text = handed[static_cast<std::size_t>(seen)].str();
                ASSERT_EQ(text.size(), 3 + 4 * static_cast<std::size_t>(seen + 1));
                ASSERT_EQ(text.substr(text.size() - 4), "abc\n");
                ++seen;
            }
        }
    });
    for (int i = 0; i < 2000; ++i) {
        report.append("abc\n", true, false);
        handed[static_cast<std::size_t>(i)] = report.text(ReportCopy::File);
        count = i + 1;
    }
    done = true;
    reader.join();
}

// A report made while other memory is taken beside it (the key events of a
// flood) leaves the resident set as soon as it ends (a restart), without
// waiting for the heap to be trimmed: otherwise the memory taken after it
// keeps the heap from shrinking.
TEST(RunningReport, AnEndedReportLeavesTheResidentSetAtOnce) {
    if (!test::residentMeasurable || test::residentKiB() == 0)
        GTEST_SKIP() << "needs /proc/self/statm and glibc's own allocator";
    const std::string line(77, 'x');
    std::vector<std::unique_ptr<char[]>> beside; // outlives the report
    RunningReport report;
    report.restart("header");
    for (int i = 0; i < 400'000; ++i) { // 30 MiB
        report.append(line, true, true);
        if (i % 64 == 0)
            beside.push_back(std::make_unique<char[]>(64));
    }
    const long before = test::residentKiB();
    report.restart("header");
    const long after = test::residentKiB();
    EXPECT_GT(before - after, 24 * 1024)
        << "resident " << before << " KiB, then " << after << " KiB";
}

} // namespace
} // namespace gradix
