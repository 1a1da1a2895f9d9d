#pragma once

/** Heap allocations through operator new since the program started (always 0 where it cannot count). */
long allocationsSoFar() noexcept;

/** Whether this build counts allocations (not under AddressSanitizer, which owns operator new). */
extern const bool countsAllocations;
