#include "tools/ToolProcess.h"

#include <cmath>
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

TEST(BotPlayer, TheMonkeysErrorLineNamesTheRunAndItsTapsReplayIt) {
    // The monkey starts with the program, the level is opened before the first frame, and a
    // negative balance breaks a rule after four seconds of random taps.
    const auto monkey = Replies(
        Sim("--bot monkey --seed 5", "load 2\nstep 4\ndump Vehicles\npref set TotalCoins int -1\nstep 0.1\nbot\n"));
    ASSERT_EQ(monkey.size(), 6u);
    const nlohmann::json& bot = monkey[5]["bot"];
    EXPECT_EQ(bot["enabled"], false) << "a broken rule switches the monkey off";
    ASSERT_TRUE(bot["broken"].is_string());
    const std::string line = bot["broken"];
    EXPECT_EQ(line.rfind("monkey: Bot1 seed 5: coins never below zero: the balance is -1; after ", 0), 0u) << line;
    const std::string replay = "replay with lumopark-sim --seed 5 and: load 2; ";
    const std::size_t at = line.find(replay);
    ASSERT_NE(at, std::string::npos) << line;

    // The same seed and the line's commands, one a line, bring the level to the same place.
    std::string commands;
    int frames = 0;
    std::istringstream script(line.substr(at + replay.size() - std::string("load 2; ").size()));
    for (std::string command; std::getline(script, command, ';');) {
        command.erase(0, command.find_first_not_of(' '));
        std::istringstream words(command);
        std::string verb;
        double seconds = 0.0;
        words >> verb;
        if (verb == "tapxy") ++frames;
        if (verb == "step" && words >> seconds) frames += static_cast<int>(std::lround(seconds * 120.0));
        commands += command + "\n";
    }
    EXPECT_GT(bot["taps"].get<int>(), 0);
    const int monkeyFrames = monkey[1]["frame"];
    ASSERT_LE(frames, monkeyFrames);
    commands += "step " + std::to_string((monkeyFrames - frames) / 120.0) + "\ndump Vehicles\n";
    const auto replayed = Replies(Sim("--seed 5", commands));
    ASSERT_FALSE(replayed.empty());
    EXPECT_EQ(replayed.back()["objects"], monkey[2]["objects"]);
}

}  // namespace
