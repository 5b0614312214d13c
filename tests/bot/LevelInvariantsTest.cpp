/*
 * Tests the level rules on a small level driven frame by frame. The fixture's Begin sets the level
 * up and starts the watch; Play then advances frames and returns the first breach, or nothing when
 * all rules held. The tests cover a clean win, one deliberate break after another, and the clock
 * that declares a level stuck.
 */
#include "bot/LevelInvariants.h"

#include "game/passengers/PlayFixture.h"
#include "game/vehicles/ParkingSlots.h"
#include "services/PublisherServices.h"

#include <functional>
#include <optional>

namespace Lumo::Bot {
namespace {

using ::ColorEnum;

class LevelInvariantsTest : public Scripts::PlayFixture {
protected:
    // The two-car level, dealt Red and Blue, its passengers walked in, with an empty wallet,
    // watched from now on.
    void Begin() {
        // One test calls Begin repeatedly in the same world, so the balance of -1 set by one case
        // must not reach the next.
        world.Prefs().DeleteKey(Scripts::PlayerPrefsManager::TotalCoins);
        Load("win");
        Deal({ColorEnum::Red, ColorEnum::Blue});
        Step(2.0);
        // The watch starts only after the two seconds of walking in, so that time is not part of
        // what is checked.
        invariants.Begin(world);
    }
    Scripts::ParkingSlots& Slot(const std::string& name) {
        return *driver.Resolve("Parking/" + name).GetComponent<Scripts::ParkingSlots>();
    }
    // Checks after every frame for `seconds`; the first rule broken.
    std::optional<Breach> Play(double seconds) {
        // At least one frame runs for any positive time; Play(kFrame) runs exactly one.
        for (double t = 0.0; t < seconds; t += kFrame) {
            Frame();
            if (auto breach = invariants.Check(world)) return breach;
        }
        return std::nullopt;
    }

