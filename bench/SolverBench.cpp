// Deals solved per second on the largest level of the game: the search alone over deals made in
// advance, and a whole deal as `lumopark-level solve` does it (a fresh seeded run of the level,
// its walk-in, then the search).

#include "bot/BotSetup.h"
#include "bot/Deal.h"
#include "bot/LevelModel.h"
#include "bot/LevelSession.h"
#include "bot/PlayState.h"
#include "bot/Solver.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneList.h"
#include "engine/scene/World.h"
#include "support/BenchMain.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

using namespace Lumo::Bot;

const std::string kAssets = LUMO_SOURCE_ASSETS;
// A search that runs past this many steps counts as unknown, as a budget would end it.
constexpr std::uint64_t kSteps = 200000;

// The level scene with the most vehicles among the scene list's levels.
std::string LargestLevel(std::size_t& vehicles) {
    Engine::Log::SetEcho(false);
    Engine::World world({kAssets, ""});
    std::vector<std::string> files;
    for (int i = 0; i < world.Scenes().Count(); ++i) files.push_back(kAssets + "/" + world.Scenes().At(i)->file);
    std::string best;
    vehicles = 0;
    for (const std::string& file : files) {
        LevelSession session(kAssets, file, 1);
        const std::size_t n = Deal::StartRoster().size();
        if (session.LoadErrors().empty() && n > vehicles) {
            vehicles = n;
            best = file;
        }
    }
    return best;
}

struct Prepared {
    std::string file;
    std::size_t vehicles = 0;
    LevelModel model;
    std::vector<Deal> deals;
};

const Prepared& Level() {
    static const Prepared prepared = [] {
        Prepared p;
        p.file = LargestLevel(p.vehicles);
        for (std::uint64_t seed = 1; seed <= 32; ++seed) {
            LevelSession session(kAssets, p.file, seed);
            session.WaitForQueue();
            std::string error;
            if (seed == 1) LevelModel::FromWorld(session.World(), p.model, error);
            Deal deal;
            if (Deal::FromWorld(deal, error)) p.deals.push_back(deal);
        }
        return p;
    }();
    return prepared;
}

// The prepared level; null, with the benchmark skipped, when no level of the scene list deals.
const Prepared* LevelOrSkip(benchmark::State& state) {
    const Prepared& level = Level();
    if (!level.deals.empty()) return &level;
    state.SkipWithError("no level with deals in the scene list");
    return nullptr;
}

SolveLimits Limits() {
    SolveLimits limits;
    limits.maxNodes = kSteps;
    return limits;
}

void BM_SolveDealOfLargestLevel(benchmark::State& state) {
    const Prepared* prepared = LevelOrSkip(state);
    if (!prepared) return;
    const Prepared& level = *prepared;
    const SolveLimits limits = Limits();
    std::size_t k = 0;
    std::uint64_t wins = 0;
    for (auto _ : state) {
        const Deal& deal = level.deals[k++ % level.deals.size()];
        SolveResult r = Solver::Solve(level.model, deal, PlayState::Start(level.model), limits);
        wins += r.outcome == SolveOutcome::Win;
        benchmark::DoNotOptimize(r.nodes);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
    state.counters["vehicles"] = static_cast<double>(level.vehicles);
    state.counters["winnable"] = static_cast<double>(wins) / static_cast<double>(state.iterations());
    state.SetLabel(level.file.substr(level.file.rfind('/') + 1));
}
BENCHMARK(BM_SolveDealOfLargestLevel)->Unit(benchmark::kMicrosecond);

void BM_DealAndSolveLargestLevel(benchmark::State& state) {
    const Prepared* prepared = LevelOrSkip(state);
    if (!prepared) return;
    const Prepared& level = *prepared;
    const SolveLimits limits = Limits();
    std::uint64_t seed = 100;
    for (auto _ : state) {
        LevelSession session(kAssets, level.file, seed++);
        session.WaitForQueue();
        Deal deal;
        std::string error;
        Deal::FromWorld(deal, error);
        SolveResult r = Solver::Solve(level.model, deal, PlayState::Start(level.model), limits);
        benchmark::DoNotOptimize(r.nodes);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
    state.SetLabel(level.file.substr(level.file.rfind('/') + 1));
}
BENCHMARK(BM_DealAndSolveLargestLevel)->Unit(benchmark::kMillisecond);

}  // namespace

void SetUpBench() { Lumo::Bot::SetUpBotProgram(); }
