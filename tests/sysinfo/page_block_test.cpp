// SPDX-License-Identifier: MIT
#include "sysinfo/page_block.h"

#include <cstddef>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <new>
#include <utility>

namespace gradix {
namespace {

// A block the system cannot give is an exception, never a null pointer that
// a copy into it would write through.
TEST(PageBlock, MoreThanTheSystemHasThrowsBadAlloc) {
    EXPECT_THROW(PageBlock(std::numeric_limits<std::size_t>::max() / 2), std::bad_alloc);
}

TEST(PageBlock, AMovedBlockKeepsItsBytesAndLeavesAnEmptyOne) {
    PageBlock block(100);
    ASSERT_NE(block.data(), nullptr);
    std::memcpy(block.data(), "degrees", 8);
    PageBlock moved(std::move(block));
    EXPECT_STREQ(moved.data(), "degrees");
    EXPECT_EQ(moved.size(), 100U);
    EXPECT_EQ(block.data(), nullptr); // NOLINT(bugprone-use-after-move): its state is defined
    EXPECT_EQ(block.size(), 0U);
    PageBlock other(10);
    other = std::move(moved);
    EXPECT_STREQ(other.data(), "degrees");
    EXPECT_EQ(PageBlock(0).data(), nullptr);
}

} // namespace
} // namespace gradix
