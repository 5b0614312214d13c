/*
 * Checks which camera counts as the main one and how cameras map between world points and screen
 * pixels. Each test adds cameras to the fixture's fresh world and asks them directly, with no
 * frame processed. The mapping is tested in both directions, WorldToScreenPoint and
 * ScreenPointToRay, against one portrait screen size.
 */
#include "engine/camera/Camera.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

namespace {

const glm::vec2 kScreen(1080, 1920);

class CameraTest : public ::testing::Test {
protected:
    Engine::Camera* AddCamera(const char* name, const char* tag = "Untagged") {
        Engine::GameObject* o = world.CreateObject(name);
        o->tag = tag;
        return o->AddComponent<Engine::Camera>();
    }
    Engine::World world;
};

// The plain camera is created first and still loses to the later tagged one, but a hidden tagged
// camera does not displace it.
TEST_F(CameraTest, MainIsTheFirstShownTaggedCameraElseTheFirstShown) {
    EXPECT_EQ(Engine::Camera::Main(world), nullptr);
    Engine::Camera* plain = AddCamera("Plain");
    EXPECT_EQ(Engine::Camera::Main(world), plain);
    Engine::Camera* hiddenMain = AddCamera("Hidden Main", "MainCamera");
    hiddenMain->gameObject->SetActive(false);
    EXPECT_EQ(Engine::Camera::Main(world), plain);
    Engine::Camera* main = AddCamera("Main", "MainCamera");
    EXPECT_EQ(Engine::Camera::Main(world), main);
}

TEST_F(CameraTest, TheScreenCentreLooksAlongForward) {
    Engine::Camera* cam = AddCamera("Cam");
    cam->transform->localPosition = {1, 20, 2};
    // A 90° turn about x swings forward from +z to -y, straight down.
    cam->transform->SetEulerAngles({90, 0, 0});
    const Engine::Ray ray = cam->ScreenPointToRay(kScreen * 0.5f, kScreen);
    EXPECT_NEAR(glm::length(ray.direction - glm::vec3(0, -1, 0)), 0.0f, 1e-5f);
    // The ray starts on the near plane, not at the camera itself.
    EXPECT_NEAR(glm::length(ray.origin - glm::vec3(1, 20 - cam->nearClipPlane, 2)), 0.0f, 1e-4f);
    // Looking down with +z as screen up: a point further along +z shows higher on the screen, +x
    // further right; pixels count from the bottom-left corner.
    const glm::vec3 p = cam->WorldToScreenPoint({1, 0, 2}, kScreen);
    EXPECT_NEAR(p.x, 540, 1e-3f);
    EXPECT_NEAR(p.y, 960, 1e-3f);
    // z is the depth along the view direction: from height 20 down to 0. It turns negative behind
    // the camera.
    EXPECT_NEAR(p.z, 20, 1e-4f);
    EXPECT_GT(cam->WorldToScreenPoint({1, 0, 5}, kScreen).y, 960);
    EXPECT_GT(cam->WorldToScreenPoint({4, 0, 2}, kScreen).x, 540);
    EXPECT_LT(cam->WorldToScreenPoint({1, 30, 2}, kScreen).z, 0) << "behind the camera";
}

TEST_F(CameraTest, ScreenAndWorldRoundTrip) {
    for (bool ortho : {false, true}) {
        Engine::Camera* cam = AddCamera("Cam");
        cam->orthographic = ortho;
        cam->transform->localPosition = {3, 12, -7};
        cam->transform->SetEulerAngles({60, 20, 0});
        // Inside this loop "world" is a point and hides the fixture's World.
        for (glm::vec3 world : {glm::vec3(0, 0, 0), glm::vec3(4, 1, 3), glm::vec3(-2, -1, 5)}) {
            const glm::vec3 s = cam->WorldToScreenPoint(world, kScreen);
            ASSERT_GT(s.z, 0);
            const Engine::Ray ray = cam->ScreenPointToRay(glm::vec2(s), kScreen);
            // The ray passes through the world point.
            const glm::vec3 toPoint = world - ray.origin;
            // Taking away the part along the ray leaves the sideways distance from the ray to the
            // point. This holds only for a direction of length 1, which is checked below.
            const glm::vec3 off = toPoint - ray.direction * glm::dot(toPoint, ray.direction);
            EXPECT_NEAR(glm::length(off), 0.0f, 2e-3f) << (ortho ? "orthographic" : "perspective");
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        }
        cam->gameObject->SetActive(false);
    }
}

TEST_F(CameraTest, FieldOfViewSpansTheScreenHeight) {
    Engine::Camera* cam = AddCamera("Cam");
    cam->fieldOfView = 90;
    // At depth 10 a 90° vertical view spans y from -10 to 10: the top edge is the point (0, 10, 10).
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 10, 10}, kScreen).y, 1920, 1e-2f);
    cam->orthographic = true;
    // This is half the visible height: the view spans y from -4 to 4 at whatever depth, so -4
    // falls on the bottom pixel row.
    cam->orthographicSize = 4;
    EXPECT_NEAR(cam->WorldToScreenPoint({0, -4, 10}, kScreen).y, 0, 1e-2f);
}

}  // namespace
