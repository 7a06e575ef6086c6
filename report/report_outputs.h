// SPDX-License-Identifier: MIT
#pragma once

#include "report/report_file.h"
#include "report/report_writer.h"
#include "report/running_report.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace gradix {

// The running report and where its two copies go: the file's copy to the
// report file, saved by a writer thread of its own so that a slow disk does not
// hold up the window; clipReport to the clipboard, through the view's own
// offer (a view of the text that it makes into text only when pasted). Both copies share one
// buffer. Each grows only by the lines sent to its own output, and keeps a line even when its
// output fails, so the next successful write carries it. Only one running
// Gradix saves a report file at a time (ReportFile): the first to save it; the
// others' saves are refused as FileError::InUse and held until they may.
class ReportOutputs {
public:
    // Puts a view of clipReport on the system's clipboard, replacing what was
    // there; false when the clipboard did not take it.
    using ClipboardOffer = std::function<bool(const ReportText&)>;

    // `savesDone` is called on the writer's thread when save results wait
    // (takeSaveResults); it must only hand the news to the window's thread.
    explicit ReportOutputs(ClipboardOffer offerToClipboard, std::function<void()> savesDone = {});

    // Both copies start again with the header.
    void restart(std::string_view header);

    struct Appended {
        std::uint64_t save = 0; // the number of the save asked for; 0: none
        bool clipboard = true;  // false when the clipboard did not take the report
    };
    // Appends the line to the copies named. The file's copy goes to the writer,
    // to be saved whole with one more CR LF at `path`, and this returns at
    // once; the save's result will name the number returned. The clipboard is
    // given the whole of its copy.
    Appended append(const std::string& path, std::string_view line, bool toFile, bool toClipboard);
    // Adds `count` times `line` to both copies and outputs nothing (for
    // measuring long reports).
    void fillForMeasuring(std::string_view line, int count);

    // The results of the saves finished since the last call, oldest first.
    std::vector<ReportWriter::Result> takeSaveResults() { return writer_.takeResults(); }
    // Waits until the writer has no save pending or running.
    void waitForSaves() { writer_.waitIdle(); }
    // Whether the file's copy waits unsaved because another running Gradix
    // writes the report file (its saves are tried again until this one may).
    bool savesHeld() { return writer_.holding(); }
    // Finishes a pending save and ends the writer (when the program ends).
    void finishSaves() { writer_.finish(); }
    // Removes what interrupted saves left beside the report file at `path`
    // while no running Gradix owns it (ReportFile::sweepLeftovers): at the
    // program's start, once the report's place is known.
    void sweepLeftovers(const std::string& path) { ReportFile::sweepLeftovers(path); }

    ReportText text(ReportCopy copy) const { return report_.text(copy); }

private:
    ClipboardOffer offerToClipboard_;
    RunningReport report_;
    ReportFile file_;     // used on the writer's thread only
    ReportWriter writer_; // last: its thread ends before the report and file go
};

} // namespace gradix
