// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace gradix {

inline constexpr std::string_view reportFileName = "gradix.txt";

// The inputs of the choice of reportPath, supplied by sysinfo/ at the edge.
struct ReportLocationQuery {
    bool nt = true;
    std::string userName;
    std::vector<std::string> candidates; // desktop folders, in order
    std::string nonNtPath;               // used untested when !nt
    std::function<bool(std::string_view)> folderExists;
    char separator = '/';
};

// reportPath: on a non-NT system the fixed path; otherwise the first candidate
// for which folderExists answers true, followed by separator and "gradix.txt";
// "" when none exists (the caller then shows the message box).
std::string chooseReportPath(const ReportLocationQuery& query);

} // namespace gradix
