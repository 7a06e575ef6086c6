// SPDX-License-Identifier: MIT
#include "report/report_file.h"

#include <vector>

namespace gradix {

FileResult ReportFile::save(const std::string& path, const ReportText& text) {
    const bool swept = claim_.held() && sweptPath_ == path;
    if (!claim_.claim(path)) {
        sweptPath_.clear();
        return FileResult{FileError::InUse, {}};
    }
    // Where no claim can be made the save's own rule stays: only leftovers
    // older than a minute go.
    sweptPath_ = claim_.held() ? path : std::string();
    if (claim_.held() && !swept)
        removeSaveLeftovers(path);
    // The text's own pieces, not a joined copy: the report may be long.
    std::vector<std::string_view> pieces = text.pieces();
    pieces.push_back(reportFileEnd);
    return writeTextFileAtomically(path, pieces);
}

void ReportFile::sweepLeftovers(const std::string& path) {
    FileClaim claim;
    if (claim.claim(path) && claim.held())
        removeSaveLeftovers(path);
}

} // namespace gradix
