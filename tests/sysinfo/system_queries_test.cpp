// SPDX-License-Identifier: MIT
#include "sysinfo/system_queries.h"
#include "temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

namespace gradix {
namespace {

// Compares the system queries with facts obtained independently: the effective user's entry in the
// user database, and paths made in a fresh temporary folder. The tests share no state, and
// variables pinned in one are restored when it ends. A path that cannot be followed has to answer
// false, not throw.
TEST(SystemQueries, PosixCountsAsNt) {
    EXPECT_TRUE(isNtFamily());
}

TEST(SystemQueries, UserNameIsTheEffectiveUsersLogin) {
    const passwd* entry = getpwuid(geteuid());
    ASSERT_NE(entry, nullptr) << "the test machine has no user database entry";
    EXPECT_EQ(userName(), entry->pw_name);
}

TEST(SystemQueries, UserNameIgnoresTheEnvironment) {
    // Login names are commonly looked up in either variable, so both are pinned.
    testing::PinnedVariable user("USER", "someone-else");
    testing::PinnedVariable logname("LOGNAME", "someone-else");
    EXPECT_NE(userName(), "someone-else");
}

TEST(SystemQueries, FolderExistsAnswers) {
    testing::TempFolder temp;
    std::filesystem::create_directory(temp / "Рабочий стол");
    testing::writeFile(temp / "plain", "x");
    struct Case {
        const char* name;
        std::string path;
        bool expected;
    };
    // The last row puts a NUL right after the temporary folder's own path: cut there, as a C
    // string is, it would name an existing folder.
    const Case cases[] = {
        {"existing folder", temp / "Рабочий стол", true},
        {"folder with trailing slash", temp / "Рабочий стол/", true},
        {"plain file counts", temp / "plain", true},
        {"missing", temp / "Desktop", false},
        {"below a missing folder", temp / "missing/Рабочий стол", false},
        {"through a plain file", temp / "plain/inside", false},
        {"empty path", "", false},
        {"embedded NUL", std::string(temp.path()) + std::string(1, '\0') + "x", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(folderExists(c.path), c.expected);
    }
}

} // namespace
} // namespace gradix
