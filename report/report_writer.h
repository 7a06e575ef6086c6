// SPDX-License-Identifier: MIT
#pragma once

#include "report/running_report.h"
#include "sysinfo/file_store.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace gradix {

// What the report writer's thread does once a burst of new lines is over:
// `action` runs on it when the report has had no new line
// (ReportWriter::reportGrew) for `after` (in the program, returnFreedMemory).
struct QuietAction {
    std::function<void()> action;
    std::chrono::milliseconds after = std::chrono::seconds(1);
};

// The one thread that saves the report file, so that a slow disk never holds
// up the caller. The caller hands over the file's copy as it is after each new
// line (a ReportText, which costs nothing to take) and returns at once; the
// thread rewrites the whole file with it. Saves that come faster than the disk
// coalesce: the next save writes the newest report, so the file always holds a
// complete report. A failed save loses nothing: the next one writes the whole
// copy, its lines too.
//
// A save refused because another running instance writes the file
// (FileError::InUse) is held and tried again every `retryAfter` until it
// succeeds or a newer request replaces it, so that the lines are saved soon
// after that instance ends. Each request's first result is handed back; a
// retry's only once it is not InUse.
class ReportWriter {
public:
    // Writes the whole file at `path`: `text` and then reportFileEnd (in the
    // program, ReportFile::save).
    using Save = std::function<FileResult(const std::string& path, const ReportText& text)>;
    // Called on the writer's thread when a save's result waits where none
    // did; the caller then takes them (takeResults) on its own thread.
    using Notify = std::function<void()>;

    struct Result {
        std::uint64_t upTo; // the number of the newest save request it carried
        std::string path;
        FileResult status;
    };

    ReportWriter(Save save, Notify notify,
                 std::chrono::milliseconds retryAfter = std::chrono::seconds(1),
                 QuietAction quiet = {});
    // Finishes a pending save, then ends the thread.
    ~ReportWriter();
    ReportWriter(const ReportWriter&) = delete;
    ReportWriter& operator=(const ReportWriter&) = delete;

    // Asks for `text` to be saved to `path`; returns the request's number,
    // counted from 1, which the save's Result names. A text of another report
    // than the request still waiting (the language changed) does not replace
    // it: that report is saved first, as it was at its newest line.
    std::uint64_t save(const std::string& path, ReportText text);
    // A line joined the report: the quiet action waits for the quiet after
    // it. Cheap enough for every line: only the first of a burst wakes the
    // thread.
    void reportGrew();

    // Waits until no save is pending or running (a held save does not count).
    void waitIdle();
    // Whether a save is held: the newest file copy is not saved because
    // another instance writes the file.
    bool holding();
    // The results of the saves since the last call, oldest first; a success
    // that followed a success to the same path stands for both.
    std::vector<Result> takeResults();
    // Finishes a pending save, tries a held one once more, and ends the
    // thread; later lines are not saved.
    void finish();

private:
    void run();

    using Clock = std::chrono::steady_clock;

    Save save_;
    Notify notify_;
    std::chrono::milliseconds retryAfter_;
    QuietAction quiet_;
    std::mutex mutex_;
    std::condition_variable wake_; // work for the thread, a burst's first line, or the end
    std::condition_variable idle_; // no save pending or running
    struct Pending {
        std::string path;
        ReportText text;
        std::uint64_t upTo = 0;
        bool any() const { return upTo != 0; }
    };
    bool pending() const { return frozen_.any() || current_.any(); }

    // Guarded by mutex_: the requests not yet taken by the thread, an earlier
    // report's newest first.
    Pending frozen_;
    Pending current_;
    Pending held_;                // refused as InUse, to be tried again
    Clock::time_point retryAt_{}; // when held_ is tried again
    Clock::time_point quietAt_{}; // when the quiet action is due
    bool quietDue_ = false;       // lines came since the quiet action last ran
    std::uint64_t handed_ = 0;    // requests handed over
    bool busy_ = false;
    bool stopping_ = false;
    std::vector<Result> results_;
    std::thread thread_;
};

} // namespace gradix
