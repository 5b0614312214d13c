// The main of every benchmark program: its own start-up, then Google Benchmark.

#include "BenchMain.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
    SetUpBench();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
