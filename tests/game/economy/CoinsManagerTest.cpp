/*
 * Drives the coin wallet of a loaded scene and compares the three places that hold a balance: the
 * TotalCoins preference, the wallet's totalCoins field and its label. The preference is what the
 * other two are refreshed from, and it outlives scene loads because it belongs to the world. Load
 * also runs the first frames, in which the wallet fills its label. A reward travels from the
 * add-coins button through an advert request and comes back by way of the wallet's reward event.
 */
#include "game/economy/CoinsManager.h"

#include "engine/log/Log.h"
#include "engine/store/SettingsStore.h"
#include "game/economy/EconomyLevel.h"
#include "services/AutoEvent.h"
#include "services/StandInAdvertProvider.h"

#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace {

using Assets::Lumo::Scripts::CoinsManager;

class CoinsManagerTest : public EconomyLevel {
protected:
    // Looked up on each call because loading a scene replaces the wallet; it needs a scene with a
    // wallet to be loaded.
    CoinsManager& Wallet() { return *CoinsManager::Instance(); }
    std::string Label() { return Wallet().coinTxt->GetText(); }
    int Stored() { return world.Prefs().GetInt("TotalCoins", 0); }
    // Finishes the rewarded stand-in advert that is showing, as a viewer who watched it through.
    bool EarnReward() {
        auto& provider = PublicComponentCenter::PublisherServices::Of(world).Ad().Provider();
        // The cast is to a reference, so a provider of another type throws std::bad_cast instead
        // of yielding null.
        return dynamic_cast<PublicComponentCenter::StandInAdvertProvider&>(provider).FinishRewarded();
    }
};

TEST_F(CoinsManagerTest, TheFirstFrameShowsTheStoredBalanceOrZeroWhenNoneIsStored) {
    Load("level");
    EXPECT_FALSE(world.Prefs().HasKey("TotalCoins"));
    EXPECT_EQ(Wallet().GetTotalCoins(), 0);
    EXPECT_EQ(Label(), "0");

    // Written before the second load, because the label is filled in the first frames and does not
    // follow later writes to the store.
    world.Prefs().SetInt("TotalCoins", 340);
    Load("level");
    EXPECT_EQ(Label(), "340");
    EXPECT_EQ(Wallet().totalCoins, 340);
    EXPECT_EQ(Wallet().gameObject->Path(), "LevelScreen/Coins");
}

TEST_F(CoinsManagerTest, ChangesAreStoredAndShownInDecimalWithASignWhenNegative) {
    struct Case {
        int stored;
        std::function<void(CoinsManager&)> change;
        int expected;
        const char* shown;
    };
    const int kMax = std::numeric_limits<std::int32_t>::max();
    const int kMin = std::numeric_limits<std::int32_t>::min();
    // The last two rows would leave the 32-bit range: 2147483547 + 500 is 2147483947, which is
    // held at 2147483647.
    const Case cases[] = {
        {120, [](CoinsManager& w) { w.AddCoins(500); }, 620, "620"},
        {75, [](CoinsManager& w) { w.AddCoins(0); }, 75, "75"},
        {75, [](CoinsManager& w) { w.DeductCoins(0); }, 75, "75"},
        {20, [](CoinsManager& w) { w.DeductCoins(30); }, -10, "-10"},
        {100, [](CoinsManager& w) { w.DeductCoins(100); }, 0, "0"},
        {1234567, [](CoinsManager& w) { w.AddCoins(1); }, 1234568, "1234568"},
        // Beyond the 32-bit range the balance stays at the end of it instead of changing sign.
        {kMax - 100, [](CoinsManager& w) { w.AddCoins(500); }, kMax, "2147483647"},
        {kMin + 100, [](CoinsManager& w) { w.DeductCoins(500); }, kMin, "-2147483648"},
    };
    Load("level");
    for (const Case& c : cases) {
        // The store is changed behind the wallet's back, so a right result shows that the change
        // starts from the stored value and not from the field left by the previous case.
        world.Prefs().SetInt("TotalCoins", c.stored);
        Wallet().coinTxt->SetText("stale");
        c.change(Wallet());
        EXPECT_EQ(Stored(), c.expected) << c.shown;
        EXPECT_EQ(Wallet().GetTotalCoins(), c.expected) << c.shown;
        EXPECT_EQ(Wallet().totalCoins, c.expected) << c.shown;
        EXPECT_EQ(Label(), c.shown);
    }
}

