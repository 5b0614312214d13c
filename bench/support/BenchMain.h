#pragma once

/// Registers and installs what the benchmark's worlds contain; each benchmark program defines it
/// once and BenchMain.cpp calls it before any benchmark runs.
void SetUpBench();
