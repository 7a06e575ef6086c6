// SPDX-License-Identifier: MIT
#include "sysinfo/user_paths.h"

namespace gradix {

// Builds the Windows paths from fixed text and the caller's user name alone; nothing here checks
// that a folder exists.
std::string languageFilePath() {
    return "c:\\Setuplog.log";
}

std::string homeFolder() {
    return {};
}

std::vector<std::string> desktopCandidates(const std::string& userName) {
    std::vector<std::string> candidates;
    for (const char drive : {'C', 'D', 'E'}) {
        // Parentheses matter: braces would give two characters, code 1 and then the drive letter.
        std::string folder(1, drive);
        folder += ":\\Documents and Settings\\";
        folder += userName;
        folder += "\\Рабочий стол";
        candidates.push_back(std::move(folder));
    }
    return candidates;
}

std::string nonNtReportPath() {
    return "C:\\Windows\\Рабочий стол\\gradix.txt";
}

char pathSeparator() {
    return '\\';
}

} // namespace gradix
