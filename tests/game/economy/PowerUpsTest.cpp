/*
 * Plays the power-up shop on the economy level: a level-screen button opens the panel, its coin or
 * advert button buys a vehicle shuffle or a passenger sort, and the tests follow coins, adverts,
 * sounds, panel state and colours. LoadLevel comes first, since it stores the coins, loads the
 * scene and installs the probe. Press invokes a button's listeners directly, even on a covered
 * button, whereas the driver's click is refused there. The passenger tests skip the panel, paint a
 * known queue and call the sort itself.
 */
#include "game/economy/PowerUps.h"

#include "engine/log/Log.h"
#include "engine/store/SettingsStore.h"
#include "game/economy/CoinsManager.h"
#include "game/economy/EconomyLevel.h"
#include "game/level/EventManager.h"
#include "game/passengers/Player.h"
#include "game/passengers/PlayerManager.h"
#include "game/vehicles/ParkingManager.h"
#include "game/vehicles/ParkingSlots.h"
#include "services/AutoEvent.h"
#include "services/StandInAdvertProvider.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using Lumo::Scripts::ParkingManager;
using Lumo::Scripts::PlayerManager;
using Lumo::Scripts::PowerUp;
using Lumo::Scripts::PowerUps;
using Lumo::Scripts::Vehicle;

// Counts the raises of OnNewVehArrived and lets a test look at the board at that moment.
class ArrivalProbe : public Engine::Component {
public:
    int raised = 0;
    // May be left empty. It runs inside the raise, after the count has gone up, so it sees the
    // board as it is at that moment and not after the purchase has finished.
    std::function<void()> onRaise;

    // The event is reached through the class and not through the world, so the subscription is
    // tied to the component's active time; OnDisable must name the same owner and method to undo
    // it.
    void OnEnable() override { EventManager::OnNewVehArrived.Add(this, &ArrivalProbe::Seen); }
    void OnDisable() override { EventManager::OnNewVehArrived.Remove(this, &ArrivalProbe::Seen); }
    void Seen() {
        ++raised;
        if (onRaise) onRaise();
    }
};

class PowerUpsTest : public EconomyLevel {
protected:
    // Not owned: the object made in LoadLevel carries it. Null until then, and set to a fresh
    // probe with a count of 0 by each LoadLevel.
    ArrivalProbe* probe = nullptr;

    void LoadLevel(int coins = 0) {
        // Stored before the load, because the wallet puts the balance on its label in the first
        // frames.
        world.Prefs().SetInt("TotalCoins", coins);
        Load("level");
        // Added after the load, so raises during the level's first two frames are not counted.
        probe = world.CreateObject("Probe", nullptr)->AddComponent<ArrivalProbe>();
    }
    PowerUps& Offers() { return *Object("PowerUps").GetComponent<PowerUps>(); }
    Engine::GameObject& Panel() { return Object("PowerUps/Panel"); }
    Engine::GameObject& Popup() { return Object("PowerUps/Popup"); }
    // Runs the click listeners of the button at `path`, as a press on it does.
    void Press(const std::string& path) { Object(path).GetComponent<Engine::Button>()->onClick.Invoke(); }
    int Stored() { return world.Prefs().GetInt("TotalCoins", 0); }
    int Played(const std::string& clip) {
        const auto names = Sounds();
        return static_cast<int>(std::count(names.begin(), names.end(), clip));
    }
    PublicComponentCenter::StandInAdvertProvider& StandIn() {
        return dynamic_cast<PublicComponentCenter::StandInAdvertProvider&>(
            PublicComponentCenter::PublisherServices::Of(world).Ad().Provider());
    }
    const std::vector<PublicComponentCenter::AdRequest>& Requests() {
        return PublicComponentCenter::PublisherServices::Of(world).Ad().Requests();
    }
    // Find passes over inactive objects while Object resolves them too, so this tells whether the
    // panel is active. It stays true during the shrink, when the panel is still active.
    bool Findable() { return world.Find("PowerUps/Panel") != nullptr; }

    // The five four-seaters of the level, one colour each, so a re-deal that moves them shows.
    const std::vector<std::string> fourSeaters = {"Vehicles/Car0", "Vehicles/Car1", "Vehicles/Garage/GarageCar",
                                                  "Vehicles/Doorstep", "Vehicles/CarBlocked"};
    void PaintFourSeaters() {
        const ColorEnum colours[] = {ColorEnum::Red, ColorEnum::Green, ColorEnum::Blue, ColorEnum::Yellow,
                                     ColorEnum::Orange};
        for (std::size_t i = 0; i < fourSeaters.size(); ++i) VehicleAt(fourSeaters[i]).ChangeColor(colours[i]);
    }
    std::vector<ColorEnum> FourSeaterColours() {
        std::vector<ColorEnum> colours;
        for (const auto& p : fourSeaters) colours.push_back(VehicleAt(p).vehicleColor);
        return colours;
    }
};

