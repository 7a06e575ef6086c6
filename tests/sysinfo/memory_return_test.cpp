// SPDX-License-Identifier: MIT
#include "sysinfo/memory_return.h"
#include "tests/support/resident_memory.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace gradix {
namespace {

using test::residentKiB;

// Blocks freed below one still in use stay resident: the heap cannot shrink
// past the block in use. Handed back, their pages leave the resident set.
TEST(MemoryReturn, FreedBlocksBelowOneInUseLeaveTheResidentSet) {
    if (!test::residentMeasurable || residentKiB() == 0)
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
