/*
 * Forwards to the tests' counter and publishes a loop's allocations twice: as a plain total, and
 * as a kAvgIterations counter that Google Benchmark divides by the iterations.
 */
#include "AllocationCounter.h"

#include "tests/AllocationCounter.h"

namespace Bench {

long long AllocationCounter::Count() { return Lumo::Tests::AllocationCounter::Count(); }

void AllocationCounter::Report(benchmark::State& state, long long allocations, const char* perIteration) {
    state.counters["allocations"] = static_cast<double>(allocations);
    state.counters[perIteration] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

}  // namespace Bench
