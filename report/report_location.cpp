// SPDX-License-Identifier: MIT
#include "report/report_location.h"

namespace gradix {

// Touches no disk itself: each folder test goes through the query's callback.
std::string chooseReportPath(const ReportLocationQuery& query) {
    if (!query.nt) {
        return query.nonNtPath;
    }
    // Calling an empty std::function would throw, so without a test no path is chosen.
    if (!query.folderExists) {
        return {};
    }
    for (const std::string& folder : query.candidates) {
        if (query.folderExists(folder)) {
            std::string path = folder;
            // Added unconditionally: folder "/d" gives "/d/gradix.txt", "/d/" a doubled separator.
            path += query.separator;
            path += reportFileName;
            return path;
        }
    }
    return {};
}

} // namespace gradix
