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
    //
    // The first save under a newly taken claim also removes every file that
    // interrupted saves of `path` left beside it, however young: while this
    // object holds the folder, no other Gradix can be saving there.
    FileResult save(const std::string& path, const ReportText& text);

    // The same removal for the program's start, before its first save: when no
    // running Gradix holds `path`'s folder, claims it for the removal alone and
    // lets it go, so that whichever instance saves first still becomes the
    // file's owner. While another holds it, touches nothing (a young leftover
    // there may be that instance's save in progress).
    static void sweepLeftovers(const std::string& path);

private:
    FileClaim claim_;
    std::string sweptPath_; // the path swept under the claim now held; "" for none
};

} // namespace gradix
