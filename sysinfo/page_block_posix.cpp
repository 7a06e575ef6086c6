// SPDX-License-Identifier: MIT
#include "sysinfo/page_block.h"

#include <new>
#include <sys/mman.h>

namespace gradix {

// Maps and unmaps the pages of a block; zero bytes map nothing and leave data_ null, since mmap
// refuses a zero length.
PageBlock::PageBlock(std::size_t bytes) : size_(bytes) {
    if (bytes == 0)
        return;
    void* pages = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED)
        throw std::bad_alloc();
    data_ = static_cast<char*>(pages);
}

void PageBlock::release() {
    if (data_ != nullptr)
        munmap(data_, size_);
    // Clearing both makes a repeated call harmless.
    data_ = nullptr;
    size_ = 0;
}

} // namespace gradix
