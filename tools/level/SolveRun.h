#pragma once

#include "bot/Solver.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace Lumo::Tools {

/// What the solver made of one deal.
struct DealOutcome {
    /// The run-wide seed that made the deal.
    std::uint64_t seed = 0;
    /// Win, no win, or unknown (budget spent).
    Bot::SolveOutcome outcome = Bot::SolveOutcome::Unknown;
    /// The winning taps, in model vehicle numbers.
    std::vector<int> plan;
    /// Search steps taken.
    std::uint64_t nodes = 0;
    /// Wall-clock milliseconds of the search.
    double milliseconds = 0.0;
};

/// Settings of a solve run.
struct SolveSettings {
    /// Scene file and assets folder.
    std::string file;
    std::string assetsDir;
    /// Number of deals and the seed of the first (deal k has seed firstSeed + k).
    int deals = 20;
    std::uint64_t firstSeed = 1;
    /// Wall-clock budget of one deal's search, in milliseconds.
    double budgetMs = 2000.0;
    /// Play every found win in the full game too.
    bool replay = false;
    /// Called with each deal once it is solved, while its run is still open (other measures of
    /// the same deal ride on it instead of dealing it again).
    std::function<void(const Bot::LevelModel&, const Bot::Deal&, const DealOutcome&)> onDeal;
};

/// The outcome of a solve run.
struct SolveSummary {
    /// One entry per deal, in seed order.
    std::vector<DealOutcome> deals;
    /// Fractions of the deals.
    double winnable = 0.0;
    double unknown = 0.0;
    /// Mean taps of the found wins (0 without one).
    double meanTaps = 0.0;
    /// The winnable deal whose win took the most search steps; -1 when none is winnable.
    int hardest = -1;
    /// Replays that did not reach the win panel, one line each.
    std::vector<std::string> replayFailures;
};

/// Deals a level N times exactly as the game deals it (each deal in a fresh headless run with its
/// own run-wide seed, the way `lumopark-sim --seed S` starts), solves every deal on the level's
/// abstract model, and with `replay` plays each found win through real taps in that run's twin.
class SolveRun {
public:
    /// Runs the settings; progress lines go to `progress`. False with `error` when the level does
    /// not load or has no model.
    static bool Run(const SolveSettings& settings, std::ostream& progress, SolveSummary& summary, std::string& error);
    /// The report line of a summary.
    static std::string Report(const SolveSettings& settings, const SolveSummary& summary);
};

}  // namespace Lumo::Tools