TEST_F(PowerUpsTest, TheFirstFrameHidesThePanelAndItsBackgroundAndShrinksThePanelAndThePopup) {
    LoadLevel();
    EXPECT_FALSE(Panel().ActiveSelf());
    EXPECT_FALSE(Object("PowerUps/Background").ActiveSelf());
    EXPECT_FALSE(Findable());
    EXPECT_EQ(Panel().transform.localScale, glm::vec3(0.0f));
    // The popup is hidden by its zero scale alone and stays active, unlike the panel, which is
    // both shrunk and deactivated.
    EXPECT_TRUE(Popup().ActiveInHierarchy());
    EXPECT_EQ(Popup().transform.localScale, glm::vec3(0.0f));
    EXPECT_EQ(Offers().currentPowerUp, PowerUp::None);
    EXPECT_TRUE(Offers().CarShuffleEvent()->Registered());
    EXPECT_TRUE(Offers().PlayerSortEvent()->Registered());
    EXPECT_TRUE(AdKinds().empty());
}

TEST_F(PowerUpsTest, EachLevelScreenButtonOpensThePanelForItsPowerUpWithAnInterstitialAndTheButtonSound) {
    struct Case {
        const char* button;
        PowerUp powerUp;
        const char* title;
        const char* info;
        const char* sprite;
        const char* price;
    };
    const Case cases[] = {
        {"LevelScreen/ShuffleVehicles", PowerUp::ShuffleCar, "洗牌", "重新排序车辆的<color=green>颜色</color>",
         "carShuffle", "100 购买"},
        {"LevelScreen/ShufflePlayers", PowerUp::SortPlayers, "排序", "根据车辆颜色对<color=green>乘客</color> 进行排序",
         "playerSort", "150 购买"},
    };
    // The level is loaded again for each case, so each button is tried on a panel that has not
    // been opened before.
    for (const Case& c : cases) {
        LoadLevel();
        audio->Clear();
        // The requests belong to the world and carry over from the previous case, so the check
        // below is on the difference and not on the total.
        const std::size_t requestsBefore = Requests().size();
        Press(c.button);
        EXPECT_EQ(Offers().currentPowerUp, c.powerUp) << c.button;
        EXPECT_EQ(Offers().title->GetText(), c.title);
        EXPECT_EQ(Offers().info->GetText(), c.info);
        ASSERT_TRUE(Offers().icon->sprite);
        EXPECT_EQ(Offers().icon->sprite->name, c.sprite);
        EXPECT_EQ(Object("PowerUps/Panel/UseWithCoins/Caption").GetComponent<Engine::Text>()->GetText(), c.price)
            << "the coin button shows the price";
        EXPECT_TRUE(Findable());
        EXPECT_TRUE(Object("PowerUps/Background").ActiveSelf());
        ASSERT_EQ(Requests().size(), requestsBefore + 1);
        EXPECT_EQ(Requests().back().kind, "interstitial");
        ASSERT_EQ(audio->OneShots().size(), 1u);
        EXPECT_EQ(audio->OneShots()[0].clip, "button");
        EXPECT_FLOAT_EQ(audio->OneShots()[0].volume, 0.5f);
        // Opening binds the purchase handlers to the two buttons. More than one listener would
        // make a single press buy more than once.
        EXPECT_EQ(Object("PowerUps/Panel/UseWithCoins").GetComponent<Engine::Button>()->onClick.ListenerCount(), 1u);
        EXPECT_EQ(Object("PowerUps/Panel/UseWithAds").GetComponent<Engine::Button>()->onClick.ListenerCount(), 1u);
        // The growth must be under way after 0.15 s and finished after 0.35 s in all.
        Step(0.15);
        const float halfway = Panel().transform.localScale.x;
        EXPECT_GT(halfway, 0.0f);
        EXPECT_LT(halfway, 1.0f);
        Step(0.2);
        EXPECT_EQ(Panel().transform.localScale, glm::vec3(1.0f));
    }
}

