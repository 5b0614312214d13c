/*
 * Plays a level ahead in memory to find taps that win it. Candidates tries each possible tap on a
 * copy of the state, drops those that lose and ranks the rest; Search::Run follows them depth
 * first, growing and shrinking one shared plan. Solve turns the way that search ended into an
 * outcome, while GreedyMove takes the top candidate and looks no further.
 */
#include "bot/Solver.h"

#include <algorithm>
#include <unordered_set>

namespace Lumo::Bot {

namespace {

struct Candidate {
    int vehicle = 0;
    int boarded = 0;
    int freeSlots = 0;
    int firstNeed = 0;
    PlayState next;
};

// How far back in the queue the first passenger of `colour` stands.
int FirstNeed(const Deal& deal, int head, ColorEnum colour) {
    // With `head` at 1 and the colour next found at index 3, the result is 2.
    for (std::size_t i = static_cast<std::size_t>(head); i < deal.passengers.size(); ++i)
        if (deal.passengers[i] == colour) return static_cast<int>(i) - head;
    // The full queue length exceeds any distance from `head`, so a colour nobody waits for ranks
    // last among otherwise equal taps.
    return static_cast<int>(deal.passengers.size());
}

// The taps from `state` that send a vehicle out without losing, best first.
std::vector<Candidate> Candidates(const LevelModel& model, const Deal& deal, const PlayState& state) {
    std::vector<Candidate> out;
    const VehicleSet standing = state.StandingSet(model);
    for (std::size_t v = 0; v < model.vehicles.size(); ++v) {
        if (!state.CanTap(model, standing, static_cast<int>(v))) continue;
        Candidate c;
        c.vehicle = static_cast<int>(v);
        // The tap is played on a copy, so `state` is unchanged for the next vehicle.
        c.next = state;
        c.boarded = c.next.Tap(model, deal, c.vehicle);
        if (c.next.Lost(model, deal)) continue;
        c.freeSlots = model.slotCount - static_cast<int>(c.next.parked.size());
        c.firstNeed = FirstNeed(deal, state.head, deal.colours[v]);
        out.push_back(std::move(c));
    }
    // Taps equal on all three counts stay in vehicle order, which keeps the ranking repeatable.
    std::stable_sort(out.begin(), out.end(), [](const Candidate& a, const Candidate& b) {
        if (a.boarded != b.boarded) return a.boarded > b.boarded;
        if (a.freeSlots != b.freeSlots) return a.freeSlots > b.freeSlots;
        return a.firstNeed < b.firstNeed;
    });
    return out;
}

class Search {
public:
    Search(const LevelModel& model, const Deal& deal, const SolveLimits& limits)
        : model(model), deal(deal), limits(limits) {}

    bool Run(const PlayState& state) {
        if (state.Won(deal)) return true;
        if (aborted) return false;
        ++nodes;
        // With `maxNodes` at 100 the 101st state ends the search; `stop` is asked only at every
        // 1024th state.
        if ((limits.maxNodes && nodes > limits.maxNodes) || ((nodes & 1023) == 0 && limits.stop && limits.stop())) {
            aborted = true;
            return false;
        }
        const std::uint64_t key = state.Hash();
        if (dead.count(key)) return false;
        for (Candidate& c : Candidates(model, deal, state)) {
            plan.push_back(c.vehicle);
            if (Run(c.next)) return true;
            plan.pop_back();
            // Leaving here keeps a half-explored state out of `dead`, which may hold only states
            // whose every tap failed.
            if (aborted) return false;
        }
        dead.insert(key);
        return false;
    }

    const LevelModel& model;
    const Deal& deal;
    const SolveLimits& limits;
    std::unordered_set<std::uint64_t> dead;
    std::vector<int> plan;
    std::uint64_t nodes = 0;
    bool aborted = false;
};

}  // namespace

SolveResult Solver::Solve(const LevelModel& model, const Deal& deal, const PlayState& from, const SolveLimits& limits) {
    Search search(model, deal, limits);
    SolveResult result;
    if (search.Run(from)) {
        result.outcome = SolveOutcome::Win;
        result.plan = std::move(search.plan);
    } else {
        result.outcome = search.aborted ? SolveOutcome::Unknown : SolveOutcome::NoWin;
    }
    result.nodes = search.nodes;
    return result;
}

int Solver::GreedyMove(const LevelModel& model, const Deal& deal, const PlayState& from) {
    const std::vector<Candidate> candidates = Candidates(model, deal, from);
    return candidates.empty() ? -1 : candidates.front().vehicle;
}

}  // namespace Lumo::Bot
