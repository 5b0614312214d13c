/*
 * Checks that a GameScene component takes down the compliance service's loading panel and log
 * canvas in the first processed frame, and not already when it is added to its object.
 */
#include "game/bridge/GameScene.h"

#include "engine/scene/World.h"
#include "services/GameEntry.h"

#include <gtest/gtest.h>

namespace {

TEST(GameSceneTest, FirstFrameHidesTheLoadingPanelAndTheLogCanvas) {
    Engine::World world;
    auto& compliance = PublicComponentCenter::GameEntry::Antiaddiction(world);
    world.CreateObject("GameScene")->AddComponent<GameScene>();
    EXPECT_TRUE(compliance.LoadingPanelShown());
    EXPECT_TRUE(compliance.CanvasLogEnabled());
    world.Process(1.0 / 120.0);
    EXPECT_FALSE(compliance.LoadingPanelShown());
    EXPECT_FALSE(compliance.CanvasLogEnabled());
}

}  // namespace
