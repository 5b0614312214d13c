// The settings panel on the game's own level and map scenes: its two switches, how they are saved
// and read back, and what they do to sound.

#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudioOutput.h"
#include "engine/driver/SimDriver.h"
#include "engine/log/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Text.h"
#include "game/flow/ColorSymbols.h"
#include "game/level/VehicleController.h"
#include "game/passengers/Player.h"
#include "game/passengers/PlayerManager.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>

namespace {

using Lumo::Scripts::ColorSymbols;
using nlohmann::json;

const std::string kAssets = LUMO_TEST_FIXTURES "/../../assets";
const std::string kLevel = kAssets + "/scenes/Level_05.json";
constexpr int kMapIndex = 1;

// One run of the game on a prefs file (empty: in memory), with its sounds recorded.
struct GameRun {
    // The recorder is installed before a scene loads, so sounds from the first frame on are
    // counted. The raw pointer has to be taken before the move; the audio system then owns the
    // output, so the pointer is usable only as long as the world lives.
    explicit GameRun(const std::string& prefs) : world(Engine::WorldOptions{kAssets, prefs}), driver(world) {
        auto output = std::make_unique<Engine::RecordingAudioOutput>();
        sounds = output.get();
        world.System<Engine::Audio>().SetOutput(std::move(output));
    }
    json Do(const std::string& command) { return driver.Run(command); }
    // False when the click is refused, which the tests use to show that a panel covers a button.
    bool Click(const std::string& path) { return Do("click " + path)["ok"].get<bool>(); }
    bool Muted() { return world.System<Engine::Audio>().Muted(); }
    bool AidShown() { return world.Find("Settings")->GetComponent<ColorSymbols>()->Shown(); }
    // The panel must be open, as its rows are looked up under it: row "Sound" reads the text of
    // Settings/Screen/Panel/Sound/State.
    std::string State(const std::string& row) {
        return world.Find("Settings/Screen/Panel/" + row + "/State")->GetComponent<Engine::Text>()->GetText();
    }

