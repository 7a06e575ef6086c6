// SPDX-License-Identifier: MIT
#include "../support/recorded_save.h"
#include "../sysinfo/temp_folder.h"
#include "report/report_file.h"
#include "report/running_report.h"

#include <chrono>
#include <csignal>
#include <ctime>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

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

// A save killed between naming its complete new file and the rename, as by a
// crash there: the recorder holds the rename until the kill. Returns the name
// the new file was left under.
std::string leftoverOfAKilledSave(const testing::TempFolder& folder, const std::string& path,
                                  const std::string& text) {
    const testing::TempFolder logs;
    const pid_t child = testing::startRecordedSave(path, text, logs / "calls", 60);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    bool renaming = false;
    while (!renaming && std::chrono::steady_clock::now() < deadline) {
        for (const std::vector<std::string>& call : testing::recordedCalls(logs / "calls")) {
            renaming = renaming || call[0] == "rename";
        }
        if (!renaming) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(renaming) << "the save never reached its rename";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    std::string leftover;
    for (const std::string& name : folder.names()) {
        if (name != "gradix.txt") {
            leftover = name;
        }
    }
    return leftover;
}

class KilledSave : public ::testing::Test {
protected:
    void SetUp() override {
        if (testing::preloadRefused) {
            GTEST_SKIP() << testing::preloadRefusedReason;
        }
        testing::writeFile(path, "Old\r\n\r\n");
        leftover = leftoverOfAKilledSave(folder, path, "New\r\n1\r\n\r\n");
        // A complete report under the hidden name, just made: a save of
        // another instance could still be renaming it for all its age says.
        ASSERT_EQ(leftover.substr(0, 12), ".gradix.txt.");
        ASSERT_EQ(leftover.size(), 18u);
        ASSERT_EQ(testing::fileBytes(folder / leftover), "New\r\n1\r\n\r\n");
        struct stat info{};
        ASSERT_EQ(stat((folder / leftover).c_str(), &info), 0);
        ASSERT_LT(time(nullptr) - info.st_mtime, 60);
        ASSERT_EQ(testing::fileBytes(path), "Old\r\n\r\n");
    }

    testing::TempFolder folder;
    const std::string path = folder / "gradix.txt";
    std::string leftover;
    const RunningReport report = reportOf("Next", "2\r\n");
};

// While this instance holds the folder's claim no other can be saving there,
// so whatever of the file's temporary name lies there is left over, however young.
TEST_F(KilledSave, TheOwnersFirstSaveRemovesWhatItLeft) {
    ReportFile file;
    ASSERT_TRUE(file.save(path, report.text(ReportCopy::File)));
    EXPECT_EQ(testing::fileBytes(path), "Next\r\n2\r\n\r\n");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"gradix.txt"});
}

// The sweep at start-up takes the claim only for itself: another instance may
// then become the file's owner.
TEST_F(KilledSave, TheStartUpSweepRemovesWhatItLeftAndLetsTheClaimGo) {
    ReportFile::sweepLeftovers(path);
    EXPECT_EQ(folder.names(), std::vector<std::string>{"gradix.txt"});
    EXPECT_EQ(testing::fileBytes(path), "Old\r\n\r\n");
    ReportFile other;
    EXPECT_TRUE(other.save(path, report.text(ReportCopy::File)));
}

// An instance that does not hold the claim cannot tell a leftover from
// another instance's save in progress: it leaves a young one alone.
TEST_F(KilledSave, WhileAnotherInstanceOwnsTheFileAYoungLeftoverStays) {
    FileClaim owner;
    ASSERT_TRUE(owner.claim(path));
    ReportFile::sweepLeftovers(path);
    ReportFile file;
    EXPECT_EQ(file.save(path, report.text(ReportCopy::File)).error, FileError::InUse);
    EXPECT_EQ(folder.names(), (std::vector<std::string>{leftover, "gradix.txt"}));
}

} // namespace
} // namespace gradix
