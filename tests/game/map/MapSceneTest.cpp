#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudioOutput.h"
#include "engine/driver/SimDriver.h"
#include "engine/log/Log.h"
#include "engine/scene/ObjectPaths.h"
#include "engine/scene/SceneList.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Text.h"
#include "game/map/GiftBox.h"
#include "game/map/LevelMapInstantiator.h"

namespace Map {
namespace {

// The game's own map scene, with the game's sprites, sounds and scene list. The scene's layout is
// content; the test reaches its parts through the map's own references.
const std::string kAssets = LUMO_TEST_FIXTURES "/../../assets";

TEST(MapSceneTest, TheGamesMapBuildsItsRoadAndPaysOutTheGiftBox) {
    Engine::World world{Engine::WorldOptions{kAssets, ""}};
    world.System<Engine::Audio>().SetOutput(std::make_unique<Engine::RecordingAudioOutput>());
    Engine::SimDriver driver(world);
    world.Prefs().SetInt("LVLPRGRS", 21);
    world.Prefs().SetInt("RoadLevel", 20);
    world.Prefs().SetInt("TotalCoins", 10);
    ASSERT_EQ(world.Scenes().GetBuildIndexByScenePath("Assets/Map/Map"), 1);
    const std::size_t mark = Engine::Log::Count();
    ASSERT_TRUE(world.LoadSceneNow(1).empty());
    driver.Step(0.1);

    LevelMapInstantiator& road = *LevelMapInstantiator::Instance();
    ASSERT_EQ(road.Rows().size(), 80u);
    EXPECT_EQ(road.gameObject->ChildCount(), 80u);
    EXPECT_EQ(road.Rows()[20]->name, road.normalLevel->name + "21");
    EXPECT_EQ(road.Rows()[29]->name, road.giftLevel->name + "30");
    EXPECT_TRUE(road.Animation().Running());
    GiftBox& box = *road._giftBox;
    EXPECT_TRUE(box.gameObject->ActiveInHierarchy());

    const nlohmann::json reply = driver.Run("click " + Engine::ObjectPaths::UniquePath(*box.claimButton->gameObject));
    ASSERT_TRUE(reply["ok"].get<bool>()) << reply.dump();
    ASSERT_EQ(reply["sounds"].size(), 1u) << reply.dump();
    EXPECT_EQ(reply["sounds"][0]["clip"], "buttonClick");
    // The panel's show plays the opening, then the coin's drop.
    const nlohmann::json shown = driver.Run("step 0.7");
    ASSERT_EQ(shown["sounds"].size(), 2u) << shown.dump();
    EXPECT_EQ(shown["sounds"][0]["clip"], "openBox");
    EXPECT_EQ(shown["sounds"][1]["clip"], "itemDrop");
    EXPECT_EQ(world.Prefs().GetInt("TotalCoins", 0), 10 + box.coins);
    EXPECT_EQ(road.coins->GetText(), std::to_string(10 + box.coins));
    EXPECT_FALSE(box.gameObject->ActiveInHierarchy());
    EXPECT_EQ(road.gameObject->ChildCount(), 80u);
    for (const std::string& line : Engine::Log::Since(mark)) EXPECT_EQ(line.find("Error"), std::string::npos) << line;
}

TEST(MapSceneTest, ShowsTheStoresComplianceButtonsUnderTheGiftBox) {
    Engine::World world{Engine::WorldOptions{kAssets, ""}};
    world.System<Engine::Audio>().SetOutput(std::make_unique<Engine::RecordingAudioOutput>());
    Engine::SimDriver driver(world);
    world.Prefs().SetInt("LVLPRGRS", 21);
    world.Prefs().SetInt("RoadLevel", 20);
    ASSERT_TRUE(world.LoadSceneNow(1).empty());
    driver.Step(0.1);

    // A returning player starts here, so the privacy policy is reachable from the map too; the
    // gift box panel lies over it while it is open.
    const nlohmann::json covered = driver.Run("click Canvas/Compliance/Privacy");
    EXPECT_FALSE(covered["ok"].get<bool>()) << covered.dump();
    GiftBox& box = *LevelMapInstantiator::Instance()->_giftBox;
    ASSERT_TRUE(driver.Run("click " + Engine::ObjectPaths::UniquePath(*box.claimButton->gameObject))["ok"].get<bool>());
    driver.Step(0.7);

    const nlohmann::json reply = driver.Run("click Canvas/Compliance/Privacy");
    ASSERT_TRUE(reply["ok"].get<bool>()) << reply.dump();
    ASSERT_EQ(reply["ads"].size(), 1u) << reply.dump();
    EXPECT_EQ(reply["ads"][0]["kind"], "privacy");
    EXPECT_FALSE(world.Find("Canvas/Compliance/Clean")) << "this store has no clear-data button";
}

}  // namespace
}  // namespace Map
