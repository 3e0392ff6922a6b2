// Heap allocation counting for the benchmarks.
//
// The benchmark binary replaces the global operator new and delete with
// versions that count calls on the calling thread. A thread-local plain
// counter keeps the bookkeeping out of the figures: an atomic add would cost
// the allocation-heavy baselines more than the code under test.
#pragma once

#include <cstdint>

namespace kiv_bench {

// Allocations made so far by the calling thread.
std::uint64_t allocations() noexcept;

// Counts the allocations made while it lives.
class AllocationScope {
 public:
  AllocationScope() noexcept : start_(allocations()) {}
  std::uint64_t count() const noexcept { return allocations() - start_; }

 private:
  std::uint64_t start_;
};

}  // namespace kiv_bench
