#include "tools/ToolProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

namespace {

const std::string kAssets = LUMO_TEST_FIXTURES "/tools";

std::vector<nlohmann::json> Replies(const std::string& output) {
    std::vector<nlohmann::json> replies;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) replies.push_back(nlohmann::json::parse(line));
    return replies;
}

std::string Sim(const std::string& options, const std::string& commands) {
    const auto prefs = ToolProcess::TempDir("bot") / "prefs.json";
    const ToolProcess::Result run = ToolProcess::Run(
        "'" LUMO_SIM_BINARY "' --assets '" + kAssets + "' --prefs '" + prefs.string() + "' " + options, commands);
    EXPECT_EQ(run.status, 0);
    return run.output;
}

TEST(BotPlayer, WinsTheFirstLevelAndGoesOnToTheNextScene) {
    const auto replies = Replies(Sim("--bot --seed 3", "scene\nstep 40\nscene\nbot\n"));
    ASSERT_EQ(replies.size(), 4u);
    EXPECT_EQ(replies[0]["name"], "Loader");
    // The loader opens level 1; after its win the next-level button opens level 3, as it does for
    // every fresh install.
    EXPECT_EQ(replies[2]["name"], "Bot2");
    EXPECT_EQ(replies[2]["path"], "Assets/Lumo/Scenes/Level3");
    const nlohmann::json& bot = replies[3]["bot"];
    EXPECT_EQ(bot["enabled"], true);
    EXPECT_GE(bot["levelsWon"].get<int>(), 1);
    EXPECT_EQ(bot["losses"], 0);
    // Three cars, one tap each: the blocked one waits for the one in front.
    EXPECT_GE(bot["taps"].get<int>(), 3);
}

TEST(BotPlayer, TakesTheGiftBoxOnTheMapAndPlaysOn) {
    // The map's own fixture at level 11, where the map opens its gift box.
    const std::string mapAssets = LUMO_TEST_FIXTURES "/game/map";
    const auto prefs = ToolProcess::TempDir("bot") / "prefs.json";
    const ToolProcess::Result run =
        ToolProcess::Run("'" LUMO_SIM_BINARY "' --assets '" + mapAssets + "' --prefs '" + prefs.string() + "'",
                         "pref set LVLPRGRS int 11\nload 1\nbot on\nstep 8\nprefs\nscene\nbot\n");
    ASSERT_EQ(run.status, 0);
    const auto replies = Replies(run.output);
    ASSERT_EQ(replies.size(), 7u);
    EXPECT_EQ(replies[1]["name"], "Map");
    // The plain claim: between 25 and 49 coins, not three times as many.
    const int coins = replies[4]["prefs"].value("TotalCoins", 0);
    EXPECT_GE(coins, 25);
    EXPECT_LE(coins, 49);
    EXPECT_NE(replies[5]["name"], "Map");
    EXPECT_EQ(replies[6]["bot"]["presses"], 2);
}

TEST(BotPlayer, PlaysOnlyWhileSwitchedOn) {
    const auto replies =
        Replies(Sim("--seed 3", "step 10\nbot\nbot on\nstep 10\nbot off\nstep 20\nbot\nbot sideways\n"));
    ASSERT_EQ(replies.size(), 8u);
    EXPECT_EQ(replies[1]["bot"]["enabled"], false);
    EXPECT_EQ(replies[1]["bot"]["taps"], 0);
    EXPECT_EQ(replies[2]["bot"]["enabled"], true);
    EXPECT_EQ(replies[4]["bot"]["enabled"], false);
    const int tapsWhileOn = replies[4]["bot"]["taps"].get<int>();
    EXPECT_GT(tapsWhileOn, 0);
    EXPECT_EQ(replies[6]["bot"]["taps"].get<int>(), tapsWhileOn);
    EXPECT_EQ(replies[7]["ok"], false);
}

}  // namespace
