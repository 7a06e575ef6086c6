// SPDX-License-Identifier: MIT
#pragma once

// The current user's entry in the user database, shared by the POSIX sources of
// this folder (not part of the interface).

#include <cerrno>
#include <optional>
#include <pwd.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace gradix::posix {

struct UserEntry {
    std::string name;
    std::string home;
};

// The entry of the effective user (getpwuid_r, so nothing static is shared), or
// nothing when the database has none or cannot be read.
inline std::optional<UserEntry> currentUserEntry() {
    const long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::size_t size = suggested > 0 ? static_cast<std::size_t>(suggested) : 1024;
    constexpr std::size_t largest = 1 << 20;
    for (;;) {
        std::vector<char> buffer(size);
        passwd entry{};
        passwd* found = nullptr;
        const int rc = getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found);
        if (rc == ERANGE && size < largest) {
            size *= 2;
            continue;
        }
        if (rc != 0 || found == nullptr) {
            return std::nullopt;
        }
        return UserEntry{found->pw_name ? found->pw_name : "", found->pw_dir ? found->pw_dir : ""};
    }
}

} // namespace gradix::posix
