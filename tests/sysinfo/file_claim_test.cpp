// SPDX-License-Identifier: MIT
#include "sysinfo/file_claim.h"
#include "temp_folder.h"

#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace gradix {
namespace {

// One claim at a time per folder, whichever spelling of the path: a claim is an
// open file description, so two objects in one process stand for two running
// instances.
TEST(FileClaim, OnlyOneClaimHoldsAFolderAtATime) {
    testing::TempFolder folder;
    const std::string report = folder / "gradix.txt";
    std::filesystem::create_directory(folder / "other");
    std::filesystem::create_directory_symlink(folder.path(), folder / "link");

    FileClaim first;
    ASSERT_TRUE(first.claim(report));
    EXPECT_TRUE(first.claim(report)); // held on, not taken again

    struct Row {
        const char* name;
        std::string path;
        bool claimed;
    };
    const Row rows[] = {
        {"the same file", report, false},
        {"another file in the folder", folder / "notes.txt", false},
        {"through a link to the folder", folder / "link/gradix.txt", false},
        {"another folder", folder / "other/gradix.txt", true},
        {"a folder that is missing (the save tells)", folder / "missing/gradix.txt", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FileClaim second;
        EXPECT_EQ(second.claim(row.path), row.claimed);
    }
}

TEST(FileClaim, AnEndedClaimFreesTheFolder) {
    testing::TempFolder folder;
    const std::string report = folder / "gradix.txt";
    FileClaim second;
    {
        FileClaim first;
        ASSERT_TRUE(first.claim(report));
        ASSERT_FALSE(second.claim(report));
    }
    EXPECT_TRUE(second.claim(report));
}

// A program started while the claim is held (the mail program a link opens)
// outlives it without keeping it.
TEST(FileClaim, AProgramStartedMeanwhileDoesNotKeepIt) {
    testing::TempFolder folder;
    const std::string report = folder / "gradix.txt";
    std::optional<FileClaim> first(std::in_place);
    ASSERT_TRUE(first->claim(report));
    // A child that runs until its standard input closes.
    int input[2];
    ASSERT_EQ(pipe2(input, O_CLOEXEC), 0); // the child keeps only its copy on 0
    char sh[] = "/bin/sh", flag[] = "-c", script[] = "read line";
    char* argv[] = {sh, flag, script, nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, sh, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(input[0]);
    ASSERT_EQ(spawned, 0);
    first.reset();
    FileClaim second;
    EXPECT_TRUE(second.claim(report)) << "the started program holds the claim";
    close(input[1]);
    int status = 0;
    waitpid(child, &status, 0);
}

} // namespace
} // namespace gradix
