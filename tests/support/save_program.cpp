// SPDX-License-Identifier: MIT
// One real save, for tests that watch it from outside (tests/support/
// recorded_save.h): gradix_test_save PATH TEXT replaces the text file at PATH
// with TEXT, as a report is saved, and exits with 0, or with 1 after the
// reason on standard error.

#include "sysinfo/file_store.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: gradix_test_save PATH TEXT\n", stderr);
        return 2;
    }
    const gradix::FileResult saved = gradix::writeTextFileAtomically(argv[1], {argv[2]});
    if (!saved) {
        std::fprintf(stderr, "%s: %s\n", argv[1], saved.reason.c_str());
        return 1;
    }
    return 0;
}
