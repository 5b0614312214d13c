#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudioOutput.h"
#include "engine/driver/SimDriver.h"
#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"

#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

namespace {

const std::string kAssets = LUMO_TEST_FIXTURES "/../../assets";

// The last level the bot plays; the map opens a gift box at every tenth level passed.
#if defined(__SANITIZE_ADDRESS__)
// The sanitizers slow play about threefold: their run checks memory safety up to the first gift
// box and leaves the full way to the plain build.
constexpr int kLastLevel = 12;
#else
constexpr int kLastLevel = 25;
#endif
constexpr int kGiftBoxes = (kLastLevel - 1) / 10;

std::string SceneName(Engine::SimDriver& driver) { return driver.Run("scene")["name"].get<std::string>(); }

TEST(Playthrough, TheBotPlaysFromAFreshInstallThroughTheMapAndItsGiftBoxes) {
    Engine::Log::SetEcho(false);
    Engine::Log::Clear();
    Engine::World world{Engine::WorldOptions{kAssets, ""}};
    world.System<Engine::Audio>().SetOutput(std::make_unique<Engine::RecordingAudioOutput>());
    Engine::SimDriver driver(world);
    ASSERT_TRUE(world.LoadSceneNow(0).empty());
    ASSERT_TRUE(driver.Run("bot on")["ok"].get<bool>());

    // Until the map shows the counter the last level's win leaves, at most an hour of game time.
    std::set<std::string> scenes;
    const auto done = [&] { return world.Prefs().GetInt("LVLPRGRS", 0) == kLastLevel && SceneName(driver) == "Map"; };
    for (int second = 0; second < 3600 && !done(); ++second) {
        driver.Step(1.0);
        scenes.insert(SceneName(driver));
        for (const Engine::LogEntry& e : Engine::Log::Entries())
            ASSERT_NE(e.level, Engine::LogLevel::Error) << SceneName(driver) << ": " << e.text;
        Engine::Log::Clear();
    }
    ASSERT_TRUE(done()) << "the saved counter stands at " << world.Prefs().GetInt("LVLPRGRS", 0);

    // A fresh install plays the tutorial, then level 3: the win raises the counter from 1 to 2 and
    // the next level is counter + 1, so level 2 is never opened.
    EXPECT_FALSE(scenes.count("Level_02"));
    for (int level = 3; level <= kLastLevel; ++level) {
        const std::string name = (level < 10 ? "Level_0" : "Level_") + std::to_string(level);
        EXPECT_TRUE(scenes.count(name)) << name << " was not played";
    }
    EXPECT_EQ(driver.Run("bot")["bot"]["levelsWon"], kLastLevel - 1);
    EXPECT_EQ(world.Prefs().GetInt("RoadLevel", 0), kLastLevel);
    // Each box's plain claim pays 25 to 49 coins, and nothing else pays the bot.
    const int coins = world.Prefs().GetInt("TotalCoins", 0);
    EXPECT_GE(coins, 25 * kGiftBoxes);
    EXPECT_LE(coins, 49 * kGiftBoxes);
}

}  // namespace
