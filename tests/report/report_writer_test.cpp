// SPDX-License-Identifier: MIT
#include "report/report_writer.h"

#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace gradix {
namespace {

// A save that records what it was given and, while held, blocks until let go:
// the test decides when the disk is slow.
class FakeDisk {
public:
    FileResult save(const std::string& path, const ReportText& text) {
        std::unique_lock lock(mutex_);
        saves_.push_back(path + "|" + text.str());
        ++started_;
        changed_.notify_all();
        changed_.wait(lock, [this] { return !held_; });
        if (failures_ > 0) {
            --failures_;
            return {FileError::DiskFull, "No space left on device"};
        }
        if (inUse_) {
            return {FileError::InUse, {}};
        }
        ++succeeded_;
        changed_.notify_all();
        return {};
    }
    void hold() {
        const std::lock_guard lock(mutex_);
        held_ = true;
    }
    void letGo() {
        {
            const std::lock_guard lock(mutex_);
            held_ = false;
        }
        changed_.notify_all();
    }
    void failNext(int count) {
        const std::lock_guard lock(mutex_);
        failures_ = count;
    }
    // While set, every save is refused: another instance writes the file.
    void writtenElsewhere(bool inUse) {
        const std::lock_guard lock(mutex_);
        inUse_ = inUse;
    }
    // Waits until `n` saves have succeeded.
    void waitForSuccesses(int n) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return succeeded_ >= n; });
    }
    // Waits until the save numbered `n` (from 1) has begun.
    void waitForSave(int n) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return started_ >= n; });
    }
    std::vector<std::string> saves() {
        const std::lock_guard lock(mutex_);
        return saves_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool held_ = false;
    int failures_ = 0;
    bool inUse_ = false;
    int started_ = 0;
    int succeeded_ = 0;
    std::vector<std::string> saves_;
};

struct ReportWriterTest : ::testing::Test {
    FakeDisk disk;
    std::mutex notifyMutex;
    int notified = 0;
    RunningReport report;
    ReportWriter writer{
        [this](const std::string& path, const ReportText& text) { return disk.save(path, text); },
        [this] {
            const std::lock_guard lock(notifyMutex);
            ++notified;
        },
        std::chrono::milliseconds(1)}; // a held save is tried again at once

    void restart(std::string_view header) { report.restart(header); }
    // A calculation with the file's box set: the line joins the file's copy,
    // and the copy goes to the writer.
    std::uint64_t append(const std::string& path, std::string_view line) {
        report.append(line, true, false);
        return writer.save(path, report.text(ReportCopy::File));
    }
};

TEST_F(ReportWriterTest, SavesDuringASlowSaveCoalesceIntoOneWithTheNewestReport) {
    restart("H");
    disk.hold();
    EXPECT_EQ(append("r.txt", "1\r\n"), 1U);
    disk.waitForSave(1);
    // The caller is not held up by the save in progress.
    EXPECT_EQ(append("r.txt", "2\r\n"), 2U);
    EXPECT_EQ(append("r.txt", "3\r\n"), 3U);
    disk.letGo();
    writer.waitIdle();
    EXPECT_EQ(disk.saves(),
              (std::vector<std::string>{"r.txt|H\r\n1\r\n", "r.txt|H\r\n1\r\n2\r\n3\r\n"}));
    // Both saves succeeded before any was taken: the newer stands for both.
    const auto results = writer.takeResults();
    ASSERT_EQ(results.size(), 1U);
    EXPECT_EQ(results[0].upTo, 3U);
    EXPECT_TRUE(results[0].status);
    EXPECT_TRUE(writer.takeResults().empty());
    const std::lock_guard lock(notifyMutex);
    EXPECT_EQ(notified, 1);
}

