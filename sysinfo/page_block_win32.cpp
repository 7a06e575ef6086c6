// SPDX-License-Identifier: MIT
#include "sysinfo/page_block.h"
#include "sysinfo/windows_api.h"

#include <new>

namespace gradix {

PageBlock::PageBlock(std::size_t bytes) : size_(bytes) {
    if (bytes == 0)
        return;
    // Committed pages take physical memory only once they are written to.
    void* pages = VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (pages == nullptr)
        throw std::bad_alloc();
    data_ = static_cast<char*>(pages);
}

void PageBlock::release() {
    if (data_ != nullptr)
        VirtualFree(data_, 0, MEM_RELEASE);
    data_ = nullptr;
    size_ = 0;
}

} // namespace gradix
