/*
 * Tests the tap, tapxy and drag commands, from the command line down to the pointer events they
 * cause. The fixture loads a scene with cameras and colliders, and a handler on PointerInput
 * records each event in order. The tests compare these events, the replies and the frame count,
 * since a command also moves simulated time. Refused commands must leave no events behind.
 */
#include "engine/input/PointerCommands.h"

#include "engine/driver/SimDriver.h"
#include "engine/input/PointerInput.h"
#include "engine/input/TapProbe.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class PointerCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes before the load, because a scene that names an unregistered component type is
        // refused.
        EngineTests::TapProbe::Register();
        Engine::Log::SetEcho(false);
        // The load returns its error text, so empty means success.
        ASSERT_TRUE(world.LoadSceneFileNow(LUMO_TEST_FIXTURES "/engine/physics/tap.json").empty());
        world.System<Engine::PointerInput>().SetUiPointerHandler([this](Engine::PointerEventKind kind, glm::vec2 p) {
            events.push_back({kind, p});
        });
    }
    Engine::World world;
    // Declared after the world it drives, so it is built later and destroyed first.
    Engine::SimDriver driver{world};
    std::vector<Engine::PointerEvent> events;
};

TEST_F(PointerCommandsTest, TapPressesAndReleasesOnTheObjectsColliderInOneFrame) {
    const auto frame = world.FrameCount();
    const auto reply = driver.Run("tap Beside");
    ASSERT_TRUE(reply["ok"].get<bool>()) << reply.dump();
    EXPECT_EQ(reply["hit"], "Beside");
    // Press and release share a single frame.
    EXPECT_EQ(world.FrameCount(), frame + 1);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, Engine::PointerEventKind::Press);
    EXPECT_EQ(events[1].kind, Engine::PointerEventKind::Release);
    EXPECT_EQ(events[0].screenPx, events[1].screenPx);
    EXPECT_FALSE(world.System<Engine::PointerInput>().IsPressed());
}

TEST_F(PointerCommandsTest, TapGoesThroughTheCameraSoACoveredObjectIsNotReached) {
    const auto reply = driver.Run("tap Back");
    ASSERT_TRUE(reply["ok"].get<bool>());
    // The reply is ok although another object took the tap. A script that needs its target hit
    // must compare "hit", not just "ok".
    EXPECT_EQ(reply["hit"], "Front");
}

TEST_F(PointerCommandsTest, TapRefusesWhatCannotBeTapped) {
    struct Case {
        const char* line;
        const char* error;
    };
    for (const Case& c : {Case{"tap Hidden", "is hidden"}, Case{"tap Label", "has no collider"},
                          Case{"tap Nowhere", "no object"}, Case{"tap", "usage: tap PATH"}}) {
        const auto reply = driver.Run(c.line);
        EXPECT_FALSE(reply["ok"].get<bool>()) << c.line;
        EXPECT_NE(reply["error"].get<std::string>().find(c.error), std::string::npos) << reply.dump();
    }
    // Both cameras have to go, as either one shown would be enough to tap through.
    world.Find("Main Camera")->SetActive(false);
    world.Find("Side Camera")->SetActive(false);
    EXPECT_EQ(driver.Run("tap Beside")["error"], "the scene has no shown camera");
    EXPECT_TRUE(events.empty());
}

TEST_F(PointerCommandsTest, TapxyTakesLayoutPointsWithYDown) {
    const auto reply = driver.Run("tapxy 540 960");
    ASSERT_TRUE(reply["ok"].get<bool>()) << reply.dump();
    EXPECT_EQ(reply["hit"], "Front");
    driver.Run("tapxy 100 200");
    // Each tap gives a press and a release, so index 2 is the press of the second tap.
    ASSERT_EQ(events.size(), 4u);
    // Commands count y down from the top, events count up from the bottom: 1920 - 200 = 1720.
    EXPECT_EQ(events[2].screenPx, glm::vec2(100, 1720));
    // Past the right edge of 1080, above the top, not a number, and one coordinate short.
    for (const char* bad : {"tapxy 1081 5", "tapxy 5 -1", "tapxy x 5", "tapxy 5"})
        EXPECT_FALSE(driver.Run(bad)["ok"].get<bool>()) << bad;
}

TEST_F(PointerCommandsTest, DragMovesFrameByFrameAndReleasesAtTheEnd) {
    const auto frame = world.FrameCount();
    const auto reply = driver.Run("drag 100 200 100 800 0.5");
    ASSERT_TRUE(reply["ok"].get<bool>()) << reply.dump();
    // One frame for the press, then 60 frames of moves; the release comes with the last move.
    EXPECT_EQ(world.FrameCount(), frame + 61);
    // One press, 60 moves and one release. The 600 points are spread over 60 frames, so each move
    // goes 10 further: the first lands on 1710 and the last on 1120, where the release follows.
    ASSERT_EQ(events.size(), 62u);
    EXPECT_EQ(events.front().kind, Engine::PointerEventKind::Press);
    EXPECT_EQ(events.front().screenPx, glm::vec2(100, 1720));
    EXPECT_EQ(events[1].kind, Engine::PointerEventKind::Move);
    EXPECT_NEAR(events[1].screenPx.y, 1710, 1e-3f);
    EXPECT_EQ(events[60].screenPx, glm::vec2(100, 1120));
    EXPECT_EQ(events.back().kind, Engine::PointerEventKind::Release);
    EXPECT_EQ(events.back().screenPx, glm::vec2(100, 1120));
}

TEST_F(PointerCommandsTest, DragRefusesDurationsBelowZeroOrAboveAnHourWithoutMovingTime) {
    // Values just over the limit and absurdly large ones get the same answer; 1e30 seconds would
    // be more frames than a 64-bit counter holds. Infinity is refused as not being a number.
    const std::pair<const char*, const char*> cases[] = {
        {"drag 1 2 3 4 -1", "SECONDS must not be negative"},
        {"drag 1 2 3 4 3600.5", "SECONDS may be at most 3600"},
        {"drag 1 2 3 4 1e9", "SECONDS may be at most 3600"},
        {"drag 1 2 3 4 1e30", "SECONDS may be at most 3600"},
        {"drag 1 2 3 4 inf", "SECONDS must be a number, got \"inf\""},
        {"drag 1 2 3 4 soon", "SECONDS must be a number, got \"soon\""},
    };
    const auto frame = world.FrameCount();
    for (const auto& [command, error] : cases) {
        const auto reply = driver.Run(command);
        EXPECT_EQ(reply["ok"], false) << command;
        EXPECT_EQ(reply["error"], error) << command;
    }
    // The refusal comes before the press, so neither the frame count nor the event list changes.
    EXPECT_EQ(world.FrameCount(), frame);
    EXPECT_TRUE(events.empty());
}

}  // namespace
