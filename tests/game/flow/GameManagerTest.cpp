/*
 * Checks how a level is won or lost, driving the game's rules inside a simulated world in fixed
 * time steps. A test loads a level, sets up queue and parking row either directly or by taps, then
 * steps time and reads flags, sounds, log lines, adverts and panels. Losing is decided by a
 * coroutine that waits before it compares the row with the head passenger. Winning is decided by
 * counting departures against the roster's vehicle total, followed by a delayed panel. Time has to
 * be stepped after either trigger, because sounds and panels come later than the call.
 */
#include "game/flow/GameManager.h"

#include "engine/routine/RoutineRunner.h"
#include "game/passengers/PlayFixture.h"
#include "game/vehicles/ParkingSlots.h"

#include <functional>
#include <gtest/gtest.h>

namespace Lumo::Scripts {
namespace {

// Logged by the loss check when one usable slot is still free; counting it tells a nearly full row
// from a lost one.
const std::string kWarning = "<color=yellow>Warning: Only One Slot Left</color>";

class GameManagerTest : public PlayFixture {
protected:
    // The boarding level with the head passenger Red and the vehicles Red, Blue, Green, Yellow.
    void Board() {
        Load("boarding");
        Deal({ColorEnum::Red, ColorEnum::Blue, ColorEnum::Green, ColorEnum::Yellow});
        Step(0.5);
    }
    // Stands the named vehicles in the parking row, in this order, without driving them there.
    void Park(const std::vector<std::string>& names) {
        // Clearing first makes the call replace the row instead of adding to it, so a test states
        // the complete row each time.
        Parking().parkedVehicles.clear();
        for (const auto& name : names) Parking().parkedVehicles.emplace_back(&Car(name));
    }
    // Starts the loss check the way the queue does and lets its 3 s run out.
    void CheckForLoss() {
        Engine::StartCoroutine(Passengers(), Rules().CheckIfGameOver());
        // One frame beyond the 3 s wait, so the check has resumed and decided by the time this
        // returns.
        Step(3.0 + kFrame);
    }
    bool Shown(const std::string& path) {
        Engine::GameObject* o = world.Find(path);
        // A path that matches no object counts as not shown, so a mistyped path passes every
        // EXPECT_FALSE(Shown(...)).
        return o && o->ActiveInHierarchy();
    }
};

TEST_F(GameManagerTest, RegistersWhenCreatedAndAsksForOneHundredTwentyFramesOnItsFirstFrame) {
    Load("win");
    EXPECT_EQ(GameManager::instance.Raw(), world.Find("GameManager")->GetComponent<GameManager>());
    // Without this the later equality could pass on a value that was there before the first frame
    // ran.
    EXPECT_NE(world.targetFrameRate, 120);
    Frame();
    EXPECT_EQ(world.targetFrameRate, 120);
    EXPECT_EQ(Rules().winCount, 0);
    EXPECT_FALSE(Rules().gameOver);
    EXPECT_FALSE(Rules().AlreaduCalled());
}

TEST_F(GameManagerTest, EveryUsableSlotHoldingAVehicleOfAnotherColourLosesTheLevelAfterThreeSeconds) {
    Board();
    // Blue, Green and Yellow fill the three usable slots while the head passenger is Red, so
    // nobody can board.
    Park({"Car1", "Car2", "Car3"});
    Engine::StartCoroutine(Passengers(), Rules().CheckIfGameOver());
    Step(2.95);
    EXPECT_FALSE(Rules().gameOver) << "the test waits 3 s";
    Step(0.1);
    EXPECT_TRUE(Rules().gameOver);
    EXPECT_EQ(Played("fail"), 1);
    EXPECT_TRUE(Shown("LevelScreen/GameOverPanel"));
    EXPECT_FALSE(Shown("LevelScreen/WinPanel"));
    EXPECT_EQ(Ads(), (std::vector<std::string>{"interstitial", "baoxiang"}));
    EXPECT_EQ(Count(kWarning), 0);
}

TEST_F(GameManagerTest, NoLossWhenThereIsNothingToCompareARowWithRoomOrTheHeadsColourParked) {
    // Each case sets up the row and the queue, then runs one loss check.
    struct Case {
        const char* name;
        std::vector<std::string> parked;
        std::function<void()> more;
        bool warns;
    };
    // Only the last case warns, and it must stay last: its expected count of 1 then cannot spill
    // into a case that expects 0. In the first case zero vehicles face zero slots, which equal
    // counts alone would call a full row.
    const Case cases[] = {
        {"no vehicle parked, no usable slot", {}, [this] { Parking().slots.clear(); }, false},
        {"every slot taken and nobody queuing",
         {"Car1", "Car2", "Car3"},
         [this] { Passengers().activePlayerList.clear(); },
         false},
        {"the head's colour on a full vehicle", {"Car0", "Car2", "Car3"}, [this] { Car("Car0").isFull = true; }, false},
        {"one usable slot free", {"Car1", "Car2"}, [] {}, true},
    };
    for (const Case& c : cases) {
        Board();
        Park(c.parked);
        c.more();
        CheckForLoss();
        EXPECT_FALSE(Rules().gameOver) << c.name;
        EXPECT_EQ(Played("fail"), 0) << c.name;
        EXPECT_EQ(Count(kWarning), c.warns ? 1 : 0) << c.name;
    }
}

TEST_F(GameManagerTest, ASlotUnlockedDuringTheWaitKeepsTheLevelGoing) {
    Board();
    Park({"Car1", "Car2", "Car3"});
    Engine::StartCoroutine(Passengers(), Rules().CheckIfGameOver());
    Step(1.0);
    // Three vehicles now stand in four usable slots. The warning instead of a loss shows that the
    // slots are counted after the wait, not when the check starts.
    world.Find("Parking/SlotD")->GetComponent<ParkingSlots>()->UnlockSlot_Callback();
    Step(2.0 + kFrame);
    EXPECT_FALSE(Rules().gameOver);
    EXPECT_EQ(Count(kWarning), 1);
}

TEST_F(GameManagerTest, ALostLevelShowsItsPanelAndIgnoresTapsOnVehiclesAndSlots) {
    Load("lose");
    Deal({ColorEnum::Red, ColorEnum::Blue});
    Step(2.0);
    TapCar("Car1");
    // Covers both the drive to the slot and the 3 s loss check that follows it.
    Step(4.5);
    ASSERT_TRUE(Rules().gameOver);
    EXPECT_TRUE(Shown("LevelScreen/GameOverPanel"));
    EXPECT_EQ(Played("fail"), 1);
    EXPECT_EQ(Ads(), (std::vector<std::string>{"interstitial", "baoxiang"}));

    // The loss panel covers the screen; taps still reach the colliders, which ignore them.
    world.Find("LevelScreen/GameOverPanel")->SetActive(false);
    const glm::vec3 home = Car("Car0").transform->Position();
    TapCar("Car0");
    ASSERT_TRUE(driver.Run("tap Parking/SlotB")["ok"].get<bool>());
    Step(1.0);
    EXPECT_EQ(Car("Car0").transform->Position(), home);
    EXPECT_EQ(Ads(), (std::vector<std::string>{"interstitial", "baoxiang"})) << "the locked slot offered nothing";
    EXPECT_EQ(Played("fail"), 1);
}

TEST_F(GameManagerTest, TheNthDepartureWinsSavesTheCounterAtOnceAndShowsThePanelTwoSecondsLater) {
    Load("boarding");
    Frame();
    ASSERT_EQ(Roster().totalVehicles, 4);
    // Calls the rule directly, as if vehicles had left; three of four departures must neither save
    // nor log anything.
    for (int departure = 1; departure <= 3; ++departure) Rules().CheckGameWin();
    EXPECT_EQ(Rules().winCount, 3);
    EXPECT_EQ(Count("Activating win panel"), 0);
    EXPECT_EQ(Counter(), -1);

    Rules().CheckGameWin();
    EXPECT_EQ(Rules().winCount, 4);
    EXPECT_TRUE(Rules().AlreaduCalled());
    EXPECT_EQ(Count("Activating win panel"), 1);
    EXPECT_EQ(Counter(), 2) << "saved in the step of the win, before the panel";
    EXPECT_EQ(world.Prefs().GetInt(PlayerPrefsManager::giftClaimed, -1), 0);
    // A fifth call after the win: if it counted, the counter could be saved and the panel
    // scheduled a second time.
    Rules().CheckGameWin();
    EXPECT_EQ(Rules().winCount, 4) << "the latch stops the count";

    // Times add up from the win: no sound at 1.45 s, sound but no panel at 1.55 s, panel at 2.05
    // s.
    Step(1.45);
    EXPECT_EQ(Played("win"), 0);
    Step(0.1);
    EXPECT_EQ(Played("win"), 1);
    EXPECT_FALSE(Shown("LevelScreen/WinPanel"));
    Step(0.5);
    EXPECT_TRUE(Shown("LevelScreen/WinPanel"));
    EXPECT_EQ(Ads(), (std::vector<std::string>{"interstitial", "baoxiang"}));
    EXPECT_EQ(Played("win"), 1);
    EXPECT_EQ(Count("Activating win panel"), 1);
    EXPECT_EQ(Counter(), 2);
}

TEST_F(GameManagerTest, ALevelIsWonWhenItsLastFullVehicleLeaves) {
    Load("boarding");
    Deal({ColorEnum::Blue, ColorEnum::Red, ColorEnum::Red, ColorEnum::Green});
    Step(4.5);
    TapCar("Car2");
    Step(0.6);
    TapCar("Car1");
    Step(1.0);
    TapCar("Car0");
    Step(3.0);  // twelve passengers board and their three vehicles leave
    EXPECT_EQ(Rules().winCount, 3);
    EXPECT_FALSE(Rules().AlreaduCalled());
    TapCar("Car3");
    int counterAtWin = 0;
    for (int frame = 0; frame < 10 * 120 && !Shown("LevelScreen/WinPanel"); ++frame) {
        Frame();
        // Zero means not captured yet, so only the first frame with the latch set is recorded. Had
        // the save come a later frame, the old value would be kept and the check for 2 would fail.
        if (Rules().AlreaduCalled() && counterAtWin == 0) counterAtWin = Counter();
    }
    EXPECT_TRUE(Shown("LevelScreen/WinPanel"));
    EXPECT_EQ(counterAtWin, 2);
    EXPECT_EQ(Rules().winCount, 4);
    EXPECT_FALSE(Rules().gameOver);
    EXPECT_TRUE(Passengers().playersInScene.empty());
    EXPECT_EQ(Roster().playerCount, 0);
    // Four vehicles with four passengers each give 16 boarding sounds.
    EXPECT_EQ(Played("sort"), 16);
    EXPECT_EQ(Count("Moved to slot"), 4);
    EXPECT_EQ(Count("Activating win panel"), 1);
}

}  // namespace
}  // namespace Lumo::Scripts
