/*
 * Checks the difficulty figures on a level small enough to work out by hand. Open deals the
 * one-slot level from a seed, takes the solver's model and deal from the running session, and
 * decides from the passengers alone whether it can be won. The tests hold the model players, the
 * trap share and the full run against that answer, and replay taps in the real game to see that
 * model and game agree. The last two run the command itself and read its report, its table and its
 * refusal.
 */
#include "DifficultyRun.h"

#include "ModelPlayer.h"
#include "bot/Deal.h"
#include "bot/LevelModel.h"
#include "bot/LevelSession.h"
#include "bot/PlanReplay.h"
#include "bot/PlayState.h"
#include "bot/Solver.h"
#include "tools/ToolProcess.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

using namespace Lumo;

const std::string kAssets = LUMO_TEST_FIXTURES "/tools";
// Built from kAssets, so it must stay below it: constants in one file are initialised in the order
// they are written.
const std::string kOneSlot = kAssets + "/scenes/oneslot.json";

// The one-slot level has two free cars of four seats in two colours: the car out first must take
// the first four passengers, so a deal is won exactly when they share a colour, and then only by
// tapping the car of the head's colour first.
struct OneSlotDeal {
    Bot::LevelModel model;
    Bot::Deal deal;
    bool winnable = false;
};

// The queue must have formed before the deal is read, since winnability is judged from its first
// passengers.
OneSlotDeal Open(std::uint64_t seed) {
    OneSlotDeal d;
    Bot::LevelSession session(kAssets, kOneSlot, seed);
    EXPECT_TRUE(session.WaitForQueue());
    std::string error;
    EXPECT_TRUE(Bot::LevelModel::FromWorld(session.World(), d.model, error)) << error;
    EXPECT_TRUE(Bot::Deal::FromWorld(d.deal, error)) << error;
    d.winnable = true;
    // Compares passengers 1 to 3 with passenger 0, the four that fill the first car. One of
    // another colour makes the deal unwinnable, whatever comes later.
    for (std::size_t i = 1; i < 4; ++i) d.winnable = d.winnable && d.deal.passengers[i] == d.deal.passengers[0];
    return d;
}

TEST(ModelPlayer, OnTheOneSlotLevelTheGreedyPlayerWinsEveryWinnableDealAndTheRandomPlayerSomeOfThem) {
    int winnable = 0;
    int randomWins = 0;
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        const OneSlotDeal d = Open(seed);
        const Tools::ModelGame greedy = Tools::ModelPlayer::Play(d.model, d.deal, Tools::PlayerKind::Greedy, seed);
        const Tools::ModelGame random = Tools::ModelPlayer::Play(d.model, d.deal, Tools::PlayerKind::Random, seed);
        EXPECT_EQ(greedy.won, d.winnable) << "seed " << seed << ": " << d.deal.Describe();
        // The greedy player's first car has the head's colour; a losing game ends on the full slot.
        ASSERT_FALSE(greedy.taps.empty());
        // A tap is the index of a vehicle, so it also picks that vehicle's colour from the deal.
        EXPECT_EQ(d.deal.colours[static_cast<std::size_t>(greedy.taps[0])], d.deal.passengers[0]);
        EXPECT_EQ(greedy.lost, !d.winnable);
        // A win needs both cars out, so two taps; a loss comes at once, when the first car blocks
        // the only slot.
        EXPECT_EQ(greedy.taps.size(), d.winnable ? 2u : 1u);
        EXPECT_FALSE(random.won && !d.winnable) << "seed " << seed;
        // Each game ends in exactly one of the two results, never unfinished.
        EXPECT_NE(random.won, random.lost);
        // The same seed plays the same game.
        EXPECT_EQ(Tools::ModelPlayer::Play(d.model, d.deal, Tools::PlayerKind::Random, seed).taps, random.taps);
        winnable += d.winnable;
        randomWins += random.won;
    }
    EXPECT_GT(winnable, 0);
    EXPECT_GT(randomWins, 0);
    // The random player sometimes taps the wrong car first on a winnable deal, so it must win
    // fewer than the greedy one over the thirty seeds.
    EXPECT_LT(randomWins, winnable);
}

TEST(DifficultyRun, OnTheOneSlotLevelHalfTheFirstChoicesAndNoneOfTheSecondAreTraps) {
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        const OneSlotDeal d = Open(seed);
        // An unwinnable deal has no winning plan along which traps could be counted.
        if (!d.winnable) continue;
        const Bot::SolveResult win = Bot::Solver::Solve(d.model, d.deal, Bot::PlayState::Start(d.model), {});
        ASSERT_EQ(win.outcome, Bot::SolveOutcome::Win);
        // At the first tap one of two cars loses, a share of 0.5; at the second the only car left
        // is right, a share of 0. The mean over the two taps is 0.25, whereas counting all choices
        // together would give 1/3.
        EXPECT_DOUBLE_EQ(Tools::DifficultyRun::TrapShare(d.model, d.deal, win.plan, 1000), 0.25) << "seed " << seed;
    }
}

