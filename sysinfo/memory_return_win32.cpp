// SPDX-License-Identifier: MIT
#include "sysinfo/memory_return.h"

#include <malloc.h>

namespace gradix {

void returnFreedMemory() {
    // The C run-time's heap releases its unused pages to the system.
    _heapmin();
}

} // namespace gradix
