#pragma once

#include <benchmark/benchmark.h>

namespace Bench {

/// Counts and reports the heap allocations of the benchmark binary it is linked into.
///
/// The count is the tests' own (tests/AllocationCounter.cpp, linked in beside this class), which
/// replaces the global operator new. Benchmarks that promise a steady state without allocations
/// read the count before and after their loop and report the difference.
class AllocationCounter {
public:
    /// Allocations made so far by the whole binary.
    static long long Count();
    /// Reports `allocations` made over the benchmark's loop, in total and per iteration under `perIteration`.
    static void Report(benchmark::State& state, long long allocations, const char* perIteration);
};

}  // namespace Bench