TEST(DifficultyRun, MeasuresThePlayersAndReplaysTheirWinsAndLossesInTheGame) {
    Tools::DifficultySettings settings;
    settings.solve.file = kOneSlot;
    settings.solve.assetsDir = kAssets;
    settings.solve.deals = 30;
    settings.sample = 8;
    Tools::DifficultySummary summary;
    std::ostringstream progress;
    std::string error;
    ASSERT_TRUE(Tools::DifficultyRun::Run(settings, progress, summary, error)) << error;
    EXPECT_TRUE(summary.replayFailures.empty()) << summary.replayFailures.front();
    ASSERT_EQ(summary.greedyGames.size(), 30u);
    // Greedy wins every winnable deal of this level, so its share of wins equals the share the
    // solver finds.
    EXPECT_DOUBLE_EQ(summary.greedy, summary.solve.winnable);
    EXPECT_LT(summary.random, summary.greedy);
    EXPECT_DOUBLE_EQ(summary.traps, 0.25);
    // Every sampled game ends in a win or a loss, and both kinds were played in the game.
    EXPECT_EQ(summary.replayed, 16);
    EXPECT_NE(progress.str().find(": won as in the model"), std::string::npos) << progress.str();
    EXPECT_NE(progress.str().find(": lost as in the model"), std::string::npos) << progress.str();
    EXPECT_EQ(summary.counts.vehicles, 2);
    EXPECT_EQ(summary.counts.colours, 2);
    EXPECT_EQ(summary.counts.slots, 1);
    EXPECT_EQ(summary.counts.garages, 0);
}

TEST(PlanReplay, ALossExpectedWhereTheGameIsWonOrAWinWhereItIsLostIsReportedAsADisagreement) {
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        const OneSlotDeal d = Open(seed);
        const Tools::ModelGame greedy = Tools::ModelPlayer::Play(d.model, d.deal, Tools::PlayerKind::Greedy, seed);
        // A fresh session with the same seed deals the same level again, so taps chosen in the
        // model fit it.
        Bot::LevelSession session(kAssets, kOneSlot, seed);
        ASSERT_TRUE(session.WaitForQueue());
        std::string error;
        if (greedy.won) {
            // Each game is replayed against the opposite expectation, so both calls must fail and
            // say how the level really ended.
            EXPECT_FALSE(Bot::PlanReplay::PlayToLoss(session.Driver(), greedy.taps, error));
            EXPECT_EQ(error, "the level was won, where a loss was expected after the last tap");
        } else {
            EXPECT_FALSE(Bot::PlanReplay::Play(session.Driver(), greedy.taps, error));
            EXPECT_EQ(error, "the level was lost after the last tap");
        }
    }
}

TEST(DifficultyCommand, ReportsEachLevelAndWritesTheTable) {
    // The same level is given twice, so the table must hold two equal rows: the figures depend on
    // the seeds, not on the run.
    const auto csv = ToolProcess::TempDir("difficulty") / "levels.csv";
    const ToolProcess::Result run = ToolProcess::Run("'" LUMO_LEVEL_BINARY "' difficulty '" + kOneSlot + "' '" +
                                                     kOneSlot + "' --deals 10 --no-traps --csv '" + csv.string() + "'");
    EXPECT_EQ(run.status, 0);
    // rfind from position 0 can match only at the start, so a result of 0 means the output begins
    // with this text.
    EXPECT_EQ(run.output.rfind(kOneSlot + ": 10 deals (seeds 1-10): winnable ", 0), 0u) << run.output;
    EXPECT_NE(run.output.find(", random player "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("; 2 vehicles, 2 colours, 1 usable and 0 locked slots, 0 garages; "), std::string::npos)
        << run.output;
    std::ifstream in(csv);
    std::string header, first, second, rest;
    std::getline(in, header);
    std::getline(in, first);
    std::getline(in, second);
    EXPECT_EQ(header, Tools::DifficultyRun::CsvHeader());
    EXPECT_EQ(first.rfind("oneslot.json,10,", 0), 0u) << first;
    EXPECT_EQ(first, second);
    // A third row must not exist: the table is the header and one line for each level given.
    EXPECT_FALSE(std::getline(in, rest));
}

TEST(DifficultyCommand, RefusesABadSampleCount) {
    const ToolProcess::Result run =
        ToolProcess::Run("'" LUMO_LEVEL_BINARY "' difficulty '" + kOneSlot + "' --sample two", "", true);
    // A bad argument exits with 2, and the message quotes the text it was given.
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find("lumopark-level: --sample needs a whole number, got \"two\""), std::string::npos)
        << run.output;
}

}  // namespace
