// SPDX-License-Identifier: MIT
#pragma once

#include "report/running_report.h"
#include "sysinfo/file_claim.h"
#include "sysinfo/file_store.h"

#include <string>
#include <string_view>

namespace gradix {

// The report file holds its copy followed by one more CR LF.
inline constexpr std::string_view reportFileEnd = "\r\n";

// The report file's save: what ReportWriter calls on its thread. Every running
// Gradix rewrites the whole file from its own memory, so only the one holding
// the folder's claim writes; this object takes the claim at its first save and
// keeps it until it goes (or the path moves to another folder).
class ReportFile {
public:
    // Claims `path`'s folder, then replaces the file with `text` and
    // reportFileEnd, atomically, in the system's encoding of text files. While
    // another running Gradix holds the folder, writes nothing and returns
    // FileError::InUse.
    FileResult save(const std::string& path, const ReportText& text);

private:
    FileClaim claim_;
};

} // namespace gradix
