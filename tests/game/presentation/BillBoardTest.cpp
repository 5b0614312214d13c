/*
 * Checks that a label copies the main camera's rotation on its first frame and does not follow
 * when the camera turns later.
 */
#include "game/presentation/BillBoard.h"

#include "engine/scene/World.h"

#include <gtest/gtest.h>

namespace {

const std::string kScene = LUMO_TEST_FIXTURES "/game/presentation/scenes/sounds.json";

TEST(BillBoardTest, TakesTheCamerasRotationOnItsFirstFrameAndKeepsIt) {
    Engine::World world;
    ASSERT_TRUE(world.LoadSceneFileNow(kScene).empty());
    Engine::Transform& camera = world.Find("Main Camera")->transform;
    Engine::Transform& label = world.Find("Garage/CountLabel")->transform;
    const glm::quat taken = camera.Rotation();
    world.Process(1.0 / 120.0);
    // A quaternion and its negation are the same rotation, so the absolute dot product is compared
    // with 1.
    EXPECT_NEAR(std::abs(glm::dot(label.Rotation(), taken)), 1.0f, 1e-5f);
    camera.SetEulerAngles({10, 200, 0});
    world.Process(1.0 / 120.0);
    EXPECT_NEAR(std::abs(glm::dot(label.Rotation(), taken)), 1.0f, 1e-5f);
}

}  // namespace