    // Carries what it has seen from one Check to the next, so a test that starts over must call
    // Begin again.
    LevelInvariants invariants;
};

TEST_F(LevelInvariantsTest, ALevelPlayedToItsWinKeepsEveryRuleAfterEveryFrame) {
    Begin();
    const LevelInvariants::Parts parts = LevelInvariants::Gather(world);
    EXPECT_EQ(parts.vehicles.size(), 2u);
    EXPECT_EQ(parts.slots.size(), 2u);
    EXPECT_EQ(parts.figures.size(), 8u) << "one per seat";
    TapCar("Car0");
    // Play instead of Step, so the rules are also checked between the two taps.
    EXPECT_EQ(Play(0.3), std::nullopt);
    TapCar("Car1");
    const std::optional<Breach> breach = Play(8.0);
    // The message is evaluated only when the expectation fails, so an empty breach is not
    // dereferenced here.
    EXPECT_FALSE(breach) << breach->invariant << ": " << breach->detail;
    EXPECT_TRUE(world.Find("LevelScreen/WinPanel")) << "the level was won";
}

// Each case starts from a fresh level, breaks one thing and expects the matching rule to be
// reported on the next frame.
TEST_F(LevelInvariantsTest, EachBrokenRuleIsNamedWithWhatWasFound) {
    struct Case {
        const char* invariant;
        const char* detail;
        std::function<void()> breakIt;
    };
    const Case cases[] = {
        {"one vehicle per slot", "Parking/SlotB is claimed with no vehicle in it or on its way to it",
         [this] { Slot("SlotB").isOccupied = true; }},
        {"one vehicle per slot", "Vehicles/Car0 is on its way to Parking/SlotA, which is not claimed",
         [this] {
             TapCar("Car0");
             // Step runs no checks here, so the claim is removed while the car is under way and
             // the breach is first seen by Play.
             Step(0.5);
             Slot("SlotA").isOccupied = false;
         }},
        {"one vehicle per slot", "Parking/SlotA is held by",
         [this] {
             TapCar("Car0");
             while (Scripts::Vehicle::isMovingStraight) Frame();
             // The claim lost while Car0 drives on: the next tap is handed the same slot.
             Slot("SlotA").isOccupied = false;
             TapCar("Car1");
         }},
        {"every passenger once", "is in the queue 2 times",
         [this] {
             auto& queue = Passengers().playersInScene;
             // The same passenger now stands at both ends of the queue, hence the count of 2.
             queue.push_back(queue.front());
         }},
        {"every passenger once", "is neither in the queue nor in a seat",
         [this] {
             auto& queue = Passengers().playersInScene;
             queue.erase(queue.begin());
         }},
        {"every passenger once", "stands in the visible queue and the reserve 2 times",
         [this] { Passengers().totalPlayerList.push_back(Passengers().activePlayerList.front()); }},
        {"the roster never grows", "it went from 2 to 3 vehicles",
         [this] { Roster().vehicles.push_back(Roster().vehicles.front()); }},
        {"coins never below zero", "the balance is -1",
         [this] { world.Prefs().SetInt(Scripts::PlayerPrefsManager::TotalCoins, -1); }},
        {"no error lines", "reference not set", [] { Engine::Log::Error("Error in Car0: reference not set"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.detail);
        Begin();
        // Shows that the level is sound before the break, so the breach found below comes from the
        // case itself.
        ASSERT_EQ(invariants.Check(world), std::nullopt);
        c.breakIt();
        const std::optional<Breach> breach = Play(kFrame);
        ASSERT_TRUE(breach);
        EXPECT_EQ(breach->invariant, c.invariant);
        // Looks for a part of the text, since several cases give only a fragment of the full
        // detail.
        EXPECT_NE(breach->detail.find(c.detail), std::string::npos) << breach->detail;
    }
}

TEST_F(LevelInvariantsTest, ALevelIsStuckAfterTwentySecondsWithoutAChangeOrAResultPanel) {
    Begin();
    // Stops 0.1 s short of the limit; the next 0.2 s cross it by about 0.1 s, leaving room on both
    // sides for whole frames.
    EXPECT_EQ(Play(LevelInvariants::StuckSeconds - 0.1), std::nullopt);
    const std::optional<Breach> breach = Play(0.2);
    ASSERT_TRUE(breach);
    EXPECT_EQ(breach->invariant, "stuck");

    // A move resets the clock; a shown result panel keeps it from running out.
    Begin();
    EXPECT_EQ(Play(15.0), std::nullopt);
    TapCar("Car0");
    // 30 s have now passed in two halves of 15, more than the limit of twenty, so this holds only
    // if the tap restarted the clock.
    EXPECT_EQ(Play(15.0), std::nullopt);
    driver.Resolve("LevelScreen/GameOverPanel").SetActive(true);
    // These 30 s would exceed the limit by themselves if the panel did not hold the clock.
    EXPECT_EQ(Play(30.0), std::nullopt);
}

TEST_F(LevelInvariantsTest, TimeUnderAnAdvertDoesNotCountTowardsStuck) {
    Begin();
    EXPECT_EQ(Play(10.0), std::nullopt);
    // A rewarded stand-in covers the screen for 5 s.
    ASSERT_TRUE(PublicComponentCenter::PublisherServices::Of(world).Ad().ShowRewardedVideoAd({""}));
    EXPECT_TRUE(LevelInvariants::LotCovered(world));
    // Of these 14 s the advert covers 5, so 10 + 9 = 19 s count towards the limit although 24 have
    // passed.
    EXPECT_EQ(Play(14.0), std::nullopt);
    EXPECT_FALSE(LevelInvariants::LotCovered(world));
    // Another 1.5 s bring the counted time to about 20.5 s, just over the limit.
    const std::optional<Breach> breach = Play(1.5);
    ASSERT_TRUE(breach);
    EXPECT_EQ(breach->invariant, "stuck");
}

}  // namespace
}  // namespace Lumo::Bot
