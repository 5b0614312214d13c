/*
 * Checks the level solver and the solve command on one small level, from the search itself up to
 * the command-line tool. The first test compares the solver with a verdict worked out by hand for
 * thirty seeds. The next two look at a whole solve run, once through the library and once through
 * the built program, with its wins replayed. The last one starts the simulator in its own process
 * and compares its vehicle colours with those of a session opened here with the same seed.
 */
#include "SolveRun.h"

#include "bot/Deal.h"
#include "bot/LevelModel.h"
#include "bot/LevelSession.h"
#include "bot/PlayState.h"
#include "bot/Solver.h"
#include "tools/ToolProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

using namespace Lumo;

const std::string kAssets = LUMO_TEST_FIXTURES "/tools";
const std::string kOneSlot = kAssets + "/scenes/oneslot.json";

// By hand: with one slot and two free cars of four seats, the first car out must take the first
// four passengers, so a deal is won exactly when they share a colour.
bool WinnableByHand(const Bot::Deal& deal) {
    // Comparing with passenger 0 from index 1 on covers the first car's four seats; the later
    // passengers play no part in the verdict.
    for (int i = 1; i < 4; ++i)
        if (deal.passengers[static_cast<std::size_t>(i)] != deal.passengers[0]) return false;
    return true;
}

TEST(Solver, AgreesWithTheHandCheckedOneSlotLevel) {
    int wins = 0;
    int losses = 0;
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        Bot::LevelSession session(kAssets, kOneSlot, seed);
        ASSERT_TRUE(session.LoadErrors().empty());
        ASSERT_TRUE(session.WaitForQueue());
        Bot::LevelModel model;
        std::string error;
        ASSERT_TRUE(Bot::LevelModel::FromWorld(session.World(), model, error)) << error;
        Bot::Deal deal;
        ASSERT_TRUE(Bot::Deal::FromWorld(deal, error)) << error;
        ASSERT_EQ(deal.passengers.size(), 8u);
        const Bot::SolveResult result = Bot::Solver::Solve(model, deal, Bot::PlayState::Start(model), {});
        const bool byHand = WinnableByHand(deal);
        // A search that gave up undecided would fail here too, as only Win and NoWin are accepted.
        EXPECT_EQ(result.outcome, byHand ? Bot::SolveOutcome::Win : Bot::SolveOutcome::NoWin)
            << "seed " << seed << ": " << deal.Describe();
        if (byHand) {
            ++wins;
            ASSERT_EQ(result.plan.size(), 2u);
            // The car of the head's colour goes first.
            EXPECT_EQ(deal.colours[static_cast<std::size_t>(result.plan[0])], deal.passengers[0]);
        } else {
            ++losses;
        }
    }
    // Both kinds of deal must turn up among the thirty seeds, or one half of the comparison above
    // would pass without being tried.
    EXPECT_GT(wins, 0);
    EXPECT_GT(losses, 0);
}

TEST(SolveRun, ReplaysEveryFoundWinToTheWinPanel) {
    Tools::SolveSettings settings;
    settings.file = kOneSlot;
    settings.assetsDir = kAssets;
    settings.deals = 30;
    settings.replay = true;
    Tools::SolveSummary summary;
    std::ostringstream progress;
    std::string error;
    ASSERT_TRUE(Tools::SolveRun::Run(settings, progress, summary, error)) << error;
    // The message after << is evaluated only when the expectation fails, which means the list has
    // an entry, so front() is never called on an empty list.
    EXPECT_TRUE(summary.replayFailures.empty()) << summary.replayFailures.front();
    int replayed = 0;
    // The ++at steps past the start of each hit, so the next find cannot return the same one
    // again.
    for (std::size_t at = 0; (at = progress.str().find(": win panel shown", at)) != std::string::npos; ++at) ++replayed;
    int wins = 0;
    for (const auto& d : summary.deals) wins += d.outcome == Bot::SolveOutcome::Win;
    EXPECT_GT(wins, 0);
    EXPECT_EQ(replayed, wins);
    EXPECT_DOUBLE_EQ(summary.winnable, wins / 30.0);
    EXPECT_DOUBLE_EQ(summary.meanTaps, 2.0);
    // This has to stop the test: a negative index cast to size_t below would point far outside the
    // list.
    ASSERT_GE(summary.hardest, 0);
    EXPECT_EQ(summary.deals[static_cast<std::size_t>(summary.hardest)].outcome, Bot::SolveOutcome::Win);
}

TEST(SolveCommand, ReportsTheWinnableFractionAndTheHardestSeed) {
    const ToolProcess::Result run =
        ToolProcess::Run("'" LUMO_LEVEL_BINARY "' solve '" + kOneSlot + "' --deals 10 --seed 1 --replay");
    EXPECT_EQ(run.status, 0);
    // With a start position of 0, rfind can match only at the very beginning, so this is a prefix
    // test.
    EXPECT_EQ(run.output.rfind(kOneSlot + ": 10 deals (seeds 1-10): winnable ", 0), 0u) << run.output;
    EXPECT_NE(run.output.find("unknown 0.000, mean taps of a win 2.0, hardest deal seed "), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("; unwinnable seeds: "), std::string::npos) << run.output;
}

TEST(SolveCommand, ADealIsTheDealOfTheDriverStartedWithItsSeed) {
    // What a designer sees after `lumopark-sim --seed 8` is the deal solve calls seed 8.
    const auto prefs = ToolProcess::TempDir("seed") / "prefs.json";
    const ToolProcess::Result sim =
        ToolProcess::Run("'" LUMO_SIM_BINARY "' --seed 8 --assets '" + kAssets + "' --prefs '" + prefs.string() +
                             "' --scene-file '" + kOneSlot + "'",
                         "step 0.1\ndump Vehicles\n");
    ASSERT_EQ(sim.status, 0);
    // The JSON starts after the first line break; the first line of the simulator's output is not
    // part of it.
    const nlohmann::json dump = nlohmann::json::parse(sim.output.substr(sim.output.find('\n') + 1));
    std::vector<std::string> shown;
    for (const auto& o : dump["objects"])
        if (o["components"].contains("Vehicle")) shown.push_back(o["components"]["Vehicle"]["vehicleColor"]);

    Bot::LevelSession session(kAssets, kOneSlot, 8);
    ASSERT_TRUE(session.WaitForQueue());
    Bot::Deal deal;
    std::string error;
    ASSERT_TRUE(Bot::Deal::FromWorld(deal, error)) << error;
    std::vector<std::string> dealt;
    for (ColorEnum c : deal.colours) dealt.push_back(ColorName(c));
    // The vectors are compared element by element, so the dump must list the vehicles in the order
    // of the deal, not just hold the same colours.
    EXPECT_EQ(shown, dealt);
}

}  // namespace