TEST_F(PowerUpsTest, ACoinPurchaseAtExactlyThePriceChargesClosesThePanelAppliesThePowerUpThenPlaysTheButtonSound) {
    // 150 is exactly the price of the sort, so this is the boundary: an equal balance is enough
    // and leaves 0.
    LoadLevel(150);
    Press("LevelScreen/ShufflePlayers");
    Step(0.35);
    // The starting values are ones the checks below reject, so the test cannot pass if the probe
    // is never called.
    bool closingWhenApplied = false;
    int coinsWhenApplied = -1;
    int buttonSoundsWhenApplied = -1;
    probe->onRaise = [&] {
        closingWhenApplied = Offers().IsPanelClosed() && !Object("PowerUps/Background").ActiveSelf();
        coinsWhenApplied = Stored();
        buttonSoundsWhenApplied = Played("button");
    };
    Press("PowerUps/Panel/UseWithCoins");
    EXPECT_EQ(probe->raised, 1);
    EXPECT_TRUE(closingWhenApplied);
    EXPECT_EQ(coinsWhenApplied, 0);
    // Just the sound of opening the panel has played when the power-up is applied; the purchase's
    // own sound follows and brings the count to 2.
    EXPECT_EQ(buttonSoundsWhenApplied, 1);
    EXPECT_EQ(Played("button"), 2);
    EXPECT_EQ(Stored(), 0);
    EXPECT_EQ(Object("LevelScreen/Coins/CoinText").GetComponent<Engine::Text>()->GetText(), "0");
    // The handlers are taken off as the panel closes, so another press during the shrink cannot
    // charge a second time.
    EXPECT_EQ(Object("PowerUps/Panel/UseWithCoins").GetComponent<Engine::Button>()->onClick.ListenerCount(), 0u);
    EXPECT_EQ(Object("PowerUps/Panel/UseWithAds").GetComponent<Engine::Button>()->onClick.ListenerCount(), 0u);
    // Still findable while it shrinks, gone once the shrink has finished.
    EXPECT_TRUE(Findable());
    Step(0.35);
    EXPECT_FALSE(Findable());
    // IsPanelClosed tells that a close is in progress, not that the panel is hidden: it is true
    // from the close until the shrink ends, then false again.
    EXPECT_FALSE(Offers().IsPanelClosed());
    EXPECT_EQ(Panel().transform.localScale, glm::vec3(0.0f));
}

