/*
 * Rates a level by running simulated players and a trap count alongside the solver. Run hooks a
 * callback into the solve run, and for each deal it plays a random and a greedy game on the model
 * and, for a winnable deal, measures traps along the solver's plan. Once the solve run has
 * returned, the games of the first few deals are replayed in fresh sessions and their endings
 * compared with the model's. The seeds, games and sampled deals are matched by index, so they must
 * all be recorded in the same order. Report and CsvRow turn the finished summary into text.
 */
#include "DifficultyRun.h"

#include "bot/Deal.h"
#include "bot/LevelSession.h"
#include "bot/PlanReplay.h"
#include "bot/Solver.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectPaths.h"
#include "game/presentation/Helper.h"
#include "game/vehicles/ParkingManager.h"
#include "game/vehicles/ParkingSlots.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <ostream>
#include <set>

namespace Lumo::Tools {

namespace {

// Fixed(2.0 / 3, 3) gives "0.667". snprintf never writes past the buffer, so an overlong number
// would be cut short.
std::string Fixed(double value, int digits) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", digits, value);
    return text;
}

// A game's own seed: the deal's seed, apart for the two players.
std::uint64_t GameSeed(std::uint64_t dealSeed, PlayerKind kind) {
    // Deal seed 8 gives 16 for the random player and 17 for the greedy one. Even and odd keep the
    // two apart, and neighbouring deals do not share a seed either.
    return dealSeed * 2 + (kind == PlayerKind::Greedy ? 1 : 0);
}

// Opens the deal of `seed` afresh, with its queue walked in; false with `error` otherwise.
bool Open(const SolveSettings& settings, std::uint64_t seed, std::unique_ptr<Bot::LevelSession>& session,
          std::string& error) {
    session = std::make_unique<Bot::LevelSession>(settings.assetsDir, settings.file, seed);
    if (!session->LoadErrors().empty()) {
        error = session->LoadErrors().front();
        return false;
    }
    // Waiting comes after the load check, since a level that did not load has no queue worth
    // waiting for.
    if (!session->WaitForQueue()) {
        error = "the passengers never walked in";
        return false;
    }
    return true;
}

// Plays `game` in a fresh run of its deal; "" when the game ends as the model said.
std::string Replay(const SolveSettings& settings, std::uint64_t seed, const Bot::Deal& modelDeal,
                   const ModelGame& game) {
    std::unique_ptr<Bot::LevelSession> session;
    std::string error;
    if (!Open(settings, seed, session, error)) return error;
    Bot::Deal deal;
    if (!Bot::Deal::FromWorld(deal, error)) return error;
    // The taps were chosen for one particular deal, so on other colours the outcome would say
    // nothing about the model.
    if (deal.colours != modelDeal.colours || deal.passengers != modelDeal.passengers)
        return "the replay dealt other colours than the measured run";
    // A won and a lost game need different endings confirmed. The answer is taken from `error`,
    // which is still empty at this point.
    if (game.won)
        Bot::PlanReplay::Play(session->Driver(), game.taps, error);
    else
        Bot::PlanReplay::PlayToLoss(session->Driver(), game.taps, error);
    return error;
}

LevelCounts CountsOf(const Bot::LevelModel& model, const Bot::Deal& deal) {
    LevelCounts counts;
    counts.vehicles = static_cast<int>(model.vehicles.size());
    // The set drops repeats: six vehicles in three colours count as 3.
    counts.colours = static_cast<int>(std::set<ColorEnum>(deal.colours.begin(), deal.colours.end()).size());
    counts.slots = model.slotCount;
    counts.garages = static_cast<int>(model.garages.size());
    // Reads the live level through the manager's instance, so it has to be called while the level
    // is open. With 7 slots found and 4 usable, 3 are locked; without a manager the count stays 0.
    if (const auto& parking = Scripts::ParkingManager::instance; parking.Alive())
        counts.lockedSlots =
            static_cast<int>(parking->gameObject->GetComponentsInChildren<Scripts::ParkingSlots>(true).size()) -
            model.slotCount;
    return counts;
}

}  // namespace

