#include "game/flow/UIManager.h"

#include "engine/ui/Text.h"
#include "game/passengers/PlayFixture.h"

#include <gtest/gtest.h>

namespace Lumo::Scripts {
namespace {

// The fixture's scene list: loader 0, map 1, then levels 1 to 5 at build indices 2 to 6.
class UIManagerTest : public PlayFixture {
protected:
    // Launches with the saved counter at `counter` (absent for 0) and runs the level's first frame.
    void LaunchAt(int counter) {
        if (counter > 0) world.Prefs().SetInt(PlayerPrefsManager::LevelProgress, counter);
        Launch();
        Frame();
    }
    std::string Caption() { return world.Find("LevelScreen/Caption")->GetComponent<Engine::Text>()->GetText(); }
    // Wins the open level the way its departures do and waits for the win panel.
    void Win() {
        for (int v = 0; v < Roster().totalVehicles; ++v) Rules().CheckGameWin();
        Step(2.0 + kFrame);
        ASSERT_TRUE(world.Find("LevelScreen/WinPanel"));
        // The end-of-level interstitial covers the screen until it is closed.
        ASSERT_TRUE(driver.Run("ad close")["ok"].get<bool>());
    }
    // Presses `button` and returns the scene open 0.3 s later, checking that it was still the old
    // one just before.
    int Press(const std::string& button) {
        const int before = world.ActiveSceneIndex();
        const Engine::Ref<UIManager> screen = UIManager::instance;
        Click(button);
        EXPECT_EQ(Played("button"), 1) << "the sound comes with the press";
        Step(0.25);
        EXPECT_EQ(UIManager::instance, screen) << "the scene waits 0.3 s";
        EXPECT_EQ(world.ActiveSceneIndex(), before);
        Step(0.1);
        EXPECT_NE(UIManager::instance, screen);
        return world.ActiveSceneIndex();
    }
};

TEST_F(UIManagerTest, AFreshInstallOpensLevelOneCaptionedWithItsNumber) {
    LaunchAt(0);
    EXPECT_EQ(world.ActiveSceneIndex(), 2);
    EXPECT_EQ(Caption(), "关卡 1");
    EXPECT_FALSE(world.Find("LevelScreen/GameOverPanel"));
    EXPECT_FALSE(world.Find("LevelScreen/WinPanel"));
}

TEST_F(UIManagerTest, BothRestartButtonsReopenTheSameLevelAndLeaveTheCounter) {
    for (const std::string button : {"LevelScreen/RestartForTest", "LevelScreen/GameOverPanel/Restart"}) {
        world.Prefs().DeleteKey(PlayerPrefsManager::LevelProgress);
        sounds->Clear();
        LaunchAt(0);
        if (button.find("GameOverPanel") != std::string::npos)
            UIManager::instance->TogglePanel(UIManager::instance->gameOverPanle, true);
        EXPECT_EQ(Press(button), 2) << button;
        EXPECT_EQ(Count("Reloading Level"), 1) << button;
        EXPECT_EQ(Counter(), -1) << button;
        Frame();
        EXPECT_EQ(Caption(), "关卡 1") << button;
    }
}

TEST_F(UIManagerTest, SkipAtTwoStoresThreeAtThePressAndOpensLevelFour) {
    LaunchAt(2);
    EXPECT_EQ(world.ActiveSceneIndex(), 4);
    EXPECT_EQ(Caption(), "关卡 2");
    Click("LevelScreen/Skip");
    EXPECT_EQ(Counter(), 3);
    EXPECT_EQ(world.Prefs().GetInt(PlayerPrefsManager::giftClaimed, -1), 0);
    Step(0.3 + kFrame);
    EXPECT_EQ(world.ActiveSceneIndex(), 5);
    Frame();
    EXPECT_EQ(Caption(), "关卡 3");
}

TEST_F(UIManagerTest, NextAfterTheFirstWinOpensLevelThreeAndAfterTheFourthTheMap) {
    LaunchAt(0);
    Win();
    EXPECT_EQ(Counter(), 2);
    EXPECT_EQ(Press("LevelScreen/WinPanel/Next"), 4);
    Frame();
    EXPECT_EQ(Caption(), "关卡 2");

    sounds->Clear();
    world.Prefs().SetInt(PlayerPrefsManager::LevelProgress, 4);
    LaunchAt(0);
    EXPECT_EQ(world.ActiveSceneIndex(), 6);
    Win();
    EXPECT_EQ(Counter(), 5);
    Click("LevelScreen/WinPanel/Next");
    Step(0.3 + kFrame);
    EXPECT_EQ(world.ActiveSceneIndex(), 1);
    EXPECT_EQ(world.ActiveSceneName(), "Map");
}

TEST_F(UIManagerTest, EachButtonTakesOnePressAndASecondDuringTheWaitDoesNothing) {
    // Skip twice at counter 2: one advance, one sound, level four; then restart and next, each
    // pressed twice, replace the scene once and play once.
    LaunchAt(2);
    Click("LevelScreen/Skip");
    Step(0.1);
    Click("LevelScreen/Skip");
    EXPECT_EQ(Counter(), 3) << "the second press advances nothing";
    EXPECT_EQ(Played("button"), 1);
    Step(0.2 + kFrame);
    EXPECT_EQ(world.ActiveSceneIndex(), 5);
    Step(0.3);
    EXPECT_EQ(world.ActiveSceneIndex(), 5) << "no second scene change";
    EXPECT_EQ(Counter(), 3);

    for (const std::string button : {"LevelScreen/RestartForTest", "LevelScreen/WinPanel/Next"}) {
        sounds->Clear();
        Frame();
        if (button.find("WinPanel") != std::string::npos)
            UIManager::instance->TogglePanel(UIManager::instance->winPanel, true);
        const Engine::Ref<UIManager> screen = UIManager::instance;
        Click(button);
        Step(0.1);
        Click(button);
        Step(0.2 + kFrame);
        const Engine::Ref<UIManager> reopened = UIManager::instance;
        EXPECT_NE(reopened, screen) << button;
        Step(0.3);
        EXPECT_EQ(UIManager::instance, reopened) << button << ": the scene is replaced once";
        EXPECT_EQ(Played("button"), 1) << button;
        EXPECT_EQ(Counter(), 3) << button;
    }
}

TEST_F(UIManagerTest, TogglePanelShowsAndHidesAPanel) {
    LaunchAt(0);
    UIManager& screen = *UIManager::instance;
    screen.TogglePanel(screen.winPanel, true);
    EXPECT_TRUE(screen.winPanel->ActiveInHierarchy());
    screen.TogglePanel(screen.winPanel, false);
    EXPECT_FALSE(screen.winPanel->ActiveSelf());
}

}  // namespace
}  // namespace Lumo::Scripts