TEST_F(PowerUpsTest, ACoinPurchaseOfTheVehicleShuffleRedealsTheColoursAmongVehiclesOfOneSeatCount) {
    // Pays for exactly three shuffles at 100 each; the fourth attempt after the loop finds an
    // empty wallet.
    LoadLevel(300);
    PaintFourSeaters();
    const std::vector<ColorEnum> painted = FourSeaterColours();
    // A random deal may hand the same colours back. With five different colours an even shuffle
    // does so once in 120 times, so the test asks for a change in at least one of three deals.
    bool moved = false;
    for (int purchase = 0; purchase < 3; ++purchase) {
        Press("LevelScreen/ShuffleVehicles");
        Step(0.35);
        Press("PowerUps/Panel/UseWithCoins");
        const auto after = FourSeaterColours();
        // The five vehicles with four seats must still share the same five colours: none lost,
        // doubled or traded with a vehicle of another size.
        EXPECT_TRUE(std::is_permutation(after.begin(), after.end(), painted.begin()));
        moved = moved || after != painted;
        Step(0.35);
        EXPECT_FALSE(Findable());
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(Stored(), 0);
    Press("LevelScreen/ShuffleVehicles");
    Step(0.35);
    Press("PowerUps/Panel/UseWithCoins");
    // The refused purchase takes nothing and leaves the panel open, so the balance never goes
    // below 0 here.
    EXPECT_EQ(Stored(), 0);
    EXPECT_TRUE(Findable());
    EXPECT_FALSE(Offers().IsPanelClosed());
}

TEST_F(PowerUpsTest, TwoFailedPurchasesWithinTwoPointTwoSecondsShowOnePopupAndPlayOneSound) {
    // Less than the 150 the sort costs, so each coin purchase in this test fails.
    LoadLevel(50);
    Press("LevelScreen/ShufflePlayers");
    Step(0.35);
    audio->Clear();
    Press("PowerUps/Panel/UseWithCoins");
    EXPECT_TRUE(Offers().IsInfoPlaying());
    EXPECT_EQ(Object("PowerUps/Popup/Label").GetComponent<Engine::Text>()->GetText(), "没有足够的金币!");
    ASSERT_EQ(audio->OneShots().size(), 1u);
    EXPECT_EQ(audio->OneShots()[0].clip, "nocoin");
    EXPECT_FLOAT_EQ(audio->OneShots()[0].volume, 0.5f);
    EXPECT_EQ(Stored(), 50);
    EXPECT_EQ(probe->raised, 0);
    EXPECT_FALSE(Offers().IsPanelClosed());
    EXPECT_TRUE(Object("PowerUps/Background").ActiveSelf());

    // Times from the first failed press: fully grown by 0.25 s, second press at 1.0 s, third at
    // 2.1 s during the shrink, and gone by 2.25 s, just past the 2.2 s the popup lasts.
    Step(0.25);
    EXPECT_EQ(Popup().transform.localScale, glm::vec3(1.0f));
    Step(0.75);
    // Blanked by hand, so that an ignored press that still wrote the message would show up in the
    // label check below.
    Object("PowerUps/Popup/Label").GetComponent<Engine::Text>()->SetText("");
    Press("PowerUps/Panel/UseWithCoins");
    // Shown until 2 s after the first press, then shrinking for 0.2 s.
    Step(1.1);
    EXPECT_TRUE(Offers().IsInfoPlaying());
    EXPECT_LT(Popup().transform.localScale.x, 1.0f);
    Press("PowerUps/Panel/UseWithCoins");
    EXPECT_EQ(audio->OneShots().size(), 1u);
    EXPECT_EQ(Object("PowerUps/Popup/Label").GetComponent<Engine::Text>()->GetText(), "");
    Step(0.15);
    EXPECT_FALSE(Offers().IsInfoPlaying());
    EXPECT_EQ(Popup().transform.localScale, glm::vec3(0.0f));
    EXPECT_TRUE(Popup().ActiveSelf());
    // With the popup gone a failed purchase counts again, so this press plays the second sound
    // since the recording was cleared.
    Press("PowerUps/Panel/UseWithCoins");
    EXPECT_EQ(Played("nocoin"), 2);
    EXPECT_EQ(Stored(), 50);
}

TEST_F(PowerUpsTest, PressingCloseTwiceDuringTheShrinkClosesOnceAndAsksForTwoInterstitials) {
    LoadLevel();
    Press("LevelScreen/ShuffleVehicles");
    Step(0.35);
    Press("PowerUps/Panel/Close");
    EXPECT_TRUE(Offers().IsPanelClosed());
    EXPECT_FALSE(Object("PowerUps/Background").ActiveSelf());
    Step(0.15);
    const float shrinking = Panel().transform.localScale.x;
    Press("PowerUps/Panel/Close");
    // One request comes from opening the panel and one from each press on Close, even though the
    // second press does not start another close. The three button sounds add up in the same way.
    EXPECT_EQ(AdKinds(), (std::vector<std::string>{"interstitial", "interstitial", "interstitial"}));
    EXPECT_EQ(Played("button"), 3);
    // The first shrink goes on: it ends 0.3 s after the first press, not after the second.
    Step(1.0 / 120.0);
    EXPECT_LT(Panel().transform.localScale.x, shrinking);
    // This makes about 0.318 s since the first press but only 0.168 s since the second, so a
    // shrink restarted by the second press would still be showing the panel.
    Step(0.16);
    EXPECT_FALSE(Findable());
    EXPECT_FALSE(Offers().IsPanelClosed());
}

TEST_F(PowerUpsTest, TheAdvertRouteAppliesTheSortOnlyWhenTheRewardIsEarnedAndAgainOnASecondReward) {
    // Far more than the price, so that a charge made by mistake on the advert route would go
    // through and be seen in the balance.
    LoadLevel(1000);
    const std::string id = Offers().PlayerSortEvent()->EventId();
    // Both rounds use the same event and id: a reward does not use the event up, and the probe's
    // count grows by one each round.
    for (int reward = 1; reward <= 2; ++reward) {
        Press("LevelScreen/ShufflePlayers");
        Step(0.35);
        // Counted after the panel has opened, so that only sounds from the advert route make a
        // difference.
        const int buttonSounds = Played("button");
        Press("PowerUps/Panel/UseWithAds");
        ASSERT_EQ(Requests().back().kind, "rewarded");
        EXPECT_EQ(Requests().back().args, std::vector<std::string>{id});
        // The panel stays open while the advert plays; nothing is applied yet.
        Step(1.0);
        EXPECT_EQ(probe->raised, reward - 1);
        EXPECT_TRUE(Findable());
        EXPECT_FALSE(Offers().IsPanelClosed());
        EXPECT_EQ(Played("button"), buttonSounds);

        ASSERT_TRUE(StandIn().FinishRewarded());
        EXPECT_EQ(probe->raised, reward);
        EXPECT_TRUE(Offers().IsPanelClosed());
        EXPECT_EQ(Played("button"), buttonSounds + 1);
        EXPECT_EQ(Stored(), 1000);
        Step(0.35);
        EXPECT_FALSE(Findable());
    }
}

TEST_F(PowerUpsTest, AnAdvertClosedEarlyChangesNothingAndARewardAfterTheCloseStillApplies) {
    LoadLevel();
    Press("LevelScreen/ShufflePlayers");
    Step(0.35);
    Press("PowerUps/Panel/UseWithAds");
    // Ends the advert without a reward, so the panel stays open and the advert button can be
    // pressed again.
    ASSERT_TRUE(StandIn().Close());
    Step(0.35);
    EXPECT_EQ(probe->raised, 0);
    EXPECT_TRUE(Findable());

    Press("PowerUps/Panel/UseWithAds");
    // Closes the panel while the advert is still showing. The reward then arrives with the panel
    // already hidden.
    Press("PowerUps/Panel/Close");
    Step(0.35);
    EXPECT_FALSE(Findable());
    ASSERT_TRUE(StandIn().FinishRewarded());
    EXPECT_EQ(probe->raised, 1);
    // Time for a shrink started by the late reward to run out; afterwards the panel must be hidden
    // and the closing flag cleared, or the next close would be ignored.
    Step(0.35);
    EXPECT_FALSE(Findable());
    EXPECT_FALSE(Offers().IsPanelClosed());
}

TEST_F(PowerUpsTest, TheVehicleShuffleAdvertRewardRedealsTheVehicles) {
    LoadLevel();
    PaintFourSeaters();
    const std::vector<ColorEnum> painted = FourSeaterColours();
    bool moved = false;
    for (int reward = 0; reward < 3; ++reward) {
        // Taken anew each round, because every reward deals again from the colours the last one
        // left.
        const auto before = FourSeaterColours();
        Press("LevelScreen/ShuffleVehicles");
        Step(0.35);
        Press("PowerUps/Panel/UseWithAds");
        Step(0.5);
        // Half a second into the advert the colours must be untouched; the deal waits for the
        // reward.
        EXPECT_EQ(FourSeaterColours(), before);
        ASSERT_TRUE(StandIn().FinishRewarded());
        const auto after = FourSeaterColours();
        EXPECT_TRUE(std::is_permutation(after.begin(), after.end(), painted.begin()));
        moved = moved || after != before;
        EXPECT_TRUE(Offers().IsPanelClosed());
        Step(0.35);
    }
    EXPECT_TRUE(moved);
}

TEST_F(PowerUpsTest, OpeningThePanelDuringItsShrinkLetsItCloseAgain) {
    LoadLevel();
    Press("LevelScreen/ShuffleVehicles");
    Step(0.35);
    Press("PowerUps/Panel/Close");
    // 0.1 s into a shrink of 0.3 s, so the next press opens a panel that is still closing.
    Step(0.1);
    ASSERT_TRUE(Offers().IsPanelClosed());
    Press("LevelScreen/ShufflePlayers");
    EXPECT_FALSE(Offers().IsPanelClosed());
    EXPECT_EQ(Offers().currentPowerUp, PowerUp::SortPlayers);
    // The close took the handlers off and reopening binds them once, now for the sort and not for
    // the shuffle.
    EXPECT_EQ(Object("PowerUps/Panel/UseWithCoins").GetComponent<Engine::Button>()->onClick.ListenerCount(), 1u);
    Step(0.35);
    EXPECT_EQ(Panel().transform.localScale, glm::vec3(1.0f));
    // A shrink left running would have ended by now and hidden the panel that was just reopened.
    EXPECT_TRUE(Findable());

    // This close works only because reopening cleared the closing flag; with the flag still set
    // the press would count as a repeated one.
    Press("PowerUps/Panel/Close");
    EXPECT_TRUE(Offers().IsPanelClosed());
    EXPECT_FALSE(Object("PowerUps/Background").ActiveSelf());
    Step(0.35);
    EXPECT_FALSE(Findable());
    EXPECT_FALSE(Offers().IsPanelClosed());
}

TEST_F(PowerUpsTest, ALockedSlotTapIsIgnoredWhileThePanelOrItsShrinkIsShown) {
    LoadLevel();
    const std::string slotEvent =
        Object("Parking/SlotD").GetComponent<Lumo::Scripts::ParkingSlots>()->UnlockEvent()->EventId();
    // Interstitials from opening and closing the panel are left out, so any increase here means
    // that the locked slot asked for its unlock advert.
    auto rewardedRequests = [&] {
        int n = 0;
        for (const auto& r : Requests()) n += r.kind == "rewarded";
        return n;
    };
    // The driver is used here and not Press, because the test is about what a covered screen lets
    // through.
    ASSERT_EQ(driver.Run("click LevelScreen/ShuffleVehicles")["ok"], true);
    // The interstitial asked for by the opening press is dismissed first, so that it is the
    // panel's background and not the advert that meets the taps.
    ASSERT_EQ(driver.Run("ad close")["ok"], true);
    Step(0.35);

    // The background covers the lot and the level screen.
    EXPECT_EQ(driver.Run("tap Parking/SlotD")["ok"], true);
    // A tap reports ok even when the background takes it, so the proof is that the car has not
    // moved; a click on a covered button does report failure.
    EXPECT_EQ(driver.Run("tap Vehicles/Car0")["ok"], true);
    EXPECT_FALSE(VehicleAt("Vehicles/Car0").isMovingForward);
    EXPECT_EQ(driver.Run("click LevelScreen/ShufflePlayers")["ok"], false);
    EXPECT_EQ(rewardedRequests(), 0);

    Press("PowerUps/Panel/Close");
    ASSERT_EQ(driver.Run("ad close")["ok"], true);
    // 0.2 s into the 0.3 s shrink. The background went away at once, so the tap now reaches the
    // slot, which has to refuse it itself.
    Step(0.2);
    ASSERT_TRUE(Findable());
    const std::size_t mark = Engine::Log::Count();
    EXPECT_EQ(driver.Run("tap Parking/SlotD")["ok"], true);
    const auto lines = Engine::Log::Since(mark);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "<color=#FF0000FF>Point reject</color>"), lines.end());
    EXPECT_EQ(rewardedRequests(), 0);

    // 0.35 s after the close the panel is gone, and the same tap now asks for the slot's advert
    // under the slot's own event id.
    Step(0.15);
    ASSERT_FALSE(Findable());
    EXPECT_EQ(driver.Run("tap Parking/SlotD")["ok"], true);
    ASSERT_EQ(rewardedRequests(), 1);
    EXPECT_EQ(Requests().back().args, std::vector<std::string>{slotEvent});
}

