/*
 * Queues pointer events in a world loaded from the tap fixture and checks which objects hear them.
 * Presses, moves and releases wait in the input system until the world processes a frame, so the
 * tests queue events first, step once and then read what was heard. The TapProbe components write
 * to Heard(), a static list that outlives each test and so is cleared in SetUp. Screen points have
 * their origin at the bottom left, with y growing upwards.
 */
#include "engine/input/PointerInput.h"

#include "engine/camera/Camera.h"
#include "engine/input/TapProbe.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr double Frame = 1.0 / 120.0;

using EngineTests::Heard;

class PointerInputTest : public ::testing::Test {
protected:
    // The probe has to be registered before the load, because the fixture names it. An empty
    // result from the load means success; anything else stops the test here.
    void SetUp() override {
        EngineTests::TapProbe::Register();
        Engine::Log::SetEcho(false);
        Heard().clear();
        ASSERT_TRUE(world.LoadSceneFileNow(LUMO_TEST_FIXTURES "/engine/physics/tap.json").empty());
    }
    Engine::PointerInput& input() { return world.System<Engine::PointerInput>(); }
    // Projects the object's world position at the current screen size. The path must name an
    // object of the fixture, and a main camera must be active.
    glm::vec2 ScreenPointOf(const char* path) {
        Engine::GameObject* o = world.Find(path);
        return glm::vec2(
            Engine::Camera::Main(world)->WorldToScreenPoint(o->transform.Position(), input().ScreenSize()));
    }
    // Both events are queued before the one frame, so a whole tap is handled in a single step.
    void Tap(glm::vec2 p) {
        input().Press(p);
        input().Release(p);
        world.Process(Frame);
    }
    Engine::World world;
};

TEST_F(PointerInputTest, APressTakesEffectInTheNextFramesInputPhase) {
    input().Press(ScreenPointOf("Beside"));
    EXPECT_TRUE(Heard().empty());
    EXPECT_EQ(input().Pending(), 1u);
    world.Process(Frame);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"Beside"}));
    EXPECT_TRUE(input().IsPressed());
    EXPECT_EQ(input().LastPressTarget(), world.Find("Beside"));
}

struct TapCase {
    const char* aimAt;
    const char* reaches;
};

class TapTargetTest : public PointerInputTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(TapTargetTest, ReachesTheNearestColliderUnderThePointer) {
    Tap(ScreenPointOf(GetParam().aimAt));
    const std::string reaches = GetParam().reaches;
    // An empty name turns into an empty list, not a list holding one empty string.
    EXPECT_EQ(Heard(), reaches.empty() ? std::vector<std::string>{} : std::vector<std::string>{reaches});
}

INSTANTIATE_TEST_SUITE_P(Scene, TapTargetTest,
                         ::testing::Values(TapCase{"Front", "Front"},
                                           // Back lies straight below Front as the camera sees it.
                                           TapCase{"Back", "Front"}, TapCase{"Beside", "Beside"},
                                           // Parked's collider is off: the tap goes through to the floor.
                                           TapCase{"Parked", "Floor"},
                                           // Hidden objects take no taps; the label has no collider.
                                           TapCase{"Label", ""}));

TEST_F(PointerInputTest, TheUiHearsEveryEventBeforeTheColliders) {
    std::vector<std::string> order;
    input().SetUiPointerHandler([&](Engine::PointerEventKind kind, glm::vec2 p) {
        // Indexed by the enum's value, so this order must match PointerEventKind.
        const char* names[] = {"press", "release", "move"};
        order.push_back(std::string(names[static_cast<int>(kind)]) + " " + std::to_string(int(p.x)) + "," +
                        std::to_string(int(p.y)));
        // The number of taps heard so far shows the order: 0 during the press means the collider
        // has not been told yet, and 1 at the move means it was told before the next event was
        // handled.
        order.push_back("heard " + std::to_string(Heard().size()));
    });
    input().Press({540, 960});
    input().Move({600, 900});
    input().Release({600, 900});
    world.Process(Frame);
    EXPECT_EQ(order, (std::vector<std::string>{"press 540,960", "heard 0", "move 600,900", "heard 1", "release 600,900",
                                               "heard 1"}));
    // One entry only: neither the move nor the release counts as a tap.
    EXPECT_EQ(Heard(), (std::vector<std::string>{"Front"}));
}

TEST_F(PointerInputTest, PointerOverUiAnswersForTheCurrentPointerPosition) {
    // The top quarter of the screen (bottom-left origin) is UI.
    input().SetUiHitTester([](glm::vec2 p) { return p.y > 1440; });
    EXPECT_FALSE(input().IsPointerOverUI()) << "no pointer seen yet";
    input().Move({540, 1800});
    world.Process(Frame);
    EXPECT_TRUE(input().IsPointerOverUI());
    input().Move({540, 100});
    world.Process(Frame);
    EXPECT_FALSE(input().IsPointerOverUI());
}

TEST_F(PointerInputTest, ATapUnderUiStillReachesTheColliderWhichCanAsk) {
    // The UI covers the whole screen here, yet the tap is not swallowed. The probe asks
    // IsPointerOverUI itself and adds the suffix.
    input().SetUiHitTester([](glm::vec2) { return true; });
    Tap(ScreenPointOf("Beside"));
    EXPECT_EQ(Heard(), (std::vector<std::string>{"Beside over UI"}));
}

TEST_F(PointerInputTest, ReferenceLayoutPointsMapToScreenPixels) {
    auto near = [](glm::vec2 a, glm::vec2 b) { return glm::length(a - b) < 1e-3f; };
    // The layout counts y down from the top left and the screen counts it up from the bottom left,
    // so layout (0, 0) is screen (0, 1920).
    EXPECT_TRUE(near(input().ReferenceToScreen({0, 0}), {0, 1920}));
    EXPECT_TRUE(near(input().ReferenceToScreen({1080, 1920}), {1080, 0}));
    // A wider screen keeps the layout's height and centres it.
    input().SetScreenSize({2160, 1920});
    // The scale is 1920 / 1920 = 1, so the 1080 wide layout leaves (2160 - 1080) / 2 = 540 pixels
    // on each side.
    EXPECT_TRUE(near(input().ReferenceToScreen({0, 0}), {540, 1920}));
    // A half-size screen halves everything.
    input().SetScreenSize({540, 960});
    // The scale is 960 / 1920 = 0.5, giving x = 540 * 0.5 = 270 and y = 960 - 480 * 0.5 = 720.
    EXPECT_TRUE(near(input().ReferenceToScreen({540, 480}), {270, 720}));
    input().SetScreenSize({0, 960});
    EXPECT_EQ(input().ScreenSize(), glm::vec2(540, 960)) << "a bad size is refused";
}

TEST_F(PointerInputTest, NoCameraMeansNoColliderTaps) {
    world.Find("Main Camera")->SetActive(false);
    world.Find("Side Camera")->SetActive(false);
    // A fixed point is used because ScreenPointOf needs a main camera.
    Tap({540, 960});
    EXPECT_TRUE(Heard().empty());
    EXPECT_EQ(input().LastPressTarget(), nullptr);
}

}  // namespace
