// SPDX-License-Identifier: MIT
#pragma once

namespace gradix {

// Hands the pages the heap has freed back to the system. An allocator keeps
// what was freed below memory still in use, and raises its limit for
// mapping large blocks of their own after freeing one: a flood of key presses
// (Qt's event queues) or a long report made into text for a paste would
// otherwise stay resident. Costs a walk over the heap's free blocks; call it
// once a burst of work is over, not per calculation.
void returnFreedMemory();

} // namespace gradix
