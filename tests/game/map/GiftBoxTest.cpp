/*
 * Drives the gift box through its rewarded, plain and abandoned claims and checks the coins,
 * labels, sounds and advert requests. OpenBox saves a state that makes the map show the box; a
 * test then typically fixes the rolled amount, clicks a button and steps the world on. A claim
 * sets its flag at once, but the coins are credited and the label changes 0.2 s later and the
 * panel hides at 0.6 s, so the time stepped between a click and a check matters.
 */
#include "game/map/GiftBox.h"

#include "game/map/MapFixture.h"
#include "services/AutoEvent.h"
#include "services/PublisherServices.h"
#include "services/ServicesSettings.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace Map {
namespace {

class GiftBoxTest : public MapFixture {
protected:
    /// Opens the map at level 11 with the gift box not yet opened, `balance` coins saved, and runs
    /// the box's first frame.
    void OpenBox(int balance = 100) {
        Save(11, 11, 0);
        world.Prefs().SetInt("TotalCoins", balance);
        OpenMap();
        ASSERT_TRUE(Panel().ActiveInHierarchy());
        driver.StepFrame();
    }
    std::vector<PublicComponentCenter::AdRequest> Rewarded() {
        std::vector<PublicComponentCenter::AdRequest> out;
        // The map's play button posts requests of another kind, so these are filtered by kind.
        for (const auto& r : PublicComponentCenter::PublisherServices::Of(world).Ad().Requests())
            if (r.kind == "rewarded") out.push_back(r);
        return out;
    }
    nlohmann::json Ad(const std::string& what) { return driver.Run("ad " + what); }
};

TEST_F(GiftBoxTest, TheFirstFrameRollsTheCoinsAndShowsThePanelFullSize) {
    std::set<int> rolls;
    // Reopened 40 times because the roll is random: the range must hold for each one, and the set
    // must show that it varies.
    for (int i = 0; i < 40; ++i) {
        OpenBox();
        const int coins = Box().coins;
        EXPECT_GE(coins, GiftBox::MinCoins);
        EXPECT_LT(coins, GiftBox::MaxCoinsExclusive);
        rolls.insert(coins);
        EXPECT_EQ(Box().coinText->GetText(), std::to_string(coins));
        EXPECT_EQ(Panel().transform.localScale, glm::vec3(1.0f));
        EXPECT_EQ(Box().audioSource.Raw(), Panel().GetComponent<Engine::AudioSource>());
        EXPECT_EQ(GiftBox::instance.Raw(), &Box());
        EXPECT_FALSE(Box().claimed);
    }
    EXPECT_GT(rolls.size(), 5u);
}

TEST_F(GiftBoxTest, ARollOf49TakenWithTheAdvertAdds147) {
    OpenBox(100);
    // Overwrites the random roll so the sums are exact: 49 * 3 = 147, and 100 + 147 = 247.
    Box().coins = 49;
    Click("Canvas/GiftPanel/GiftBox/ClaimWithAds");
    const auto posted = Rewarded();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].args, std::vector<std::string>{Box().AdsReward()->EventId()});
    // Nothing is claimed while the advert runs.
    Step(0.5);
    EXPECT_FALSE(Box().claimed);
    EXPECT_EQ(Coins(), 100);

    ASSERT_TRUE(Ad("reward")["ok"].get<bool>());
    EXPECT_TRUE(Box().claimed);
    Step(0.3);
    EXPECT_EQ(Coins(), 100 + 147);
    EXPECT_EQ(CoinLabel().GetText(), "247");
}

TEST_F(GiftBoxTest, ThePlainClaimAdds49) {
    OpenBox(100);
    Box().coins = 49;
    Click("Canvas/GiftPanel/GiftBox/Claim");
    Step(0.3);
    EXPECT_EQ(Coins(), 149);
    EXPECT_TRUE(Rewarded().empty());
}

TEST_F(GiftBoxTest, AnAbandonedAdvertLeavesTheBoxForThePlainClaim) {
    OpenBox(100);
    Box().coins = 30;
    Click("Canvas/GiftPanel/GiftBox/ClaimWithAds");
    ASSERT_TRUE(Ad("close")["ok"].get<bool>());
    Step(1.0);
    // Closing the advert is no claim: neither the flag nor the balance may move, and the panel has
    // to stay so the plain button can still be clicked.
    EXPECT_FALSE(Box().claimed);
    EXPECT_TRUE(Panel().ActiveInHierarchy());
    EXPECT_EQ(Coins(), 100);

    Click("Canvas/GiftPanel/GiftBox/Claim");
    Step(0.7);
    EXPECT_EQ(Coins(), 130);
    EXPECT_FALSE(Panel().ActiveSelf());
}

