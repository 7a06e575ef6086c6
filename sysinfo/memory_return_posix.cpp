// SPDX-License-Identifier: MIT
#include "sysinfo/memory_return.h"

#include <cstdlib> // defines __GLIBC__ where the C library is glibc
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace gradix {

void returnFreedMemory() {
#if defined(__GLIBC__)
    // Also gives back whole free pages inside the heap, not only at its top.
    malloc_trim(0);
#endif
}

} // namespace gradix
