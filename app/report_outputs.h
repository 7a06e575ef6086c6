// SPDX-License-Identifier: MIT
#pragma once

#include "report/report_copy.h"
#include "report/report_writer.h"
#include "sysinfo/file_store.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace gradix {

// The two running report copies and where each goes: the file's copy to the
// report file, saved by a writer thread of its own so that a slow disk does not
// hold up the window; clipReport to the clipboard. Each copy grows only by the
// lines sent to its own output, and keeps a line even when its output fails, so
// the next successful write carries it.
class ReportOutputs {
public:
    // `savesDone` is called on the writer's thread when save results wait
    // (takeSaveResults); it must only hand the news to the window's thread.
    explicit ReportOutputs(std::function<void()> savesDone = {});
    // Starts from copies made elsewhere (for measuring long reports).
    ReportOutputs(const ReportCopy& fileReport, ReportCopy clipReport,
                  std::function<void()> savesDone = {});

    // Both copies start again with the header.
    void restart(std::string_view header);

    // Appends the line to the file's copy and hands the writer a save of the
    // whole copy and one more CR LF to the file at `path`; returns at once with
    // the line's number, which the save's result names.
    std::uint64_t appendToFile(const std::string& path, std::string_view line);
    // The results of the saves finished since the last call, oldest first.
    std::vector<ReportWriter::Result> takeSaveResults() { return writer_.takeResults(); }
    // Waits until the writer has no save pending or running.
    void waitForSaves() { writer_.waitIdle(); }
    // Finishes a pending save and ends the writer (when the program ends).
    void finishSaves() { writer_.finish(); }
    // The file's copy as the next save writes it, less the file's end.
    std::string fileReportText() { return writer_.text(); }

    // Appends the line to clipReport and puts the whole copy on the clipboard as
    // plain text. False when the clipboard did not take it.
    bool appendToClipboard(std::string_view line);

    const ReportCopy& clipReport() const { return clipReport_; }

private:
    ReportCopy clipReport_;
    // clipReport as the clipboard takes it, kept in step line by line so that a
    // long report is not converted whole at every calculation.
    QString clipText_;
    ReportWriter writer_; // last: its thread ends before the rest goes
};

} // namespace gradix
