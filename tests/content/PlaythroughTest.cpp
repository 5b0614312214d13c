#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudioOutput.h"
#include "engine/driver/SimDriver.h"
#include "engine/log/Log.h"
#include "engine/random/SeedSource.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"

#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

namespace {

const std::string kAssets = LUMO_TEST_FIXTURES "/../../assets";

// The last level the bot plays from a fresh install; the map opens a gift box at every tenth level passed.
#if defined(__SANITIZE_ADDRESS__)
// The sanitizers slow play about threefold: their run checks memory safety up to the first gift
// box and leaves the full way to the plain build.
constexpr int kLastLevel = 12;
#else
constexpr int kLastLevel = 25;
#endif

// Gift boxes the map opens between the saved levels `from` and `to` (on levels 11, 21, 31, ...).
int GiftBoxes(int from, int to) { return (to - 1) / 10 - (from - 1) / 10; }

std::string SceneName(Engine::SimDriver& driver) { return driver.Run("scene")["name"].get<std::string>(); }

std::string LevelScene(int n) { return (n < 10 ? "Level_0" : "Level_") + std::to_string(n); }

// Lets the bot play from the loader until the map shows the saved counter `last` (at most an hour
// of game time), failing on any error line; returns the scenes it went through.
std::set<std::string> PlayUntil(Engine::World& world, Engine::SimDriver& driver, int last) {
    std::set<std::string> scenes;
    EXPECT_TRUE(world.LoadSceneNow(0).empty());
    EXPECT_TRUE(driver.Run("bot on")["ok"].get<bool>());
    const auto done = [&] { return world.Prefs().GetInt("LVLPRGRS", 0) == last && SceneName(driver) == "Map"; };
    for (int second = 0; second < 3600 && !done(); ++second) {
        driver.Step(1.0);
        scenes.insert(SceneName(driver));
        for (const Engine::LogEntry& e : Engine::Log::Entries())
            EXPECT_NE(e.level, Engine::LogLevel::Error) << SceneName(driver) << ": " << e.text;
        if (::testing::Test::HasFailure()) break;
        Engine::Log::Clear();
    }
    EXPECT_TRUE(done()) << "the saved counter stands at " << world.Prefs().GetInt("LVLPRGRS", 0);
    return scenes;
}

// The bot's own coins: each box's plain claim pays 25 to 49 coins, and nothing else pays it.
void ExpectGiftBoxCoins(Engine::World& world, int boxes) {
    const int coins = world.Prefs().GetInt("TotalCoins", 0);
    EXPECT_GE(coins, 25 * boxes);
    EXPECT_LE(coins, 49 * boxes);
}

TEST(Playthrough, TheBotPlaysFromAFreshInstallThroughTheMapAndItsGiftBoxes) {
    Engine::Log::SetEcho(false);
    Engine::Log::Clear();
    Engine::World world{Engine::WorldOptions{kAssets, ""}};
    world.System<Engine::Audio>().SetOutput(std::make_unique<Engine::RecordingAudioOutput>());
    Engine::SimDriver driver(world);
    const std::set<std::string> scenes = PlayUntil(world, driver, kLastLevel);
    ASSERT_FALSE(::testing::Test::HasFailure());

    // A fresh install plays the tutorial, then level 3: the win raises the counter from 1 to 2 and
    // the next level is counter + 1, so level 2 is never opened.
    EXPECT_FALSE(scenes.count("Level_02"));
    for (int level = 3; level <= kLastLevel; ++level)
        EXPECT_TRUE(scenes.count(LevelScene(level))) << LevelScene(level) << " was not played";
    EXPECT_EQ(driver.Run("bot")["bot"]["levelsWon"], kLastLevel - 1);
    EXPECT_EQ(world.Prefs().GetInt("RoadLevel", 0), kLastLevel);
    ExpectGiftBoxCoins(world, GiftBoxes(1, kLastLevel));
}

// A stretch of the later levels, played from saved progress: the saved counter at its start and
// at its end. Together the plain build's stretches reach the last level scene.
struct Stretch {
    int from = 0;
    int to = 0;
};

class LaterLevels : public ::testing::TestWithParam<Stretch> {};

TEST_P(LaterLevels, TheBotPlaysOnFromSavedProgressThroughTheMapAndItsGiftBoxes) {
    const Stretch stretch = GetParam();
    Engine::Log::SetEcho(false);
    Engine::Log::Clear();
    // Seeded, so every run meets the same deals.
    Engine::SeedSource::SetSeed(static_cast<std::uint64_t>(stretch.from));
    Engine::World world{Engine::WorldOptions{kAssets, ""}};
    world.System<Engine::Audio>().SetOutput(std::make_unique<Engine::RecordingAudioOutput>());
    world.Prefs().SetInt("LVLPRGRS", stretch.from);
    world.Prefs().SetInt("RoadLevel", stretch.from);
    Engine::SimDriver driver(world);
    const std::set<std::string> scenes = PlayUntil(world, driver, stretch.to);
    ASSERT_FALSE(::testing::Test::HasFailure());

    // The saved counter n opens level scene n + 1.
    for (int level = stretch.from + 1; level <= stretch.to; ++level)
        EXPECT_TRUE(scenes.count(LevelScene(level))) << LevelScene(level) << " was not played";
    EXPECT_EQ(driver.Run("bot")["bot"]["levelsWon"], stretch.to - stretch.from);
    EXPECT_EQ(world.Prefs().GetInt("RoadLevel", 0), stretch.to);
    ExpectGiftBoxCoins(world, GiftBoxes(stretch.from, stretch.to));
}

#if defined(__SANITIZE_ADDRESS__)
// The sanitizers check the way back in from saved progress on a few levels.
INSTANTIATE_TEST_SUITE_P(Levels, LaterLevels, ::testing::Values(Stretch{25, 28}));
#else
INSTANTIATE_TEST_SUITE_P(Levels, LaterLevels, ::testing::Values(Stretch{25, 43}, Stretch{43, 60}));
#endif

}  // namespace
