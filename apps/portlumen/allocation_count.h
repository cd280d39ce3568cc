#pragma once
// Heap allocations (operator new) made so far by the calling thread, for
// --stats. The program replaces the global operator new to count them: one
// increment of a thread-local counter per allocation.

#include <cstdint>

std::uint64_t allocationsOnThisThread();
