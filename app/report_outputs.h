// SPDX-License-Identifier: MIT
#pragma once

#include "report/report_copy.h"
#include "sysinfo/file_store.h"

#include <QString>
#include <string>
#include <string_view>

namespace gradix {

// The two running report copies and where each goes: fileReport to the report
// file, clipReport to the clipboard. Each copy grows only by the lines sent to
// its own output, and keeps a line even when its output fails, so the next
// successful write carries it.
class ReportOutputs {
public:
    ReportOutputs() = default;
    // Starts from copies made elsewhere (for measuring long reports).
    ReportOutputs(ReportCopy fileReport, ReportCopy clipReport);

    // Both copies start again with the header.
    void restart(std::string_view header);

    // Appends the line to fileReport and replaces the file at `path` with the
    // whole copy and one more CR LF.
    FileResult appendToFile(const std::string& path, std::string_view line);

    // Appends the line to clipReport and puts the whole copy on the clipboard as
    // plain text. False when the clipboard did not take it.
    bool appendToClipboard(std::string_view line);

    const ReportCopy& fileReport() const { return fileReport_; }
    const ReportCopy& clipReport() const { return clipReport_; }

private:
    ReportCopy fileReport_;
    ReportCopy clipReport_;
    // clipReport as the clipboard takes it, kept in step line by line so that a
    // long report is not converted whole at every calculation.
    QString clipText_;
};

} // namespace gradix
