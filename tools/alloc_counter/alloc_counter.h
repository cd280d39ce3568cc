#pragma once
// Counts heap allocations, for the benchmarks, the allocation tests and the
// game's --stats: a program that links pl_alloc_counter has its global
// operator new replaced by one that counts each allocation, in all and per
// thread.

#include <cstdint>

namespace allocations {

// Made so far by every thread.
std::uint64_t total();
// Made so far by the calling thread.
std::uint64_t onThisThread();

}  // namespace allocations