// Colliders are matched to model vehicles by their unique object path, as the two sides share no
// numbering. Like CountsOf, this needs the level to be open.
std::vector<int> DifficultyRun::TutorialLead(const Bot::LevelModel& model) {
    std::vector<int> lead;
    const auto& tutorial = Scripts::Helper::instance;
    if (!tutorial.Alive()) return lead;
    for (const auto& collider : tutorial->vehicleColliders) {
        // Stops instead of skipping: position i in the list stands for tap i, and leaving out one
        // entry would shift all later ones.
        if (!collider.Alive()) break;
        const std::string path = Engine::ObjectPaths::UniquePath(*collider->gameObject);
        std::size_t v = 0;
        while (v < model.vehicles.size() && model.vehicles[v].path != path) ++v;
        if (v == model.vehicles.size()) break;
        lead.push_back(static_cast<int>(v));
    }
    return lead;
}

// Each move weighs the same, however many choices it offers. With 1 trap among 4 choices, then 1
// among 2, then 0 among 1, the shares are 0.25, 0.5 and 0, and the result is 0.25. A plan shorter
// than three moves is averaged over the moves it has, and an empty one gives 0.
double DifficultyRun::TrapShare(const Bot::LevelModel& model, const Bot::Deal& deal, const std::vector<int>& plan,
                                std::uint64_t steps, const std::vector<int>& lead) {
    double shares = 0.0;
    int moves = 0;
    Bot::PlayState state = Bot::PlayState::Start(model);
    for (std::size_t m = 0; m < 3 && m < plan.size(); ++m) {
        const std::vector<int> choices = ModelPlayer::Tappable(model, state, lead, m);
        if (choices.empty()) break;
        int traps = 0;
        for (int c : choices) {
            // Each choice is tried on a copy, so `state` stays at the position before the move.
            Bot::PlayState next = state;
            next.Tap(model, deal, c);
            // Won and lost positions are settled without a search; only the open ones cost a
            // solve.
            if (next.Won(deal)) continue;
            if (next.Lost(model, deal)) {
                ++traps;
                continue;
            }
            Bot::SolveLimits limits;
            limits.maxNodes = steps;
            // Only a proven NoWin counts.
            if (Bot::Solver::Solve(model, deal, next, limits).outcome == Bot::SolveOutcome::NoWin) ++traps;
        }
        shares += static_cast<double>(traps) / static_cast<double>(choices.size());
        ++moves;
        // Follows the winning plan, so the next move is again judged from a position that can
        // still be won.
        state.Tap(model, deal, plan[m]);
    }
    return moves ? shares / moves : 0.0;
}

bool DifficultyRun::Run(const DifficultySettings& settings, std::ostream& progress, DifficultySummary& summary,
                        std::string& error) {
    summary = DifficultySummary{};
    std::vector<Bot::Deal> sampled;
    double trapSum = 0.0;
    int trapDeals = 0;
    int randomWins = 0;
    int greedyWins = 0;
    // A copy, because the settings are const and the callback has to be set; it takes the place of
    // any the caller had put there.
    SolveSettings solve = settings.solve;
    solve.onDeal = [&](const Bot::LevelModel& model, const Bot::Deal& deal, const DealOutcome& outcome) {
        // No game has been recorded yet only at the first deal, so the level is counted once and
        // `colours` describes that deal.
        if (summary.randomGames.empty()) summary.counts = CountsOf(model, deal);
        const std::vector<int> lead = TutorialLead(model);
        // Both games are added for every deal, whatever the solver found, so index k in each list
        // is deal k.
        summary.randomGames.push_back(
            ModelPlayer::Play(model, deal, PlayerKind::Random, GameSeed(outcome.seed, PlayerKind::Random), lead));
        summary.greedyGames.push_back(
            ModelPlayer::Play(model, deal, PlayerKind::Greedy, GameSeed(outcome.seed, PlayerKind::Greedy), lead));
        randomWins += summary.randomGames.back().won;
        greedyWins += summary.greedyGames.back().won;
        progress << "  random player " << (summary.randomGames.back().won ? "won" : "lost") << ", greedy player "
                 << (summary.greedyGames.back().won ? "won" : "lost");
        // Only a win comes with a plan to follow, which is why trapDeals is counted apart from the
        // number of deals.
        if (settings.traps && outcome.outcome == Bot::SolveOutcome::Win) {
            const double share = TrapShare(model, deal, outcome.plan, settings.trapSteps, lead);
            trapSum += share;
            ++trapDeals;
            progress << ", traps " << Fixed(share, 2);
        }
        progress << std::endl;
        // Takes deals from the first one on without gaps, so sampled[k] matches randomGames[k] and
        // greedyGames[k]; a sample of 0 stores none.
        if (static_cast<int>(sampled.size()) < settings.sample) sampled.push_back(deal);
    };
    if (!SolveRun::Run(solve, progress, summary.solve, error)) return false;
    const int deals = static_cast<int>(summary.solve.deals.size());
    // Without deals the rates keep their 0.0 and the division is avoided.
    if (deals > 0) {
        summary.random = static_cast<double>(randomWins) / deals;
        summary.greedy = static_cast<double>(greedyWins) / deals;
    }
    summary.traps = trapDeals ? trapSum / trapDeals : 0.0;

    // Level scenes share the game's class-wide registrations, so the replays run one at a time
    // after the measuring runs have closed.
    for (std::size_t k = 0; k < sampled.size(); ++k) {
        // Looping over pointers lets the address tell which player a list belongs to.
        for (const auto* games : {&summary.randomGames, &summary.greedyGames}) {
            const ModelGame& game = (*games)[k];
            // A game that ended neither way has no outcome to confirm, so it is not counted as
            // replayed.
            if (!game.won && !game.lost) continue;
            const std::string who = games == &summary.randomGames ? "random" : "greedy";
            const std::uint64_t seed = summary.solve.deals[k].seed;
            const std::string failure = Replay(settings.solve, seed, sampled[k], game);
            // Counts failed replays too, so replayFailures is the part of this number that
            // disagrees.
            ++summary.replayed;
            if (failure.empty()) {
                progress << "  replay of the " << who << " player's game of seed " << seed << ": "
                         << (game.won ? "won" : "lost") << " as in the model" << std::endl;
            } else {
                summary.replayFailures.push_back("the " + who + " player's game of seed " + std::to_string(seed) +
                                                 " (" + (game.won ? "won" : "lost") + " in the model): " + failure);
                progress << "  replay of the " << who << " player's game of seed " << seed << " failed: " << failure
                         << std::endl;
            }
        }
    }
    // Disagreeing replays do not make the run fail; a caller has to look at replayFailures.
    return true;
}

