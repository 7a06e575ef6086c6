// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>

namespace gradix {

// Bytes in whole pages mapped from the system for themselves, apart from the
// heap. Freed, they leave the process at once: the heap keeps what is freed
// below memory still in use, so long-lived text made among short-lived
// allocations (a flood of key events) would otherwise pin those allocations'
// pages after they are gone. Only the pages written to become resident.
class PageBlock {
public:
    PageBlock() = default;
    // At least `bytes` bytes (rounded up to whole pages); throws
    // std::bad_alloc when the system has no room for them.
    explicit PageBlock(std::size_t bytes);
    ~PageBlock();
    PageBlock(PageBlock&& other) noexcept;
    PageBlock& operator=(PageBlock&& other) noexcept;
    PageBlock(const PageBlock&) = delete;
    PageBlock& operator=(const PageBlock&) = delete;

    char* data() const { return data_; }
    // The bytes asked for (the mapping may be larger).
    std::size_t size() const { return size_; }

private:
    void release();

    char* data_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace gradix