// While the caller is busy (a flood of key presses), the saves that finish
// meanwhile must not pile up news for it: one notification stands until the
// results are taken, and a success replaces the success before it, whose
// lines it carries too. A failure keeps its place.
TEST_F(ReportWriterTest, NewsNotYetTakenIsNotifiedOnceAndSuccessesMerge) {
    restart("H");
    const auto saveLine = [this](int line) {
        append("r.txt", std::to_string(line) + "\r\n");
        writer.waitIdle();
    };
    for (int line = 1; line <= 3; ++line)
        saveLine(line);
    disk.failNext(1);
    for (int line = 4; line <= 6; ++line)
        saveLine(line);
    EXPECT_EQ(disk.saves().size(), 6U);
    {
        const std::lock_guard lock(notifyMutex);
        EXPECT_EQ(notified, 1);
    }
    const auto results = writer.takeResults();
    ASSERT_EQ(results.size(), 3U);
    EXPECT_TRUE(results[0].status);
    EXPECT_EQ(results[0].upTo, 3U);
    EXPECT_EQ(results[1].status.error, FileError::DiskFull);
    EXPECT_EQ(results[1].upTo, 4U);
    EXPECT_TRUE(results[2].status);
    EXPECT_EQ(results[2].upTo, 6U);
    // Once taken, the next news is told again.
    saveLine(7);
    const std::lock_guard lock(notifyMutex);
    EXPECT_EQ(notified, 2);
}

TEST_F(ReportWriterTest, AFailedSaveIsHandedBackAndItsLineGoesWithTheNextSave) {
    restart("H");
    disk.failNext(1);
    append("r.txt", "1\r\n");
    writer.waitIdle();
    auto results = writer.takeResults();
    ASSERT_EQ(results.size(), 1U);
    EXPECT_EQ(results[0].status.error, FileError::DiskFull);
    EXPECT_EQ(results[0].status.reason, "No space left on device");
    EXPECT_EQ(results[0].path, "r.txt");
    append("other.txt", "2\r\n");
    writer.waitIdle();
    results = writer.takeResults();
    ASSERT_EQ(results.size(), 1U);
    EXPECT_TRUE(results[0].status);
    EXPECT_EQ(disk.saves().back(), "other.txt|H\r\n1\r\n2\r\n");
}

TEST_F(ReportWriterTest, ARestartWhileLinesWaitStillSavesThemBeforeTheNewReport) {
    restart("H");
    disk.hold();
    append("r.txt", "1\r\n");
    disk.waitForSave(1);
    append("r.txt", "2\r\n");
    restart("N");
    restart("M"); // a second change of language before any line
    append("r.txt", "3\r\n");
    disk.letGo();
    writer.waitIdle();
    EXPECT_EQ(disk.saves(), (std::vector<std::string>{"r.txt|H\r\n1\r\n", "r.txt|H\r\n1\r\n2\r\n",
                                                      "r.txt|M\r\n3\r\n"}));
    // A restart alone writes nothing: the file keeps the last saved report.
    restart("Z");
    writer.waitIdle();
    EXPECT_EQ(disk.saves().size(), 3U);
}

TEST_F(ReportWriterTest, FinishWaitsForThePendingSaveWithEveryLine) {
    restart("H");
    disk.hold();
    append("r.txt", "1\r\n");
    disk.waitForSave(1);
    append("r.txt", "2\r\n");
    std::thread ending([this] { writer.finish(); });
    disk.letGo();
    ending.join();
    EXPECT_EQ(disk.saves().back(), "r.txt|H\r\n1\r\n2\r\n");
    writer.finish(); // a second end does nothing
    writer.waitIdle();
}

