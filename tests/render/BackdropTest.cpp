/*
 * Checks which opaque plane, if any, is taken as the backdrop, and the lit colour worked out for
 * it. The first test starts from a draw list whose ground qualifies and changes one thing at a
 * time; the second takes its list from a loaded scene, then compares the lighting with sums
 * written out by hand. Find needs a bounding box for each mesh kind, so both tests build these
 * from the real meshes.
 */
#include "render/Backdrop.h"

#include "engine/camera/Camera.h"
#include "engine/scene/World.h"
#include "render/MeshBuilder.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>
#include <optional>

namespace {

using Engine::Backdrop;
using Engine::MeshKind;

constexpr std::size_t kPlane = static_cast<std::size_t>(MeshKind::Plane);
constexpr std::size_t kBox = static_cast<std::size_t>(MeshKind::Box);

// Indexed by MeshKind, so the numbers from 0 up to the array's size must all be kinds MeshBuilder
// can build.
Backdrop::Boxes MeshBoxes() {
    Backdrop::Boxes boxes;
    for (std::size_t k = 0; k < boxes.size(); ++k)
        boxes[k] = Backdrop::BoxOf(Engine::MeshBuilder::Build(static_cast<MeshKind>(k)));
    return boxes;
}

// Scales first, then moves, so `at` stays the centre of the scaled mesh.
glm::mat4 Placed(glm::vec3 at, glm::vec3 scale) { return glm::scale(glm::translate(glm::mat4(1.0f), at), scale); }

TEST(BackdropTest, OnlyAnUpwardPlaneCoveringTheViewUnderEverythingIsTheBackdrop) {
    // A lot seen from above and behind: a wide ground, a road on it, a box standing on the road.
    struct Case {
        const char* what;
        std::optional<std::size_t> backdrop;
    };
    const Case cases[] = {
        {"as it is", 0},
        {"ground smaller than the view", std::nullopt},
        {"a box sunk through the ground", std::nullopt},
        {"a plane as low as the ground", std::nullopt},
        {"ground tilted", std::nullopt},
        {"camera under the ground", std::nullopt},
        {"ground beyond the far plane", std::nullopt},
        {"shadows under the ground", std::nullopt},
        {"a label under the ground", std::nullopt},
        {"ground listed after the road", 1},
    };
    const Backdrop::Boxes boxes = MeshBoxes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string what = c.what;
        Engine::SceneDrawList list;
        // The plane mesh spans -0.5 to 0.5, so this ground covers x -40 to 40 and z -50 to 60,
        // 0.02 below the road.
        glm::mat4 ground = Placed({0.0f, -0.03f, 5.0f}, {80.0f, 1.0f, 110.0f});
        if (what == "ground smaller than the view") ground = Placed({0.0f, -0.03f, 0.0f}, {6.0f, 1.0f, 6.0f});
        if (what == "ground tilted")
            ground = glm::rotate(glm::mat4(1.0f), glm::radians(0.5f), glm::vec3(1.0f, 0.0f, 0.0f)) * ground;
        const glm::mat4 road = Placed({0.0f, -0.01f, 0.0f}, {20.0f, 1.0f, 4.0f});
        list.opaque[kPlane] = {{ground, glm::vec4(0.4f, 0.7f, 0.3f, 1.0f)}, {road, glm::vec4(0.3f)}};
        // Find answers with a place in the plane list, so the swapped ground is reported as 1.
        if (what == "ground listed after the road") std::swap(list.opaque[kPlane][0], list.opaque[kPlane][1]);
        if (what == "a plane as low as the ground")
            list.opaque[kPlane].push_back({Placed({3.0f, -0.03f, 3.0f}, {2.0f, 1.0f, 2.0f}), glm::vec4(1.0f)});
        // A unit box at 0.5 has its bottom at 0; at 0.4 the bottom is at -0.1, under the ground's
        // -0.03.
        const float boxHeight = what == "a box sunk through the ground" ? 0.4f : 0.5f;
        list.opaque[kBox] = {{Placed({0.0f, boxHeight, 0.0f}, glm::vec3(1.0f)), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f)}};
        if (what == "shadows under the ground") list.light.groundHeight = -0.2f;
        if (what == "a label under the ground")
            list.labels.push_back({nullptr, Placed({0.0f, -1.0f, 0.0f}, glm::vec3(1.0f))});
        const float eyeHeight = what == "camera under the ground" ? -20.0f : 20.0f;
        // The eye is 20.03 above the ground, so a far plane at 10 cuts off all of it that would be
        // in view.
        const float far = what == "ground beyond the far plane" ? 10.0f : 200.0f;
        const glm::mat4 viewProj =
            glm::perspective(glm::radians(40.0f), 390.0f / 844.0f, 0.3f, far) *
            glm::lookAt(glm::vec3(0.0f, eyeHeight, -12.0f), glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f));
        EXPECT_EQ(Backdrop::Find(list, viewProj, boxes), c.backdrop);
    }
}

TEST(BackdropTest, TheFixturesGroundIsTheBackdropAndItsLitColourIsTheProgramsFormula) {
    Engine::World world(Engine::WorldOptions{LUMO_TEST_FIXTURES "/render", ""});
    ASSERT_TRUE(world.LoadSceneFileNow(LUMO_TEST_FIXTURES "/render/scenes/fixture.json").empty());
    world.Process(1.0 / 120.0);
    Engine::SceneDrawList list;
    list.Build(world, nullptr);
    ASSERT_NE(list.camera, nullptr);
    const glm::mat4 viewProj = list.camera->ProjectionMatrix(270.0f / 480.0f) * list.camera->ViewMatrix();
    EXPECT_EQ(Backdrop::Find(list, viewProj, MeshBoxes()), std::optional<std::size_t>(0));

    Engine::LightSettings light;
    // The length of 2 must not matter: the expected light term stays 0.5 and is not doubled.
    light.direction = {0.0f, -2.0f, 0.0f};
    light.lightColor = glm::vec3(0.5f);
    light.ambientColor = glm::vec3(0.2f, 0.4f, 0.6f);
    // Facing the light: ambient times the sky's 1.15 plus the light; facing away, the ground's 0.8.
    const glm::vec3 up = Backdrop::Lit(glm::vec4(1.0f, 0.5f, 1.0f, 1.0f), {0.0f, 1.0f, 0.0f}, light);
    EXPECT_NEAR(up.x, 0.2f * 1.15f + 0.5f, 1e-5f);
    // The surface colour scales the whole sum: 0.5 * (0.46 + 0.5) = 0.48.
    EXPECT_NEAR(up.y, 0.5f * (0.4f * 1.15f + 0.5f), 1e-5f);
    EXPECT_NEAR(up.z, 0.6f * 1.15f + 0.5f, 1e-5f);
    // An alpha of 0.5 halves the result, so blue comes to 0.6 * 0.8 * 0.5 = 0.24.
    const glm::vec3 down = Backdrop::Lit(glm::vec4(1.0f, 1.0f, 1.0f, 0.5f), {0.0f, -1.0f, 0.0f}, light);
    EXPECT_NEAR(down.z, 0.6f * 0.8f * 0.5f, 1e-5f);
}

}  // namespace
