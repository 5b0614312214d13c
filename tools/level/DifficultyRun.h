#pragma once

#include "ModelPlayer.h"
#include "SolveRun.h"

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace Lumo::Tools {

/// Settings of a difficulty run.
struct DifficultySettings {
    /// The level, its deals and the solver's budget per deal, as for a solve run.
    SolveSettings solve;
    /// The first this many deals have their random and greedy games played in the full game too.
    int sample = 2;
    /// Whether to measure traps (a few solves per deal, the slow part of the run).
    bool traps = true;
    /// Search steps of one solve that decides whether a choice has lost the deal; a search that
    /// runs out counts the choice as no trap.
    std::uint64_t trapSteps = 20000;
};

/// What a level holds.
struct LevelCounts {
    /// Vehicles, garage vehicles included.
    int vehicles = 0;
    /// Different colours dealt.
    int colours = 0;
    /// Usable parking slots at the start, and locked ones (an advert opens them).
    int slots = 0;
    int lockedSlots = 0;
    /// Garages.
    int garages = 0;
};

/// The outcome of a difficulty run.
struct DifficultySummary {
    /// The solver's outcome of every deal (winnable is its share of wins).
    SolveSummary solve;
    /// What the level holds.
    LevelCounts counts;
    /// Win rates of the random and the greedy player over the deals.
    double random = 0.0;
    double greedy = 0.0;
    /// Over the winnable deals, the mean share of the choices at each of the first three moves
    /// (on the solver's winning way) after which the deal can no longer be won.
    double traps = 0.0;
    /// Every deal's games, in seed order.
    std::vector<ModelGame> randomGames;
    std::vector<ModelGame> greedyGames;
    /// Games played in the full game, and those whose outcome differed from the model's.
    int replayed = 0;
    std::vector<std::string> replayFailures;
};

/// Measures how hard a level is over N of its real deals (made as a solve run makes them): how
/// often the solver wins, how often a random and a greedy player (see PlayerKind) win on the
/// level's abstract model, and how many of the first choices are traps. A sample of the players'
/// games is played through real taps in fresh runs of the same seeds, and must end as the model
/// said: the win panel after a model win, the loss after a model loss. On a tutorial level the
/// players follow the tutorial's hand, as the game makes them.
class DifficultyRun {
public:
    /// Runs the settings; progress lines go to `progress`. False with `error` when the level does
    /// not load or has no model.
    static bool Run(const DifficultySettings& settings, std::ostream& progress, DifficultySummary& summary,
                    std::string& error);
    /// The share of the choices at each of the first three moves along `plan` (a winning plan of
    /// `deal`) after which the deal cannot be won, averaged over those moves.
    static double TrapShare(const Bot::LevelModel& model, const Bot::Deal& deal, const std::vector<int>& plan,
                            std::uint64_t steps, const std::vector<int>& lead = {});
    /// The order the woken level's tutorial leads the first taps in, as model vehicle numbers
    /// (empty without a tutorial).
    static std::vector<int> TutorialLead(const Bot::LevelModel& model);
    /// The report line of a summary.
    static std::string Report(const DifficultySettings& settings, const DifficultySummary& summary);
    /// The header line of the CSV table, and the row of one level.
    static std::string CsvHeader();
    static std::string CsvRow(const DifficultySettings& settings, const DifficultySummary& summary);
};

}  // namespace Lumo::Tools
