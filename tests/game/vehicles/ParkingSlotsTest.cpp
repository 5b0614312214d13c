/*
 * Follows a locked parking slot from the tap through the rewarded advert to its place in the
 * parking row. A tap requests an advert that carries the id of the slot's unlock event; the reward
 * reported for that id unlocks the slot and appends it to the list. The remaining tests cover taps
 * that must do nothing and the life of the event when the slot is hidden and shown. Rewarded reads
 * the advert requests through a moving index, so it is also called just to discard earlier ones.
 */
#include "game/vehicles/ParkingSlots.h"

#include "game/flow/GameManager.h"
#include "game/vehicles/LotFixture.h"
#include "services/AutoEvent.h"
#include "services/GameEntry.h"

namespace Lumo::Scripts {
namespace {

class ParkingSlotsTest : public LotFixture {
protected:
    /// The rewarded adverts asked for since the previous call.
    std::vector<PublicComponentCenter::AdRequest> Rewarded() {
        const auto& all = PublicComponentCenter::GameEntry::Ad(world).Requests();
        std::vector<PublicComponentCenter::AdRequest> out;
        // The index moves past requests of every kind, not just the rewarded ones, so none is
        // looked at twice.
        for (; seenRequests < all.size(); ++seenRequests)
            if (all[seenRequests].kind == "rewarded") out.push_back(all[seenRequests]);
        return out;
    }
    std::size_t seenRequests = 0;
    std::vector<std::string> SlotNames() {
        std::vector<std::string> names;
        for (const auto& s : Parking().slots) names.push_back(s->gameObject->name);
        return names;
    }
    Engine::GameObject& Look(const std::string& slot, const char* look) {
        return driver.Resolve("Parking/" + slot + "/" + look);
    }
};

TEST_F(ParkingSlotsTest, TheFirstFrameTakesTheEnterAndStopPointsFromTheFirstTwoChildren) {
    Load("lot");
    // A wrong reference planted before the first frame: that frame must replace it, not merely
    // fill in empty ones. This needs Load, since Start would already have run the frame.
    Slot("SlotB").enterPoint = &Look("SlotB", "Normal").transform;
    Step(1.0 / 120.0);
    for (const char* name : {"SlotA", "SlotB", "SlotC", "SlotD"}) {
        EXPECT_EQ(Slot(name).enterPoint.Raw(), Slot(name).transform->GetChild(0)) << name;
        EXPECT_EQ(Slot(name).stopPoint.Raw(), Slot(name).transform->GetChild(1)) << name;
    }
}

TEST_F(ParkingSlotsTest, TappingALockedSlotShowsARewardedAdvertAndTheRewardMakesItUsableLast) {
    Start("lot");
    // Discards whatever was requested up to here, so the count below belongs to the tap.
    Rewarded();
    Tap("Parking/SlotD");
    const auto asked = Rewarded();
    ASSERT_EQ(asked.size(), 1u);
    // The event id is the advert's sole argument and is what leads the reward back to this slot.
    EXPECT_EQ(asked[0].args, std::vector<std::string>{Slot("SlotD").UnlockEvent()->EventId()});
    EXPECT_EQ(SlotNames(), (std::vector<std::string>{"SlotA", "SlotB", "SlotC"})) << "nothing before the reward";

    // Grants the reward of the advert now showing, as a player who watched it would get it.
    ASSERT_TRUE(driver.Run("ad reward")["ok"].get<bool>());
    EXPECT_EQ(SlotNames(), (std::vector<std::string>{"SlotA", "SlotB", "SlotC", "SlotD"}));
    EXPECT_FALSE(Look("SlotD", "Locked").ActiveSelf());
    EXPECT_TRUE(Look("SlotD", "Normal").ActiveSelf());
    EXPECT_FALSE(Slot("SlotD").isOccupied);
    EXPECT_EQ(Count("Added Slot"), 1);

    TapCar("CarUp");
    EXPECT_EQ(Car("CarUp").Slot().Raw(), &Slot("SlotA")) << "the unlocked slot is handed out last";
}

TEST_F(ParkingSlotsTest, TheUnlockedSlotIsHandedOutOnceEveryEarlierSlotIsTaken) {
    Start("lot");
    // Calls the reward's callback directly, leaving out the tap and the advert.
    Slot("SlotD").UnlockSlot_Callback();
    for (const char* name : {"SlotA", "SlotB", "SlotC"}) Slot(name).isOccupied = true;
    TapCar("CarUp");
    EXPECT_EQ(Car("CarUp").Slot().Raw(), &Slot("SlotD"));
}

TEST_F(ParkingSlotsTest, ATapWhileThePowerUpPanelIsOpenIsRejectedInRed) {
    Start("lot");
    driver.Resolve("PowerUps/Panel").SetActive(true);
    Rewarded();
    // The tap does reach the slot, as Tap asserts; it is the slot that turns it down.
    Tap("Parking/SlotD");
    EXPECT_EQ(Count("<color=#FF0000FF>Point reject</color>"), 1);
    EXPECT_TRUE(Rewarded().empty());
    EXPECT_TRUE(Look("SlotD", "Locked").ActiveSelf());
}

TEST_F(ParkingSlotsTest, TapsAfterTheLevelIsLostOrThroughTheInterfaceDoNothing) {
    Start("lot");
    GameManager::instance->gameOver = true;
    Rewarded();
    Tap("Parking/SlotD");
    EXPECT_TRUE(Rewarded().empty());
    // Cleared so that the next tap is accepted and opens the advert which then covers the slot.
    GameManager::instance->gameOver = false;

    // The rewarded stand-in covers the screen: the next tap lands on the slot through it.
    Tap("Parking/SlotD");
    ASSERT_EQ(Rewarded().size(), 1u);
    // Now two grounds for ignoring the tap hold at once, the covering advert and the open panel.
    // The missing reject line tells which one is tested first.
    driver.Resolve("PowerUps/Panel").SetActive(true);
    Tap("Parking/SlotD");
    EXPECT_TRUE(Rewarded().empty());
    EXPECT_EQ(Count("<color=#FF0000FF>Point reject</color>"), 0) << "the interface test comes first";
}

TEST_F(ParkingSlotsTest, TappingAUsableSlotDoesNothing) {
    Start("lot");
    Rewarded();
    Tap("Parking/SlotA");
    EXPECT_TRUE(Rewarded().empty());
    EXPECT_EQ(Count("Added Slot"), 0);
}

TEST_F(ParkingSlotsTest, ARewardForAUsableSlotAddsNothingButIsStillLogged) {
    Start("lot");
    Slot("SlotA").UnlockSlot_Callback();
    // The list is unchanged, so a repeated reward cannot enter a slot twice, although the log line
    // is written all the same.
    EXPECT_EQ(SlotNames(), (std::vector<std::string>{"SlotA", "SlotB", "SlotC"}));
    EXPECT_TRUE(Look("SlotA", "Normal").ActiveSelf());
    EXPECT_FALSE(Look("SlotA", "Locked").ActiveSelf());
    EXPECT_EQ(Count("Added Slot"), 1);
}

TEST_F(ParkingSlotsTest, ASlotShownAgainHoldsAFreshRewardEventAndTheOldOneIsReleased) {
    Start("lot");
    // Kept across hiding and showing, so that its state and id can be compared with those of its
    // successor.
    const auto first = Slot("SlotD").UnlockEvent();
    ASSERT_TRUE(first && first->Registered());
    Slot("SlotD").gameObject->SetActive(false);
    EXPECT_FALSE(first->Registered());
    Slot("SlotD").gameObject->SetActive(true);
    const auto second = Slot("SlotD").UnlockEvent();
    ASSERT_TRUE(second && second->Registered());
    EXPECT_NE(second->EventId(), first->EventId());
    // Report returns false for an id whose event is no longer registered, so a reward that comes
    // late, after the slot was hidden, unlocks nothing.
    EXPECT_FALSE(PublicComponentCenter::GameEntry::Ad(world).Receiver().Report(first->EventId()));
    EXPECT_EQ(Count("Added Slot"), 0) << "a released event's reward reaches nobody";
    EXPECT_TRUE(PublicComponentCenter::GameEntry::Ad(world).Receiver().Report(second->EventId()));
    EXPECT_EQ(Count("Added Slot"), 1);
}

}  // namespace
}  // namespace Lumo::Scripts
