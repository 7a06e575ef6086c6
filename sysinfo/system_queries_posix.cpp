// SPDX-License-Identifier: MIT
#include "sysinfo/system_queries.h"
#include "sysinfo/user_database_posix.h"

#include <sys/stat.h>

namespace gradix {

namespace {

// The Windows buffer holds 255 characters including the closing NUL.
constexpr std::size_t longestUserName = 254;

} // namespace

bool isNtFamily() {
    return true;
}

std::string userName() {
    const auto entry = posix::currentUserEntry();
    if (!entry || entry->name.size() > longestUserName) {
        return {};
    }
    return entry->name;
}

bool folderExists(std::string_view path) {
    if (path.empty() || path.find('\0') != std::string_view::npos) {
        return false;
    }
    struct stat info{};
    return stat(std::string(path).c_str(), &info) == 0;
}

} // namespace gradix
