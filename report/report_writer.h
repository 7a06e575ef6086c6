// SPDX-License-Identifier: MIT
#pragma once

#include "sysinfo/file_store.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace gradix {

// The report file's copy and the one thread that saves it, so that a slow disk
// never holds up the caller. The caller hands over lines and returns at once;
// the thread rewrites the whole file with every line handed over so far. Saves
// that come faster than the disk coalesce: the next save writes the newest
// report, so the file always holds a complete report. A failed save keeps its
// lines for the next one.
class ReportWriter {
public:
    // Writes the whole file at `path`: `text` and then reportFileEnd.
    using Save = std::function<FileResult(const std::string& path, std::string_view text)>;
    // Called on the writer's thread after each save with results waiting; the
    // caller then takes them (takeResults) on its own thread.
    using Notify = std::function<void()>;

    struct Result {
        std::uint64_t upTo; // the last handed-over line the save carried
        std::string path;
        FileResult status;
    };

    ReportWriter(Save save, Notify notify);
    // Finishes a pending save, then ends the thread.
    ~ReportWriter();
    ReportWriter(const ReportWriter&) = delete;
    ReportWriter& operator=(const ReportWriter&) = delete;

    // The copy starts again with `header` + CR LF; nothing is saved until a line.
    void restart(std::string_view header);
    // The copy starts again from `text`, whole lines (for measuring long reports).
    void startFrom(std::string text);
    // Appends the line (with its CR LF) and asks for a save to `path`. Returns
    // the line's number, counted from 1, which the save's Result names.
    std::uint64_t append(const std::string& path, std::string_view line);

    // Waits until no save is pending or running.
    void waitIdle();
    // The copy as the next save would write it, less the file's end.
    std::string text();
    // The results of the saves since the last call, oldest first.
    std::vector<Result> takeResults();
    // Finishes a pending save and ends the thread; later lines are not saved.
    void finish();

private:
    void run();

    Save save_;
    Notify notify_;
    std::mutex mutex_;
    std::condition_variable wake_; // work for the thread, or the end
    std::condition_variable idle_; // no save pending or running
    // Lines the thread has not yet taken into text_: after the header of a
    // restart (fresh), or after what text_ holds.
    struct Pending {
        bool fresh = false;
        std::string header;
        std::string lines;
        std::string path;
        std::uint64_t upTo = 0;
        bool any() const { return upTo != 0; }
    };
    bool pending() const { return frozen_.any() || current_.any(); }

    // Guarded by mutex_. A restart while lines wait freezes them: the file
    // still gets the report as it was at its last line before the new one.
    Pending frozen_;
    Pending current_;
    std::uint64_t handed_ = 0; // lines handed over
    bool busy_ = false;
    bool stopping_ = false;
    std::vector<Result> results_;
    // The thread's own: the report as the file holds it, less the file's end.
    std::string text_;
    std::thread thread_;
};

} // namespace gradix