TEST_F(PowerUpsTest, TheRewardEventsLiveFromActivationToDeactivation) {
    LoadLevel();
    // Kept in locals, because after the deactivation the getter gives null and the old events
    // could not be asked any more.
    auto carShuffle = Offers().CarShuffleEvent();
    auto playerSort = Offers().PlayerSortEvent();
    Engine::GameObject& root = Object("PowerUps");
    root.SetActive(false);
    EXPECT_FALSE(carShuffle->Registered());
    EXPECT_FALSE(playerSort->Registered());
    EXPECT_EQ(Offers().CarShuffleEvent(), nullptr);
    root.SetActive(true);
    EXPECT_NE(Offers().CarShuffleEvent()->EventId(), carShuffle->EventId());
    EXPECT_NE(Offers().PlayerSortEvent()->EventId(), playerSort->EventId());
    EXPECT_TRUE(Offers().PlayerSortEvent()->Registered());
}

// --- the passenger sort ---

class PassengerSortTest : public PowerUpsTest {
protected:
    PlayerManager& Passengers() { return *PlayerManager::instance; }
    // Takes one colour per waiting passenger, in queue order. On a size mismatch the assertion
    // fails and returns from this helper alone, leaving the colours as they were.
    void PaintQueue(const std::vector<ColorEnum>& colours) {
        ASSERT_EQ(Passengers().playersInScene.size(), colours.size());
        for (std::size_t i = 0; i < colours.size(); ++i) Passengers().playersInScene[i]->ChangeColor(colours[i]);
    }
    // The figures keep their places; only their colours change, so the test reads them by figure.
    std::vector<ColorEnum> ColoursOf(const std::vector<Engine::Ref<Lumo::Scripts::Player>>& figures) {
        std::vector<ColorEnum> colours;
        for (const auto& f : figures) colours.push_back(f->color);
        return colours;
    }
    // Puts a vehicle straight into the parked list without driving it there. Its place in the list
    // is its arrival order, so the order of the calls matters. `claimed` seats count as taken: a
    // car of 4 with 1 claimed has 3 to fill.
    void Park(const std::string& path, ColorEnum colour, int claimed = 0) {
        Vehicle& v = VehicleAt(path);
        v.ChangeColor(colour);
        v.playersInSeat = claimed;
        // Out of the roster first, or the sort would serve it twice, once as parked and once as a
        // free vehicle in the lot.
        Roster().RemoveVehicle(Engine::Ref<Vehicle>(&v));
        ParkingManager::instance->parkedVehicles.emplace_back(&v);
    }
    // `counts` colours dealt one at a time in turn, a colour dropping out once used up.
    static std::vector<ColorEnum> RoundRobin(const std::vector<std::pair<ColorEnum, int>>& counts) {
        std::vector<std::pair<ColorEnum, int>> left = counts;
        std::vector<ColorEnum> out;
        // Each pass deals one of every colour that has some left, and a pass that deals nothing
        // ends the loop. Red 2 and Blue 1 give Red, Blue, Red.
        for (bool any = true; any;) {
            any = false;
            for (auto& [colour, n] : left)
                if (n > 0) {
                    out.push_back(colour);
                    --n;
                    any = true;
                }
        }
        return out;
    }
    // Writes each colour out in one block: Red 3 and Blue 2 give Red, Red, Red, Blue, Blue.
    static std::vector<ColorEnum> Run(const std::vector<std::pair<ColorEnum, int>>& runs) {
        std::vector<ColorEnum> out;
        for (auto [colour, n] : runs) out.insert(out.end(), n, colour);
        return out;
    }
};

