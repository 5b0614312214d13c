/*
 * Reads two POSIX CPU clocks at construction and again at the report, and turns the differences
 * into milliseconds per iteration.
 */
#include "CpuTime.h"

#include <ctime>

namespace Bench {
namespace {

double Seconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

}  // namespace

// CLOCK_THREAD_CPUTIME_ID measures the calling thread, so the report must run on the thread that
// constructed the object.
CpuTime::CpuTime() : mainStart(Seconds(CLOCK_THREAD_CPUTIME_ID)), processStart(Seconds(CLOCK_PROCESS_CPUTIME_ID)) {}

void CpuTime::ReportPerIteration(benchmark::State& state) const {
    const double iterations = static_cast<double>(state.iterations());
    state.counters["main_ms"] = 1000.0 * (Seconds(CLOCK_THREAD_CPUTIME_ID) - mainStart) / iterations;
    state.counters["process_ms"] = 1000.0 * (Seconds(CLOCK_PROCESS_CPUTIME_ID) - processStart) / iterations;
}

double CpuTime::Process() { return Seconds(CLOCK_PROCESS_CPUTIME_ID); }

}  // namespace Bench