    Engine::World world;
    Engine::SimDriver driver;
    Engine::RecordingAudioOutput* sounds = nullptr;
};

// Returns a path without creating the file. The process id keeps test processes that run at the
// same time apart, and removing leftovers makes the first run start with nothing saved; remove()
// on a missing file is no error.
std::string TempPrefs(const std::string& name) {
    const auto file =
        std::filesystem::temp_directory_path() / ("lumo-settings-" + std::to_string(::getpid()) + "-" + name + ".json");
    std::filesystem::remove(file);
    std::filesystem::remove(file.string() + ".damaged");
    return file.string();
}

// Three runs share one prefs file, each in its own block so that its world is destroyed before the
// next one reads the file. The first flips both defaults on a level, the second finds them flipped
// on the map and flips them back, and the third finds the defaults again.
TEST(SettingsPanel, BothSwitchesAreSavedAndReadBackAfterARelaunch) {
    Engine::Log::SetEcho(false);
    const std::string prefs = TempPrefs("relaunch");
    {
        GameRun run(prefs);
        ASSERT_TRUE(run.world.LoadSceneFileNow(kLevel).empty());
        run.Do("step 0.5");
        EXPECT_FALSE(run.Muted());
        EXPECT_FALSE(run.AidShown());
        run.Do("step 0");  // empties the "ads" of the level's start
        ASSERT_TRUE(run.Click("Settings/Hud/Gear"));
        EXPECT_TRUE(run.world.Find("Settings/Screen/Panel"));
        // Modal: the panel's background covers the power-up buttons and the lot.
        EXPECT_FALSE(run.Click("PowerUps/Buttons/ShuffleVehicles"));
        // 开 means on and 关 means off.
        EXPECT_EQ(run.State("Sound"), "开");
        EXPECT_EQ(run.State("ColorAid"), "关");

        ASSERT_TRUE(run.Click("Settings/Screen/Panel/Sound"));
        EXPECT_TRUE(run.Muted()) << "sound goes off at once";
        EXPECT_EQ(run.State("Sound"), "关");
        ASSERT_TRUE(run.Click("Settings/Screen/Panel/ColorAid"));
        EXPECT_TRUE(run.AidShown());
        EXPECT_EQ(run.State("ColorAid"), "开");
        ASSERT_TRUE(run.Click("Settings/Screen/Panel/Close"));
        EXPECT_FALSE(run.world.Find("Settings/Screen/Panel"));
        EXPECT_FALSE(run.world.Find("Settings/Screen/Background"));
        EXPECT_TRUE(run.Click("PowerUps/Buttons/ShuffleVehicles")) << "closed, the screen takes presses again";
        run.Do("step 0.4");
        EXPECT_FALSE(run.Click("Settings/Hud/Gear")) << "the open power-up panel covers the gear";
        ASSERT_TRUE(run.Click("PowerUps/Panel/Close"));
        run.Do("step 0.4");
        EXPECT_TRUE(run.Click("Settings/Hud/Gear"));
        ASSERT_TRUE(run.Click("Settings/Screen/Panel/Close"));
        // The fallback of -1 tells a switch that was never saved from one saved as 0.
        EXPECT_EQ(run.world.Prefs().GetInt("SoundOn", -1), 0);
        EXPECT_EQ(run.world.Prefs().GetInt("ColorAid", -1), 1);
    }
    {
        GameRun run(prefs);
        ASSERT_TRUE(run.world.LoadSceneNow(kMapIndex).empty());
        EXPECT_TRUE(run.Muted()) << "silent before the map's first frame";
        run.Do("step 0.5");
        EXPECT_TRUE(run.AidShown());
        ASSERT_TRUE(run.Click("Settings/Hud/Gear"));
        EXPECT_EQ(run.State("Sound"), "关");
        EXPECT_EQ(run.State("ColorAid"), "开");
        ASSERT_TRUE(run.Click("Settings/Screen/Panel/Sound"));
        ASSERT_TRUE(run.Click("Settings/Screen/Panel/ColorAid"));
        EXPECT_FALSE(run.Muted());
        EXPECT_FALSE(run.AidShown());
        // Three presses were made in this run: the gear while still muted, which records nothing,
        // then Sound and ColorAid, which record one each.
        EXPECT_EQ(run.sounds->OneShots().size(), 2u) << "the press that turned sound back on and the next are heard";
    }
    {
        GameRun run(prefs);
        ASSERT_TRUE(run.world.LoadSceneNow(kMapIndex).empty());
        EXPECT_FALSE(run.Muted());
        EXPECT_FALSE(run.AidShown());
    }
    std::filesystem::remove(prefs);
}

TEST(SettingsPanel, OpeningSwitchingAndClosingAskForNoAdvert) {
    Engine::Log::SetEcho(false);
    GameRun run("");
    ASSERT_TRUE(run.world.LoadSceneFileNow(kLevel).empty());
    run.Do("step 0.5");
    run.Do("step 0");
    // The gear comes first because the other buttons are there only while the panel is open. Sound
    // is pressed twice so that both directions are covered.
    for (const char* button : {"Settings/Hud/Gear", "Settings/Screen/Panel/Sound", "Settings/Screen/Panel/ColorAid",
                               "Settings/Screen/Panel/Sound", "Settings/Screen/Panel/Close"}) {
        // Calls Do() rather than Click(), which would discard the ads in the reply.
        const json reply = run.Do("click " + std::string(button));
        ASSERT_TRUE(reply["ok"].get<bool>()) << button;
        EXPECT_EQ(reply["ads"], json::array()) << button;
    }
}

TEST(SettingsPanel, AMissingOrDamagedValueReadsAsSoundOnAndAidOff) {
    Engine::Log::SetEcho(false);
    // In order: no values, values out of range, negative values, values stored as strings, and a
    // file cut off in mid-object. The fourth would switch sound off and the aid on if its strings
    // were read as numbers, and the fifth would switch sound off if the part before the cut were
    // used.
    const std::string cases[] = {
        R"({"format": "lumopark-prefs", "version": 1, "ints": {}, "strings": {}})",
        R"({"format": "lumopark-prefs", "version": 1, "ints": {"SoundOn": 7, "ColorAid": 2}, "strings": {}})",
        R"({"format": "lumopark-prefs", "version": 1, "ints": {"SoundOn": -1, "ColorAid": -1}, "strings": {}})",
        R"({"format": "lumopark-prefs", "version": 1, "ints": {}, "strings": {"SoundOn": "0", "ColorAid": "1"}})",
        R"({"format": "lumopark-prefs", "version": 1, "ints": {"SoundOn": 0)",
    };
    for (const std::string& text : cases) {
        const std::string prefs = TempPrefs("damaged");
        // The temporary stream closes at the end of this statement, so the text is written out
        // before the run opens the file.
        std::ofstream(prefs) << text;
        {
            GameRun run(prefs);
            ASSERT_TRUE(run.world.LoadSceneNow(kMapIndex).empty());
            run.Do("step 0.2");
            EXPECT_FALSE(run.Muted()) << text;
            EXPECT_FALSE(run.AidShown()) << text;
            ASSERT_TRUE(run.Click("Settings/Hud/Gear"));
            EXPECT_EQ(run.State("Sound"), "开") << text;
            EXPECT_EQ(run.State("ColorAid"), "关") << text;
        }
        std::filesystem::remove(prefs);
        std::filesystem::remove(prefs + ".damaged");
    }
}

// With sound off the bot plays a whole level, the tutorial of a fresh install from its first frame
// to its win panel, and the output is asked for nothing at all; with sound on the same level is
// heard. (The tutorial's lot is fixed, so the bot wins it whatever the generated levels are.)
TEST(SettingsPanel, WithSoundOffAWholeLevelReachesTheOutputWithNothing) {
    Engine::Log::SetEcho(false);
    // The second pass shows that the recorder does hear this level, so the zero count of the first
    // is not due to a recorder that hears nothing.
    for (const bool soundOn : {false, true}) {
        GameRun run("");
        run.world.Prefs().SetInt("SoundOn", soundOn ? 1 : 0);
        ASSERT_TRUE(run.world.LoadSceneNow(0).empty());
        ASSERT_TRUE(run.Do("bot on")["ok"].get<bool>());
        // A missing counter reads as 1, the value of a fresh install, and the tutorial's win
        // raises it to 2, which ends the loop; otherwise it gives up after 600 game seconds.
        for (int second = 0; second < 600 && run.world.Prefs().GetInt("LVLPRGRS", 1) == 1; ++second) run.Do("step 1");
        ASSERT_EQ(run.world.Prefs().GetInt("LVLPRGRS", 1), 2) << "the bot did not win the tutorial";
        // With the bot off, nothing presses on past the win panel while the remaining sounds play.
        run.Do("bot off");
        run.Do("step 3");  // the win sound comes 1.5 s after the win
        if (soundOn)
            EXPECT_GT(run.sounds->Count(), 10u);
        else
            EXPECT_EQ(run.sounds->Count(), 0u);
    }
}

// The aid keeps no frame coming: a settled level and the map sleep whether it is off or on, and a
// re-deal and the passenger sort while it is on still give every vehicle and waiting passenger
// its new colour's symbol.
TEST(SettingsPanel, TheAidLetsASettledSceneSleepAndStillFollowsARedealAndTheSort) {
    Engine::Log::SetEcho(false);
    for (const bool aid : {false, true}) {
        GameRun run("");
        // The prefs are set before the scene loads, so the aid has its state from the start; the
        // coins pay for the power-ups bought below.
        run.world.Prefs().SetInt("ColorAid", aid ? 1 : 0);
        run.world.Prefs().SetInt("LVLPRGRS", 5);
        run.world.Prefs().SetInt("TotalCoins", 5000);
        ASSERT_TRUE(run.world.LoadSceneFileNow(kLevel).empty());
        run.Do("step 20");
        EXPECT_EQ(run.AidShown(), aid);
        // More than a second of quiet after a 20 second step shows that the opening motion has
        // ended and that the aid itself asks for no further frames.
        EXPECT_GT(run.world.QuietFor(), 1.0) << "the settled level with the aid " << (aid ? "on" : "off");
        ASSERT_TRUE(run.Click("PowerUps/Buttons/ShuffleVehicles"));
        run.Do("step 0.5");
        ASSERT_TRUE(run.Click("PowerUps/Panel/UseWithCoins"));
        run.Do("step 20");
        EXPECT_GT(run.world.QuietFor(), 1.0) << "after the re-deal, with the aid " << (aid ? "on" : "off");
        const ColorSymbols& symbols = *run.world.Find("Settings")->GetComponent<ColorSymbols>();
        for (const auto& v : Lumo::Scripts::VehicleController::instance->vehicles) {
            if (!v->gameObject->ActiveInHierarchy()) continue;
            const Engine::Transform* symbol = v->transform->Find(ColorSymbols::SymbolName);
            if (!aid) {
                // With the aid off, a vehicle may have no symbol at all or one whose renderer is
                // disabled.
                EXPECT_TRUE(!symbol || !symbol->gameObject->GetComponent<Engine::SpriteRenderer>()->enabled);
                continue;
            }
            ASSERT_NE(symbol, nullptr) << v->gameObject->name;
            // Compared with the vehicle's present colour, so a symbol kept from before the re-deal
            // fails wherever the colour changed.
            EXPECT_EQ(symbol->gameObject->GetComponent<Engine::SpriteRenderer>()->sprite,
                      symbols.SymbolOf(v->vehicleColor))
                << v->gameObject->name;
        }
        if (!aid) continue;
        // The passenger sort recolours the queue; every waiting passenger's symbol follows.
        const int coins = run.world.Prefs().GetInt("TotalCoins", 0);
        ASSERT_TRUE(run.Click("PowerUps/Buttons/SortPassengers"));
        run.Do("step 0.5");
        ASSERT_TRUE(run.Click("PowerUps/Panel/UseWithCoins"));
        run.Do("step 20");
        // Had the purchase failed, the symbols could match without the sort having been tested.
        ASSERT_LT(run.world.Prefs().GetInt("TotalCoins", 0), coins) << "the sort was not bought";
        EXPECT_GT(run.world.QuietFor(), 1.0) << "after the sort";
        // Inactive passengers are skipped below, so the count guards against a loop that compared
        // nothing.
        std::size_t marked = 0;
        for (const auto& p : Lumo::Scripts::PlayerManager::instance->activePlayerList) {
            if (!p->gameObject->ActiveInHierarchy()) continue;
            const Engine::Transform* symbol = p->transform->Find(ColorSymbols::SymbolName);
            ASSERT_NE(symbol, nullptr) << p->gameObject->name;
            EXPECT_EQ(symbol->gameObject->GetComponent<Engine::SpriteRenderer>()->sprite, symbols.SymbolOf(p->color))
                << p->gameObject->name;
            ++marked;
        }
        EXPECT_GT(marked, 0u) << "no passenger waits after the sort";
    }
    // The map is checked with the aid on only, the case in which symbols could keep frames coming.
    GameRun run("");
    run.world.Prefs().SetInt("ColorAid", 1);
    ASSERT_TRUE(run.world.LoadSceneNow(kMapIndex).empty());
    run.Do("step 20");
    EXPECT_GT(run.world.QuietFor(), 1.0) << "the map with the aid on";
}

}  // namespace