TEST_F(PassengerSortTest, TheLevelsVehiclesAreFreeToDriveOutExceptTheOneBehindTheBus) {
    // The sort tests below rest on these facts: which vehicles can leave, 38 passengers in all,
    // and 24 of them in the front, which leaves 14 in reserve.
    LoadLevel();
    const std::map<std::string, bool> blocked = {{"Vehicles/Car0", false},
                                                 {"Vehicles/Car1", false},
                                                 {"Vehicles/Mini0", false},
                                                 {"Vehicles/Van0", false},
                                                 {"Vehicles/Garage/GarageCar", false},
                                                 {"Vehicles/Doorstep", false},
                                                 {"Vehicles/Bus0", false},
                                                 {"Vehicles/CarBlocked", true}};
    ASSERT_EQ(Roster().vehicles.size(), blocked.size());
    for (const auto& [path, expected] : blocked) EXPECT_EQ(VehicleAt(path).CheckForObstacles(), expected) << path;
    EXPECT_EQ(Passengers().playersInScene.size(), 38u);
    EXPECT_EQ(Passengers().activePlayerList.size(), 24u);
}

TEST_F(PassengerSortTest, ParkedVehiclesInArrivalOrderThenFreeLotVehiclesFillTheFrontSeatBySeat) {
    LoadLevel();
    // A red with 3 of its 4 seats free and B blue with 2 leave 19 places for free lot vehicles.
    Park("Vehicles/Car0", ColorEnum::Red, 1);
    Park("Vehicles/Mini0", ColorEnum::Blue);
    // The free vehicles get colours of their own, so each block in the sorted front can be traced
    // to one vehicle.
    VehicleAt("Vehicles/Car1").ChangeColor(ColorEnum::Green);
    VehicleAt("Vehicles/Van0").ChangeColor(ColorEnum::Yellow);
    VehicleAt("Vehicles/Garage/GarageCar").ChangeColor(ColorEnum::Orange);
    VehicleAt("Vehicles/Doorstep").ChangeColor(ColorEnum::Pink);
    VehicleAt("Vehicles/Bus0").ChangeColor(ColorEnum::Brown);
    VehicleAt("Vehicles/CarBlocked").ChangeColor(ColorEnum::Red);
    // The counts add up to the 38 passengers, and each colour has at least as many as the front
    // will need, for example 7 Yellow for the van's 6 seats.
    const auto queue = RoundRobin({{ColorEnum::Brown, 6},
                                   {ColorEnum::Pink, 5},
                                   {ColorEnum::Orange, 5},
                                   {ColorEnum::Yellow, 7},
                                   {ColorEnum::Green, 5},
                                   {ColorEnum::Blue, 4},
                                   {ColorEnum::Red, 6}});
    PaintQueue(queue);
    // A copy made before the sort, so that the colours are read figure by figure in the original
    // order.
    const auto figures = Passengers().playersInScene;

    Offers().ShufflePlayersPowerUp();

    const auto after = ColoursOf(figures);
    // Parked first: 3 + 2 = 5. Then the lot in roster order: Car1 4, the van 6, the garage car 4
    // and the doorstep car 4 make 23, so the bus gets just the last of the 24 places.
    const auto front = Run({{ColorEnum::Red, 3},
                            {ColorEnum::Blue, 2},
                            {ColorEnum::Green, 4},
                            {ColorEnum::Yellow, 6},
                            {ColorEnum::Orange, 4},
                            {ColorEnum::Pink, 4},
                            {ColorEnum::Brown, 1}});
    EXPECT_EQ(std::vector<ColorEnum>(after.begin(), after.begin() + 24), front);
    // The sort only trades colours between passengers; it must not create or lose any.
    EXPECT_TRUE(std::is_permutation(after.begin(), after.end(), queue.begin()));
    EXPECT_EQ(probe->raised, 1);
}

