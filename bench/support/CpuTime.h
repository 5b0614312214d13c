#pragma once

#include <benchmark/benchmark.h>

namespace Bench {

/// The main thread's and the whole process's CPU time from its construction, for benchmarks whose
/// wall time hides work done on other threads (the GL driver's, on a software renderer).
class CpuTime {
public:
    CpuTime();

    /// Reports the CPU milliseconds per iteration of `state` since construction: the main thread's
    /// as "main_ms", the process's as "process_ms".
    void ReportPerIteration(benchmark::State& state) const;

    /// CPU seconds used so far by the whole process.
    static double Process();

private:
    double mainStart;
    double processStart;
};

}  // namespace Bench