std::string DifficultyRun::Report(const DifficultySettings& settings, const DifficultySummary& summary) {
    const LevelCounts& c = summary.counts;
    std::string line = settings.solve.file + ": " + std::to_string(summary.solve.deals.size()) + " deals";
    // front() and back() need at least one deal, so the seed range is left out for an empty run.
    if (!summary.solve.deals.empty())
        line += " (seeds " + std::to_string(summary.solve.deals.front().seed) + "-" +
                std::to_string(summary.solve.deals.back().seed) + ")";
    line += ": winnable " + Fixed(summary.solve.winnable, 3) + ", random player " + Fixed(summary.random, 3) +
            ", greedy player " + Fixed(summary.greedy, 3);
    if (settings.traps) line += ", traps " + Fixed(summary.traps, 3);
    line += "; " + std::to_string(c.vehicles) + " vehicles, " + std::to_string(c.colours) + " colours, " +
            std::to_string(c.slots) + " usable and " + std::to_string(c.lockedSlots) + " locked slots, " +
            std::to_string(c.garages) + " garages; " + std::to_string(summary.replayed) +
            " games replayed in the game, " + std::to_string(summary.replayFailures.size()) + " disagree";
    return line;
}

std::string DifficultyRun::CsvHeader() {
    // The names must stay in the order in which CsvRow writes its values.
    return "file,deals,winnable,unknown,random,greedy,traps,vehicles,colours,slots,locked_slots,garages,replayed,"
           "disagree";
}

// Writes the 14 values of CsvHeader in the same order. When traps were not measured their cell
// stays empty, which keeps the later columns in place and differs from a measured 0.0000.
std::string DifficultyRun::CsvRow(const DifficultySettings& settings, const DifficultySummary& summary) {
    const LevelCounts& c = summary.counts;
    // The file name alone keeps the table the same wherever the checkout is (and free of commas).
    return std::filesystem::path(settings.solve.file).filename().string() + "," +
           std::to_string(summary.solve.deals.size()) + "," + Fixed(summary.solve.winnable, 4) + "," +
           Fixed(summary.solve.unknown, 4) + "," + Fixed(summary.random, 4) + "," + Fixed(summary.greedy, 4) + "," +
           (settings.traps ? Fixed(summary.traps, 4) : std::string()) + "," + std::to_string(c.vehicles) + "," +
           std::to_string(c.colours) + "," + std::to_string(c.slots) + "," + std::to_string(c.lockedSlots) + "," +
           std::to_string(c.garages) + "," + std::to_string(summary.replayed) + "," +
           std::to_string(summary.replayFailures.size());
}

}  // namespace Lumo::Tools
