// SPDX-License-Identifier: MIT
#pragma once

// The process's resident memory, for tests of what memory goes back to the
// system.

#include <fstream>
#if defined(__linux__)
#include <unistd.h>
#endif

namespace gradix::test {

// Where the pages can be counted and the allocator is glibc's own (a
// sanitizer's allocator keeps its own rules).
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GRADIX_TEST_SANITIZED_HEAP
#endif
#endif
#if defined(__linux__) && defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) &&                  \
    !defined(GRADIX_TEST_SANITIZED_HEAP)
inline constexpr bool residentMeasurable = true;
#else
inline constexpr bool residentMeasurable = false;
#endif

// 0 where it cannot be read.
inline long residentKiB() {
#if defined(__linux__)
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
#else
    return 0;
#endif
}

} // namespace gradix::test
