#pragma once

#include "bot/Deal.h"
#include "bot/LevelModel.h"
#include "bot/PlayState.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Lumo::Bot {

/// How long a search may go on.
struct SolveLimits {
    /// Most search steps (states expanded); 0 for no limit.
    std::uint64_t maxNodes = 0;
    /// Asked every few thousand steps; returning true ends the search (a time budget, say).
    std::function<bool()> stop;
};

/// What a search found.
enum class SolveOutcome {
    /// A winning tap sequence.
    Win,
    /// Every tap sequence loses or gets stuck.
    NoWin,
    /// The search ran out of its limits first.
    Unknown,
};

/// The result of a search.
struct SolveResult {
    /// What was found.
    SolveOutcome outcome = SolveOutcome::Unknown;
    /// The winning taps, as model vehicle numbers, in order (for a win).
    std::vector<int> plan;
    /// States expanded.
    std::uint64_t nodes = 0;
};

/// Decides whether a deal of a level can be won by taps alone, without power-ups or adverts, and
/// finds the taps.
///
/// A depth-first search over settled states (PlayState) that tries the taps boarding the most
/// passengers first, then those leaving the most slots free, then those whose colour the queue
/// asks for soonest, and remembers every state it has fully explored without a win, so no state
/// is searched twice. A tap that would fill the last slot with nobody able to board is never
/// tried: the game declares that a loss three seconds later.
class Solver {
public:
    /// Searches from `from` for a win of `deal`.
    static SolveResult Solve(const LevelModel& model, const Deal& deal, const PlayState& from,
                             const SolveLimits& limits);
    /// The tap the search would try first from `from`, or -1 when no tap sends a vehicle out
    /// without losing.
    static int GreedyMove(const LevelModel& model, const Deal& deal, const PlayState& from);
};

}  // namespace Lumo::Bot
