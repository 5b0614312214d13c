/*
 * Checks the message shown over the game: Instance makes one per world on first use, Notify shows
 * a text for a number of seconds, and frames run through the world's Process count that time down.
 */
#include "services/Notification.h"

#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"

#include <gtest/gtest.h>

namespace {

const std::string kFlowAssets = LUMO_TEST_FIXTURES "/game/flow";

class NotificationTest : public ::testing::Test {
protected:
    Engine::World world{Engine::WorldOptions{kFlowAssets, ""}};

    void Wait(double seconds) {
        // Rounds to whole frames of 1/120 second: 1.1 seconds are 132.
        for (int i = 0; i < static_cast<int>(seconds * 120.0 + 0.5); ++i) world.Process(1.0 / 120.0);
    }
};

TEST_F(NotificationTest, IsMadeOnFirstUseOnItsOwnCanvasAndKeptAcrossSceneLoads) {
    // Must come before the first call of Instance, which makes the object.
    EXPECT_EQ(world.Find("Notification"), nullptr);
    AdEvent::Notification& toast = AdEvent::Notification::Instance(world);
    EXPECT_EQ(&AdEvent::Notification::Instance(world), &toast);
    EXPECT_EQ(toast.gameObject->GetComponent<Engine::Canvas>()->sortingOrder, AdEvent::Notification::SortingOrder);
    EXPECT_FALSE(toast.Showing());
    ASSERT_TRUE(world.LoadSceneNow(2).empty());
    EXPECT_EQ(&AdEvent::Notification::Instance(world), &toast);
}

TEST_F(NotificationTest, ShowsTheMessageOnTheGivenOrPrimaryColourThenHides) {
    AdEvent::Notification& toast = AdEvent::Notification::Instance(world);
    toast.Notify("first", 1.0f);
    EXPECT_TRUE(toast.Showing());
    EXPECT_EQ(toast.Message(), "first");
    EXPECT_EQ(toast.Background(), toast.primaryColor);
    EXPECT_NE(world.Find("Notification/Toast/Label"), nullptr);
    Wait(1.1);
    EXPECT_FALSE(toast.Showing());

    toast.Notify("<color=yellow>second</color>", {1, 0, 0, 1}, 2.0f);
    EXPECT_EQ(toast.Background(), glm::vec4(1, 0, 0, 1));
    // The message comes back with its markup, just as it was given.
    EXPECT_EQ(toast.Message(), "<color=yellow>second</color>");
}

TEST_F(NotificationTest, ANewMessageRestartsTheTime) {
    AdEvent::Notification& toast = AdEvent::Notification::Instance(world);
    toast.Notify("one", 1.0f);
    Wait(0.8);
    toast.Notify("two", 1.0f);
    Wait(0.5);
    // 1.3 seconds after the first message, past its end, but 0.5 into the second one's second.
    // Another 0.6 makes 1.1 and hides it.
    EXPECT_TRUE(toast.Showing());
    EXPECT_EQ(toast.Message(), "two");
    Wait(0.6);
    EXPECT_FALSE(toast.Showing());
}

}  // namespace