TEST_F(CoinsManagerTest, TheBalanceIsAlwaysReadFromTheStore) {
    Load("level");
    world.Prefs().SetInt("TotalCoins", 90);
    EXPECT_EQ(Wallet().GetTotalCoins(), 90);
    // The getter returns the stored 90 without refreshing the field, which still holds the 0 of
    // the first frame.
    EXPECT_EQ(Wallet().totalCoins, 0);
    Wallet().AddCoins(10);
    EXPECT_EQ(Stored(), 100);
}

TEST_F(CoinsManagerTest, EveryRewardEarnedThroughTheAddCoinsButtonAdds500) {
    world.Prefs().SetInt("TotalCoins", 120);
    Load("level");
    ASSERT_TRUE(Wallet().AddCoinButton);
    EXPECT_EQ(Wallet().AddCoinButton->gameObject->Path(), "LevelScreen/Coins/AddCoins");
    const std::string id = Wallet().CoinReward()->EventId();

    ASSERT_EQ(driver.Run("click LevelScreen/Coins/AddCoins")["ok"], true);
    const auto& requests = PublicComponentCenter::PublisherServices::Of(world).Ad().Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].kind, "rewarded");
    EXPECT_EQ(requests[0].args, std::vector<std::string>{id});
    // The click only asks for the advert; the 500 coins wait for the reward.
    EXPECT_EQ(Stored(), 120);

    ASSERT_TRUE(EarnReward());
    EXPECT_EQ(Stored(), 620);
    EXPECT_EQ(Label(), "620");

    ASSERT_EQ(driver.Run("click LevelScreen/Coins/AddCoins")["ok"], true);
    ASSERT_TRUE(EarnReward());
    EXPECT_EQ(Stored(), 1120);
    EXPECT_EQ(Label(), "1120");
}

TEST_F(CoinsManagerTest, TheRewardEventLivesFromActivationToDeactivation) {
    Load("level");
    auto first = Wallet().CoinReward();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->Registered());
    // A reward earned after the wallet went inactive reaches nobody.
    ASSERT_EQ(driver.Run("click LevelScreen/Coins/AddCoins")["ok"], true);
    Engine::GameObject& display = Object("LevelScreen/Coins");
    display.SetActive(false);
    EXPECT_FALSE(first->Registered());
    EXPECT_EQ(Wallet().CoinReward(), nullptr);
    // The provider still finishes its advert and reports true, but the event it was requested for
    // is no longer registered, so the balance stays 0.
    ASSERT_TRUE(EarnReward());
    display.SetActive(true);
    ASSERT_TRUE(Wallet().CoinReward());
    // Reactivation makes a new event with a new id, so an advert requested under the old id cannot
    // pay the new one.
    EXPECT_NE(Wallet().CoinReward()->EventId(), first->EventId());
    EXPECT_TRUE(Wallet().CoinReward()->Registered());
    EXPECT_EQ(Stored(), 0);
}

TEST_F(CoinsManagerTest, TheNextScenesWalletReadsTheBalanceLeftByThePreviousOne) {
    Load("level");
    Wallet().AddCoins(250);
    CoinsManager* previous = &Wallet();
    Load("level");
    EXPECT_NE(&Wallet(), previous);
    EXPECT_EQ(Label(), "250");
}

TEST_F(CoinsManagerTest, WithoutAButtonOnTheThirdChildTheLabelStillShowsTheBalance) {
    world.Prefs().SetInt("TotalCoins", 45);
    // Taken before the load, so that only lines logged from then on are counted.
    const std::size_t mark = Engine::Log::Count();
    Load("wallet");
    EXPECT_FALSE(Wallet().AddCoinButton.IsSet());
    EXPECT_EQ(Label(), "45");
    const auto lines = Engine::Log::Since(mark);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0],
              "Screen/Coins (CoinsManager): the coin display has no third child to carry the add-coins button");
    // A third child without a button is no error: the display simply offers no coins.
    auto* other = Object("Screen/MoreCoins").GetComponent<CoinsManager>();
    EXPECT_NE(other, &Wallet());
    EXPECT_FALSE(other->AddCoinButton.IsSet());
    EXPECT_EQ(other->coinTxt->GetText(), "45");
}

}  // namespace
