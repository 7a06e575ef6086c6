// SPDX-License-Identifier: MIT
#pragma once

// A real save in a program of its own (gradix_test_save, save_program.cpp)
// with the recorder of its system calls preloaded (save_recorder.cpp), for
// tests that check what the save asks of the system, or kill it at a chosen
// step. The build gives both files' paths (GRADIX_TEST_SAVE_PROGRAM,
// GRADIX_TEST_SAVE_RECORDER).

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

namespace gradix::testing {

// A library preloaded into a program built with AddressSanitizer comes before
// the sanitizer's runtime, and such a program refuses to start; these tests
// then say so and are skipped (the plain build runs them).
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool preloadRefused = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool preloadRefused = true;
#else
inline constexpr bool preloadRefused = false;
#endif
#else
inline constexpr bool preloadRefused = false;
#endif
inline constexpr const char* preloadRefusedReason =
    "a preloaded library would come before AddressSanitizer's runtime, which then stops "
    "the program; the build without sanitizers runs this test";

// Replaces this process with the save of `text` at `path`, its calls recorded
// in `log`; each rename waits `holdRenameSeconds` once recorded.
[[noreturn]] inline void execRecordedSave(const std::string& path, const std::string& text,
                                          const std::string& log, int holdRenameSeconds = 0) {
    setenv("LD_PRELOAD", GRADIX_TEST_SAVE_RECORDER, 1);
    setenv("GRADIX_CALL_LOG", log.c_str(), 1);
    setenv("GRADIX_HOLD_RENAME", std::to_string(holdRenameSeconds).c_str(), 1);
    execl(GRADIX_TEST_SAVE_PROGRAM, "gradix_test_save", path.c_str(), text.c_str(), nullptr);
    _exit(127);
}

// The same in a child process, whose id this returns.
inline pid_t startRecordedSave(const std::string& path, const std::string& text,
                               const std::string& log, int holdRenameSeconds = 0) {
    const pid_t child = fork();
    if (child == 0) {
        execRecordedSave(path, text, log, holdRenameSeconds);
    }
    return child;
}

// The calls recorded so far, each as its words ("rename", from, to).
inline std::vector<std::vector<std::string>> recordedCalls(const std::string& log) {
    std::vector<std::vector<std::string>> calls;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::vector<std::string>& call = calls.emplace_back();
        for (std::string word; words >> word;) {
            call.push_back(word);
        }
    }
    return calls;
}

// What the recorder calls the file or folder at `path`: "file 2049:1234".
inline std::string recordedName(const std::string& path) {
    struct stat info{};
    if (stat(path.c_str(), &info) != 0) {
        return "missing " + path;
    }
    return std::string(S_ISDIR(info.st_mode) ? "folder " : "file ") + std::to_string(info.st_dev) +
           ":" + std::to_string(info.st_ino);
}

} // namespace gradix::testing
