/*
 * Loads scene fixtures into a fresh world and checks that the AutoTester instance and its Config
 * object survive scene loads, stay single when their scene is opened again, and pass the chosen
 * platform to the advert service on the first processed frame.
 */
#include "game/bridge/AutoTester.h"

#include "engine/scene/World.h"
#include "services/GameEntry.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using PublicComponentCenter::GamePlatform;

const std::string kScenes = LUMO_TEST_FIXTURES "/game/bridge/scenes/";

int CountRoots(Engine::World& world, const std::string& name) {
    int n = 0;
    for (Engine::GameObject* root : world.Roots()) n += root->name == name ? 1 : 0;
    return n;
}

TEST(AutoTesterTest, RegistersSurvivesSceneLoadsAndSetsTheStoreOnItsFirstFrame) {
    Engine::World world;
    ASSERT_TRUE(world.LoadSceneFileNow(kScenes + "compliance.json").empty());
    AutoTester* config = AutoTester::Instance().Get();
    EXPECT_EQ(config->gameObject->name, "Config");
    EXPECT_EQ(config->platform, GamePlatform::Vivo);
    EXPECT_EQ(config->ageType, AdEvent::AgeType::Twelve);
    EXPECT_FALSE(config->isRongYao);
    // Loading the scene leaves the service on Hw; the component's Vivo arrives with the first
    // processed frame, so the same getter is read on both sides of Process.
    EXPECT_EQ(PublicComponentCenter::GameEntry::Ad(world).CurrentGamePlatformType(), GamePlatform::Hw);
    world.Process(1.0 / 120.0);
    EXPECT_EQ(PublicComponentCenter::GameEntry::Ad(world).CurrentGamePlatformType(), GamePlatform::Vivo);

    ASSERT_TRUE(world.LoadSceneFileNow(kScenes + "other.json").empty());
    EXPECT_EQ(AutoTester::Instance().Raw(), config);
    EXPECT_TRUE(config->gameObject->SurvivesSceneLoad());
    EXPECT_EQ(CountRoots(world, "Config"), 1);
}

TEST(AutoTesterTest, OnlyTheFirstOnePersistsWhenItsSceneIsOpenedAgain) {
    Engine::World world;
    ASSERT_TRUE(world.LoadSceneFileNow(kScenes + "compliance.json").empty());
    AutoTester* first = AutoTester::Instance().Get();
    // Reopening the scene would bring in another Config, so the root count in the scene after it
    // shows whether a duplicate was kept.
    for (int visit = 0; visit < 3; ++visit) {
        ASSERT_TRUE(world.LoadSceneFileNow(kScenes + "compliance.json").empty());
        EXPECT_EQ(AutoTester::Instance().Raw(), first);
        ASSERT_TRUE(world.LoadSceneFileNow(kScenes + "other.json").empty());
        EXPECT_EQ(CountRoots(world, "Config"), 1);
    }
}

}  // namespace
