// SPDX-License-Identifier: MIT
#include "sysinfo/file_store.h"
#include "sysinfo/user_database_posix.h"
#include "sysinfo/user_paths.h"

#include <cstdlib>

namespace gradix {

namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// $XDG_CONFIG_HOME when it is an absolute path (relative ones are to be ignored),
// else ~/.config; "" when there is no home folder either.
std::string configFolder() {
    std::string folder = environment("XDG_CONFIG_HOME");
    if (!folder.empty() && folder.front() == '/') {
        return folder;
    }
    const std::string home = homeFolder();
    if (home.empty()) {
        return {};
    }
    return home.back() == '/' ? home + ".config" : home + "/.config";
}

} // namespace

std::string homeFolder() {
    std::string home = environment("HOME");
    if (!home.empty()) {
        return home;
    }
    const auto entry = posix::currentUserEntry();
    return entry ? entry->home : std::string();
}

std::string languageFilePath() {
    const std::string folder = configFolder();
    return folder.empty() ? std::string() : folder + "/gradix/Setuplog.log";
}

// The user name is not needed here: the home folder already is the user's own.
std::vector<std::string> desktopCandidates(const std::string& /*userName*/) {
    // A user-dirs.dirs that cannot be read (a FIFO, a device, over the size
    // limit of small files) counts as absent.
    std::string userDirs;
    if (const std::string folder = configFolder(); !folder.empty()) {
        if (FileReadResult read = readWholeFile(folder + "/user-dirs.dirs"); read.status) {
            userDirs = std::move(read.bytes);
        }
    }
    return desktopCandidatesFor(homeFolder(), userDirs);
}

// Every POSIX system counts as NT, so this path is never used.
std::string nonNtReportPath() {
    return {};
}

char pathSeparator() {
    return '/';
}

} // namespace gradix
