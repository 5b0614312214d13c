/*
 * Drives a loaded UI scene with text commands such as click and drag and checks the JSON replies.
 * Set-up loads the scene and hangs a counting listener on five buttons, so a test can compare what
 * the reply claims with what the buttons received. Frame counts show whether a command advanced
 * the world. Positions are read back from the rectangles after layout or scrolling.
 */
#include "engine/ui/UiCommands.h"

#include "engine/driver/SimDriver.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>
#include <map>
#include <string>

namespace Engine {
namespace {

// The level-screen fixture: buttons, a caption, and a map of four rows in a scroll area.
class UiCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        const auto errors = world.LoadSceneFileNow(LUMO_TEST_FIXTURES "/engine/ui/scenes/screen.json");
        // The message is built only when the check fails, so front() is not called on an empty
        // list.
        ASSERT_TRUE(errors.empty()) << errors.front();
        for (const char* path : {"Canvas/Restart", "Canvas/Skip", "Canvas/Covered", "Canvas/Map/Content/Row#1",
                                 "Canvas/Map/Content/Row#3"}) {
            // Counts are keyed by path and an entry appears on its first click, so an empty map
            // means that none of these five buttons fired.
            Button* b = driver.Resolve(path).GetComponent<Button>();
            b->onClick.AddListener([this, path] { ++clicks[path]; });
        }
    }
    // Checks only that the reply has an "ok" field, not that it is true, so tests of refused
    // commands can use it too.
    nlohmann::json Run(const std::string& line) {
        auto reply = driver.Run(line);
        EXPECT_TRUE(reply.contains("ok")) << reply.dump();
        return reply;
    }

    // Must stay above the driver, which is constructed from a reference to it.
    World world{WorldOptions{LUMO_TEST_FIXTURES "/engine/ui", ""}};
    SimDriver driver{world};
    std::map<std::string, int> clicks;
};

TEST_F(UiCommandsTest, TheSceneFileSetsUpTheScreen) {
    Button* restart = driver.Resolve("Canvas/Restart").GetComponent<Button>();
    // Compares addresses: the reference in the scene file must lead to the very component on this
    // object, not to an equal one.
    EXPECT_EQ(restart->targetGraphic.Raw(), restart->GetComponent<Image>());
    EXPECT_EQ(restart->GetComponent<Image>()->sprite->pixelSize, glm::ivec2(24, 16));
    const Text* caption = driver.Resolve("Canvas/Restart/Caption").GetComponent<Text>();
    EXPECT_EQ(caption->PlainText(), "重新开始");
    EXPECT_EQ(caption->Runs().front().color, glm::vec4(1.0f));
    EXPECT_EQ(driver.Resolve("Canvas/Caption").GetComponent<Text>()->alignment, TextAnchor::UpperLeft);
    EXPECT_EQ(driver.Resolve("Canvas/Map").GetComponent<ScrollRect>()->content.Raw(),
              driver.Resolve("Canvas/Map/Content").GetComponent<RectTransform>());
}

TEST_F(UiCommandsTest, ClickPressesAndReleasesOnTheButtonInOneFrame) {
    const auto frame = world.FrameCount();
    const auto reply = Run("click Canvas/Restart");
    ASSERT_TRUE(reply["ok"].get<bool>()) << reply.dump();
    // The press and the release share a single frame, so the counter moves by exactly one.
    EXPECT_EQ(world.FrameCount(), frame + 1);
    EXPECT_EQ(reply["button"], "Canvas/Restart");
    EXPECT_EQ(reply["canvas"], nlohmann::json::array({250.0, 175.0}));
    EXPECT_EQ(clicks, (std::map<std::string, int>{{"Canvas/Restart", 1}}));
}

TEST_F(UiCommandsTest, ClickRefusesWhatThePlayerCouldNotClick) {
    struct Case {
        const char* line;
        const char* error;
    };
    // One case for each reason to refuse: hidden, no button, not interactable, covered by another
    // element, off screen, unknown path, and a missing argument.
    for (const Case c : {Case{"click Canvas/Next", "is hidden"}, Case{"click Canvas/Caption", "is not a button"},
                         Case{"click Canvas/Skip", "is not interactable"},
                         Case{"click Canvas/Covered", "is covered by \"Canvas/Shade\""},
                         Case{"click Canvas/Map/Content/Row#3", "is off screen"}, Case{"click Nowhere", "no object"},
                         Case{"click", "usage: click PATH"}}) {
        const auto frame = world.FrameCount();
        const auto reply = Run(c.line);
        EXPECT_FALSE(reply["ok"].get<bool>()) << c.line;
        EXPECT_NE(reply.value("error", "").find(c.error), std::string::npos) << reply.dump();
        // The refusal comes before any frame is run, so the counter stands still.
        EXPECT_EQ(world.FrameCount(), frame) << c.line << " must not press anything";
    }
    EXPECT_TRUE(clicks.empty());
}

TEST_F(UiCommandsTest, TheMapRowsAreLaidOutAndTheMapScrollsUnderADrag) {
    // Layout happens at the end of a frame, so one has to pass before the row positions mean
    // anything.
    world.Process(SimDriver::kFrame);
    const auto rowTop = [&](const char* path) {
        return driver.Resolve(path).GetComponent<RectTransform>()->WorldRect().min.y;
    };
    EXPECT_FLOAT_EQ(rowTop("Canvas/Map/Content/Row"), 1000.0f);
    // Y grows downwards. The fourth row starts 960 below the first, which makes 320 from one row
    // to the next.
    EXPECT_FLOAT_EQ(rowTop("Canvas/Map/Content/Row#3"), 1960.0f);

    ASSERT_TRUE(Run("drag 540 1700 540 1100 0.1")["ok"].get<bool>());
    // The content follows the pointer one to one: 1100 - 1700 = -600.
    EXPECT_FLOAT_EQ(driver.Resolve("Canvas/Map/Content").GetComponent<RectTransform>()->anchoredPosition.y, -600.0f);
    EXPECT_TRUE(clicks.empty()) << "a drag over rows clicks none of them";

    // The scroll has moved this row's top from 1960 to 1360, so the click that was refused as off
    // screen now goes through.
    const auto reply = Run("click Canvas/Map/Content/Row#3");
    ASSERT_TRUE(reply["ok"].get<bool>()) << reply.dump();
    EXPECT_EQ(clicks["Canvas/Map/Content/Row#3"], 1);

    ASSERT_TRUE(Run("drag 540 1700 540 100 0.1")["ok"].get<bool>());
    // Unlimited, this drag would reach -600 - 1600 = -2200; the scroll area stops the content at
    // -800.
    EXPECT_FLOAT_EQ(driver.Resolve("Canvas/Map/Content").GetComponent<RectTransform>()->anchoredPosition.y, -800.0f);
}

}  // namespace
}  // namespace Engine
