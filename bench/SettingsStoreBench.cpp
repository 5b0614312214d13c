// The cost of a level win's burst of settings changes on a large settings file: each change
// written on its own (one Flush per change, as a store that writes through would), against the
// whole burst in one write at the end of the frame.

#include "engine/store/SettingsStore.h"
#include "support/BenchMain.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A store of `keys` entries in a file of its own.
fs::path LargeStore(int keys) {
    const fs::path file = fs::temp_directory_path() / ("lumo-bench-prefs-" + std::to_string(::getpid()) + ".json");
    fs::remove(file);
    Engine::SettingsStore store(file.string());
    for (int i = 0; i < keys; ++i) store.SetInt("key" + std::to_string(i), i);
    return file;
}

// The changes a won level makes: the counter, the gift flag, the drawn levels and the coins.
void WinBurst(Engine::SettingsStore& store, int round, bool flushEach) {
    const auto change = [&](auto&& set) {
        set();
        if (flushEach) store.Flush();
    };
    change([&] { store.SetInt("LVLPRGRS", round); });
    change([&] { store.SetInt("claim", 0); });
    change([&] { store.SetString("LoadedLevels", "20,21," + std::to_string(round)); });
    change([&] { store.SetInt("TotalCoins", round * 10); });
    store.Flush();
}

void BM_WinBurst(benchmark::State& state) {
    const bool flushEach = state.range(0) != 0;
    const fs::path file = LargeStore(static_cast<int>(state.range(1)));
    Engine::SettingsStore store(file.string());
    int round = 0;
    for (auto _ : state) WinBurst(store, ++round, flushEach);
    state.SetLabel(flushEach ? "a write per change" : "one write per frame");
    fs::remove(file);
}

BENCHMARK(BM_WinBurst)->ArgsProduct({{1, 0}, {1000, 200000}})->Unit(benchmark::kMillisecond);

}  // namespace

// The store needs no world, so nothing is registered or installed.
void SetUpBench() {}
