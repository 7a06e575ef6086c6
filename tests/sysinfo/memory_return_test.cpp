// SPDX-License-Identifier: MIT
#include "sysinfo/memory_return.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <vector>
#if defined(__linux__)
#include <unistd.h>
#endif

namespace gradix {
namespace {

// Where the pages can be counted and the allocator is glibc's own (a
// sanitizer's allocator keeps its own rules).
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GRADIX_TEST_SANITIZED_HEAP
#endif
#endif
#if defined(__linux__) && defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) &&                  \
    !defined(GRADIX_TEST_SANITIZED_HEAP)
constexpr bool measurable = true;
#else
constexpr bool measurable = false;
#endif

long residentKiB() {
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

// Blocks freed below one still in use stay resident: the heap cannot shrink
// past the block in use. Handed back, their pages leave the resident set.
TEST(MemoryReturn, FreedBlocksBelowOneInUseLeaveTheResidentSet) {
    if (!measurable || residentKiB() == 0)
        GTEST_SKIP() << "needs /proc/self/statm and glibc's own allocator";
    constexpr std::size_t blockSize = std::size_t{16} * 1024; // small enough to come from the heap
    constexpr std::size_t blocks = 2048;                      // 32 MiB
    std::vector<std::unique_ptr<char[]>> freed;
    freed.reserve(blocks);
    for (std::size_t i = 0; i < blocks; ++i) {
        freed.push_back(std::make_unique_for_overwrite<char[]>(blockSize));
        std::memset(freed.back().get(), 1, blockSize);
    }
    const std::unique_ptr<char[]> inUse = std::move(freed.back()); // the last, above the rest
    freed.clear();
    const long before = residentKiB();
    returnFreedMemory();
    const long after = residentKiB();
    EXPECT_GT(before - after, 16 * 1024)
        << "resident " << before << " KiB, then " << after << " KiB";
}

} // namespace
} // namespace gradix