TEST_F(PassengerSortTest, ABlockedLotVehicleIsNeverUsedAndAGarageVehicleIsUsedWhenFree) {
    LoadLevel();
    // Without the bus and the van the free vehicles have 18 seats, so the blocked car would be next.
    Roster().RemoveVehicle(Engine::Ref<Vehicle>(&VehicleAt("Vehicles/Bus0")));
    Roster().RemoveVehicle(Engine::Ref<Vehicle>(&VehicleAt("Vehicles/Van0")));
    VehicleAt("Vehicles/Car0").ChangeColor(ColorEnum::Red);
    VehicleAt("Vehicles/Car1").ChangeColor(ColorEnum::Green);
    VehicleAt("Vehicles/Mini0").ChangeColor(ColorEnum::Blue);
    VehicleAt("Vehicles/Garage/GarageCar").ChangeColor(ColorEnum::Orange);
    VehicleAt("Vehicles/Doorstep").ChangeColor(ColorEnum::Pink);
    VehicleAt("Vehicles/CarBlocked").ChangeColor(ColorEnum::Yellow);
    // Exactly enough Yellow for the blocked car, so that the sort could fill it if it wrongly took
    // it as free.
    auto queue = Run({{ColorEnum::Yellow, 4}});
    const auto rest = RoundRobin({{ColorEnum::Pink, 6},
                                  {ColorEnum::Orange, 6},
                                  {ColorEnum::Blue, 6},
                                  {ColorEnum::Green, 6},
                                  {ColorEnum::Red, 6},
                                  {ColorEnum::Brown, 4}});
    queue.insert(queue.end(), rest.begin(), rest.end());
    PaintQueue(queue);
    const auto figures = Passengers().playersInScene;

    Offers().ShufflePlayersPowerUp();

    const auto after = ColoursOf(figures);
    EXPECT_EQ(std::vector<ColorEnum>(after.begin(), after.begin() + 18), Run({{ColorEnum::Red, 4},
                                                                              {ColorEnum::Green, 4},
                                                                              {ColorEnum::Blue, 2},
                                                                              {ColorEnum::Orange, 4},
                                                                              {ColorEnum::Pink, 4}}));
    // Places 18 to 21 come right after the 18 served seats. Four Yellow there would mean that the
    // blocked car had been given its 4 seats.
    EXPECT_LT(std::count(after.begin() + 18, after.begin() + 22, ColorEnum::Yellow), 4);
    EXPECT_TRUE(std::is_permutation(after.begin(), after.end(), queue.begin()));
}