TEST_F(GiftBoxTest, PlainThenTripleCreditsOnlyThePlainAmount) {
    OpenBox(100);
    Box().coins = 40;
    Click("Canvas/GiftPanel/GiftBox/Claim");
    // This click comes before the panel hides at 0.6 s, so the claimed box itself has to refuse it
    // and post no request.
    Click("Canvas/GiftPanel/GiftBox/ClaimWithAds");
    EXPECT_TRUE(Rewarded().empty());
    Step(1.0);
    EXPECT_EQ(Coins(), 140);
    EXPECT_EQ(CoinLabel().GetText(), "140");
}

TEST_F(GiftBoxTest, ARewardArrivingAfterThePlainClaimCreditsNothingMore) {
    OpenBox(100);
    Box().coins = 40;
    Click("Canvas/GiftPanel/GiftBox/ClaimWithAds");
    // The plain claim reaches the box by other means while the advert runs.
    Box().ClaimGiftBox();
    // The reward finds the box claimed already: 100 + 40 = 140, not 100 + 40 + 120 = 260.
    ASSERT_TRUE(Ad("reward")["ok"].get<bool>());
    Step(1.0);
    EXPECT_EQ(Coins(), 140);
}

TEST_F(GiftBoxTest, TheLabelChangesAtTwoTenthsAndThePanelGoesAtSixTenths) {
    OpenBox(100);
    Box().coins = 25;
    CoinLabel().SetText("100");
    Click("Canvas/GiftPanel/GiftBox/Claim");
    const double claimed = world.RealTime();
    // Counts from the click, not from the last call. The 1e-9 keeps rounding from adding a frame,
    // and a call may overshoot by up to one frame, hence the margins around 0.2 and 0.6.
    auto stepTo = [&](double since) {
        while (world.RealTime() - claimed < since - 1e-9) driver.StepFrame();
    };
    stepTo(0.19);
    EXPECT_EQ(Coins(), 100);
    EXPECT_EQ(CoinLabel().GetText(), "100");
    stepTo(0.22);
    EXPECT_EQ(Coins(), 125);
    EXPECT_EQ(CoinLabel().GetText(), "125");
    stepTo(0.59);
    EXPECT_TRUE(Panel().ActiveSelf());
    stepTo(0.62);
    EXPECT_FALSE(Panel().ActiveSelf());
}

TEST_F(GiftBoxTest, AClaimPlaysTheClickOnThePanelAndLaysTheRoadOutOnce) {
    OpenBox();
    const std::size_t rowCount = RowNames().size();
    // Level 11 gives 11 + 60 = 71 rows.
    EXPECT_EQ(rowCount, 71u);
    const std::size_t before = Played().size();
    Click("Canvas/GiftPanel/GiftBox/Claim");
    ASSERT_EQ(Played().size(), before + 1);
    EXPECT_EQ(Played().back(), "buttonClick");
    Step(0.1);
    // One set of rows, as before the claim.
    EXPECT_EQ(Content().ChildCount(), rowCount);
    EXPECT_EQ(RowNames().front(), "NormalLevel1");
    EXPECT_EQ(RowNames().back(), "NormalLevel71");
}

TEST_F(GiftBoxTest, TheSoundOperationsPlayTheirClipsOnThePanel) {
    OpenBox();
    Box().OpenBoxSoundPlay();
    Box().DropItemSoundPlay();
    const auto played = Played();
    ASSERT_GE(played.size(), 2u);
    EXPECT_EQ(played[played.size() - 2], "openBox");
    EXPECT_EQ(played.back(), "itemDrop");
}

TEST_F(GiftBoxTest, TheRewardEventLivesWhileTheBoxIsShown) {
    OpenBox();
    // Holding the shared pointer keeps the event alive after the box drops it, so its registration
    // can still be asked.
    const std::shared_ptr<AdEvent::AutoEvent> event = Box().AdsReward();
    ASSERT_TRUE(event);
    EXPECT_TRUE(event->Registered());
    Click("Canvas/GiftPanel/GiftBox/Claim");
    Step(0.7);
    EXPECT_FALSE(event->Registered());
    EXPECT_EQ(Box().AdsReward(), nullptr);
}

TEST_F(GiftBoxTest, TheBoxIsNotShownAgainAtTheSameLevelAfterAClaim) {
    OpenBox(0);
    Click("Canvas/GiftPanel/GiftBox/Claim");
    Step(0.7);
    // Opened without OpenBox, which would save the unopened state again and show the box.
    OpenMap();
    EXPECT_FALSE(Panel().ActiveSelf());
}

TEST_F(GiftBoxTest, WithSimulatedRewardsTheTripleClaimHappensInsideThePress) {
    OpenBox(0);
    Box().coins = 33;
    PublicComponentCenter::ServicesSettings::SetSimulatedRewards(true);
    Click("Canvas/GiftPanel/GiftBox/ClaimWithAds");
    // The setting is static, so it is put back right after the click to keep it from reaching
    // later tests.
    PublicComponentCenter::ServicesSettings::SetSimulatedRewards(false);
    EXPECT_TRUE(Box().claimed);
    Step(0.3);
    EXPECT_EQ(Coins(), 99);
}

}  // namespace
}  // namespace Map
