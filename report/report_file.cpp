// SPDX-License-Identifier: MIT
#include "report/report_file.h"

#include <vector>

namespace gradix {

FileResult ReportFile::save(const std::string& path, const ReportText& text) {
    if (!claim_.claim(path))
        return FileResult{FileError::InUse, {}};
    // The text's own pieces, not a joined copy: the report may be long.
    std::vector<std::string_view> pieces = text.pieces();
    pieces.push_back(reportFileEnd);
    return writeTextFileAtomically(path, pieces);
}

} // namespace gradix