TEST_F(PassengerSortTest, TheReserveTradesColoursWithTheFrontAndASortDuringABoardingChainRaisesNothing) {
    LoadLevel();
    Park("Vehicles/Car0", ColorEnum::Brown);
    // No waiting passenger matches a lot vehicle, so only the parked car is served.
    for (const auto& v : Roster().vehicles) v->ChangeColor(ColorEnum::Pink);
    // 30 passengers in mixed colours, then Brown at places 30 to 33 and Orange at 34 to 37. The
    // parked car's colour is thus found only in the reserve, behind the 24 front places.
    auto queue = RoundRobin({{ColorEnum::Red, 8}, {ColorEnum::Green, 8}, {ColorEnum::Blue, 7}, {ColorEnum::Yellow, 7}});
    queue.insert(queue.end(), 4, ColorEnum::Brown);
    queue.insert(queue.end(), 4, ColorEnum::Orange);
    ASSERT_EQ(queue.size(), 38u);
    PaintQueue(queue);
    const auto figures = Passengers().playersInScene;

    // Stands for a boarding chain in progress: the colours are still sorted, but OnNewVehArrived
    // is not raised.
    Passengers().isColormatched = true;
    Offers().ShufflePlayersPowerUp();
    EXPECT_EQ(probe->raised, 0);
    auto expected = queue;
    // Place 0 trades with 30, 1 with 31, and so on. The front begins with four Brown, and the Red,
    // Green, Blue and Yellow from there move to places 30 to 33.
    for (int i = 0; i < 4; ++i) std::swap(expected[i], expected[30 + i]);
    EXPECT_EQ(ColoursOf(figures), expected);

    // Sorted already: every exchange is a passenger with itself, and now the manager is prompted.
    Passengers().isColormatched = false;
    Offers().ShufflePlayersPowerUp();
    EXPECT_EQ(ColoursOf(figures), expected);
    EXPECT_EQ(probe->raised, 1);
}

TEST_F(PassengerSortTest, WithNothingToServeNoColourChangesButThePassengerManagerIsPrompted) {
    LoadLevel();
    for (const char* path : {"Vehicles/Car0", "Vehicles/Car1", "Vehicles/Mini0", "Vehicles/Van0",
                             "Vehicles/Garage/GarageCar", "Vehicles/Doorstep", "Vehicles/Bus0"})
        Roster().RemoveVehicle(Engine::Ref<Vehicle>(&VehicleAt(path)));
    // What is left is the car behind the bus's place, which the sort must not serve here either,
    // so the front has no vehicle to be filled for.
    ASSERT_EQ(Roster().vehicles.size(), 1u);
    const auto figures = Passengers().playersInScene;
    const auto before = ColoursOf(figures);
    Offers().ShufflePlayersPowerUp();
    EXPECT_EQ(ColoursOf(figures), before);
    EXPECT_EQ(probe->raised, 1);
}

TEST_F(PassengerSortTest, SwappingExchangesTwoColoursAndRefusesPositionsOutsideTheList) {
    LoadLevel();
    auto& players = Passengers().playersInScene;
    players[0]->ChangeColor(ColorEnum::Red);
    players[37]->ChangeColor(ColorEnum::Blue);
    // 37 is the last valid position of the 38, so this pair spans the whole list.
    Offers().SwapPlayerColors(0, 37);
    EXPECT_EQ(players[0]->color, ColorEnum::Blue);
    EXPECT_EQ(players[37]->color, ColorEnum::Red);
    players[5]->ChangeColor(ColorEnum::Green);
    // A passenger traded with itself must keep its colour; the sort meets this case when a place
    // is already right.
    Offers().SwapPlayerColors(5, 5);
    EXPECT_EQ(players[5]->color, ColorEnum::Green);

    const std::size_t mark = Engine::Log::Count();
    // 38 is one past the end and -1 lies before the start. A single bad position refuses the whole
    // exchange, so the valid passenger 0 keeps its Blue and a line is logged for each call.
    Offers().SwapPlayerColors(0, 38);
    Offers().SwapPlayerColors(-1, 2);
    EXPECT_EQ(players[0]->color, ColorEnum::Blue);
    EXPECT_EQ(Engine::Log::Since(mark),
              (std::vector<std::string>{"PowerUps (PowerUps): no passengers at positions 0 and 38 of 38",
                                        "PowerUps (PowerUps): no passengers at positions -1 and 2 of 38"}));
}

}  // namespace
