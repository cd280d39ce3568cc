#pragma once
// Counts heap allocations: link alloc_counter.cpp into a benchmark, which
// replaces the global operator new.

#include <cstdint>

namespace benchsupport {
std::uint64_t allocationCount();
}
