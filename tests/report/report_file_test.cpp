// SPDX-License-Identifier: MIT
#include "../sysinfo/temp_folder.h"
#include "report/report_file.h"
#include "report/running_report.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace gradix {
namespace {

RunningReport reportOf(std::string_view header, std::string_view line) {
    RunningReport report;
    report.restart(header);
    report.append(line, true, false);
    return report;
}

TEST(ReportFile, WritesTheCopyAndOneMoreLineEnd) {
    testing::TempFolder folder;
    const std::string path = folder / "gradix.txt";
    const RunningReport report = reportOf("Header", "100° C = 212° F\r\n");

    ReportFile file;
    ASSERT_TRUE(file.save(path, report.text(ReportCopy::File)));
    EXPECT_EQ(testing::fileBytes(path), "Header\r\n100° C = 212° F\r\n\r\n");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"gradix.txt"});
}

// Two objects stand for two running instances: a claim is an open file
// description of the folder.
TEST(ReportFile, AnotherInstanceIsRefusedUntilTheFirstGoes) {
    testing::TempFolder folder;
    const std::string path = folder / "gradix.txt";
    const RunningReport first = reportOf("First", "1\r\n");
    const RunningReport second = reportOf("Second", "2\r\n");

    ReportFile secondFile;
    {
        ReportFile firstFile;
        ASSERT_TRUE(firstFile.save(path, first.text(ReportCopy::File)));
        const FileResult refused = secondFile.save(path, second.text(ReportCopy::File));
        EXPECT_EQ(refused.error, FileError::InUse);
        EXPECT_EQ(testing::fileBytes(path), "First\r\n1\r\n\r\n") << "nothing written";
        EXPECT_TRUE(firstFile.save(path, first.text(ReportCopy::File))) << "the claim is kept";
    }
    ASSERT_TRUE(secondFile.save(path, second.text(ReportCopy::File)));
    EXPECT_EQ(testing::fileBytes(path), "Second\r\n2\r\n\r\n");
}

} // namespace
} // namespace gradix
