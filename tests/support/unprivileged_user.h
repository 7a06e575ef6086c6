// SPDX-License-Identifier: MIT
#pragma once

// Permission cases as an ordinary user. No file mode stops root, and the suite
// runs as root: for the length of a scope the process then takes the effective
// user and group "nobody" with no supplementary groups, after handing that user
// the folders the case works in. Under an ordinary user nothing changes: the
// case already runs as one.

#include <filesystem>
#include <grp.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/prctl.h>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

namespace gradix::testing {

class UnprivilegedUser {
public:
    explicit UnprivilegedUser(const std::vector<std::string>& folders) {
        if (geteuid() != 0) {
            return;
        }
        for (const std::string& folder : folders) {
            handOver(folder);
            std::error_code ignored;
            for (const auto& entry :
                 std::filesystem::recursive_directory_iterator(folder, ignored)) {
                handOver(entry.path().string());
            }
        }
        groups_.resize(static_cast<std::size_t>(getgroups(0, nullptr)));
        groups_.resize(
            static_cast<std::size_t>(getgroups(static_cast<int>(groups_.size()), groups_.data())));
        if (setgroups(0, nullptr) != 0 || setegid(nobody) != 0 || seteuid(nobody) != 0) {
            ADD_FAILURE() << "cannot take the user nobody";
        }
        active_ = true;
    }
    ~UnprivilegedUser() {
        if (active_) {
            // Back to root in the reverse order; a change of user also made the
            // process undumpable, which the rest of the suite need not inherit.
            (void)seteuid(0);
            (void)setegid(0);
            (void)setgroups(groups_.size(), groups_.data());
            (void)prctl(PR_SET_DUMPABLE, 1);
        }
    }
    UnprivilegedUser(const UnprivilegedUser&) = delete;
    UnprivilegedUser& operator=(const UnprivilegedUser&) = delete;

private:
    static constexpr uid_t nobody = 65534;

    static void handOver(const std::string& path) {
        if (lchown(path.c_str(), nobody, nobody) != 0) {
            ADD_FAILURE() << "cannot hand " << path << " to the user nobody";
        }
    }

    std::vector<gid_t> groups_;
    bool active_ = false;
};

} // namespace gradix::testing
