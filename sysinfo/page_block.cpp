// SPDX-License-Identifier: MIT
#include "sysinfo/page_block.h"

#include <utility>

namespace gradix {

// Hands a mapping from one block to another, emptying the source so that its destructor has
// nothing left to unmap.
PageBlock::~PageBlock() {
    release();
}

PageBlock::PageBlock(PageBlock&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

PageBlock& PageBlock::operator=(PageBlock&& other) noexcept {
    // Without this test, self-assignment would unmap the block's own pages.
    if (this != &other) {
        release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

} // namespace gradix