// Another running instance writes the file: the save is held, tried again
// until it may, and only its first result and its success are handed back.
TEST_F(ReportWriterTest, ASaveRefusedForAnotherInstanceIsHeldUntilItSucceeds) {
    restart("H");
    disk.writtenElsewhere(true);
    append("r.txt", "1\r\n");
    disk.waitForSave(3); // tried again while refused
    // Waiting for the saves does not wait for the other instance.
    writer.waitIdle();
    EXPECT_TRUE(writer.holding());
    auto results = writer.takeResults();
    ASSERT_EQ(results.size(), 1U);
    EXPECT_EQ(results[0].status.error, FileError::InUse);
    EXPECT_EQ(results[0].upTo, 1U);
    // A newer line replaces the held save; its first refusal is handed back.
    append("r.txt", "2\r\n");
    disk.waitForSave(static_cast<int>(disk.saves().size()) + 2);
    disk.writtenElsewhere(false); // the other instance ends
    disk.waitForSuccesses(1);
    writer.waitIdle();
    EXPECT_FALSE(writer.holding());
    EXPECT_EQ(disk.saves().back(), "r.txt|H\r\n1\r\n2\r\n");
    results = writer.takeResults();
    ASSERT_EQ(results.size(), 2U);
    EXPECT_EQ(results[0].status.error, FileError::InUse);
    EXPECT_EQ(results[0].upTo, 2U);
    EXPECT_TRUE(results[1].status);
    EXPECT_EQ(results[1].upTo, 2U);
    // Saved once: nothing is tried again after the success.
    append("r.txt", "3\r\n");
    disk.waitForSuccesses(2);
    writer.waitIdle();
    EXPECT_EQ(disk.saves().back(), "r.txt|H\r\n1\r\n2\r\n3\r\n");
}

// At the end a held save is tried once more, and its result handed back either
// way (the caller tells the user whether the lines were saved).
TEST_F(ReportWriterTest, FinishTriesAHeldSaveOnceMore) {
    for (const bool stillInUse : {true, false}) {
        SCOPED_TRACE(stillInUse ? "the other instance still writes" : "it has ended");
        FakeDisk slowRetries;
        RunningReport lines;
        ReportWriter ending([&](const std::string& path,
                                const ReportText& text) { return slowRetries.save(path, text); },
                            {}, std::chrono::hours(1)); // no retry but the last one
        lines.restart("H");
        lines.append("1\r\n", true, false);
        slowRetries.writtenElsewhere(true);
        ending.save("r.txt", lines.text(ReportCopy::File));
        ending.waitIdle();
        ASSERT_TRUE(ending.holding());
        ASSERT_EQ(ending.takeResults().size(), 1U);
        slowRetries.writtenElsewhere(stillInUse);
        ending.finish();
        const auto results = ending.takeResults();
        ASSERT_EQ(results.size(), 1U);
        EXPECT_EQ(results[0].status.error, stillInUse ? FileError::InUse : FileError::None);
        EXPECT_EQ(slowRetries.saves().size(), 2U);
    }
}

// Once a burst of lines stops, the thread runs its quiet action (the program
// hands freed memory back then): once per burst, and never while lines keep
// coming.
TEST(ReportWriterQuiet, RunsOnceWhenABurstOfLinesHasStopped) {
    using Clock = std::chrono::steady_clock;
    constexpr auto quiet = std::chrono::milliseconds(200);
    std::mutex mutex;
    std::condition_variable ran;
    std::vector<Clock::time_point> runs;
    ReportWriter writer([](const std::string&, const ReportText&) { return FileResult{}; }, {},
                        std::chrono::seconds(1),
                        {[&] {
                             const std::lock_guard lock(mutex);
                             runs.push_back(Clock::now());
                             ran.notify_all();
                         },
                         quiet});
    for (int burst = 1; burst <= 2; ++burst) {
        SCOPED_TRACE("burst " + std::to_string(burst));
        // A line every millisecond for three times the quiet spell.
        const Clock::time_point start = Clock::now();
        Clock::time_point lastLine = start;
        while (lastLine - start < 3 * quiet) {
            writer.reportGrew();
            lastLine = Clock::now();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::unique_lock lock(mutex);
        ASSERT_TRUE(ran.wait_for(lock, std::chrono::seconds(10),
                                 [&] { return runs.size() >= static_cast<std::size_t>(burst); }));
        EXPECT_EQ(runs.size(), static_cast<std::size_t>(burst));
        EXPECT_GE(runs.back() - lastLine, quiet);
    }
}

} // namespace
} // namespace gradix
