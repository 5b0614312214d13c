#include "services/StandInAdvertProvider.h"

#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/bridge/AdEventUtils.h"
#include "services/GameEntry.h"
#include "services/PublisherServices.h"
#include "services/RewardOwner.h"
#include "services/UncappedInterstitials.h"

#include <gtest/gtest.h>

namespace {

using PublicComponentCenter::StandInAdvertProvider;
using PublicComponentCenter::StandInShowing;

class StandInAdvertProviderTest : public ::testing::Test {
protected:
    // The stand-in's own behaviour: every interstitial reaches it.
    UncappedInterstitials uncapped;
    // Members are built in this order: the cap is lifted before the world exists and restored
    // after it is destroyed, and both references below need the world first.
    Engine::World world;
    PublicComponentCenter::AdComponent& ad = PublicComponentCenter::GameEntry::Ad(world);
    // A cast to a reference throws when the provider is of another type, so no test runs against
    // the wrong one.
    StandInAdvertProvider& standIn = dynamic_cast<StandInAdvertProvider&>(ad.Provider());

    // Adding 0.5 rounds to the nearest step: 2.0 s is 240 steps of 1/120 s, even if the product
    // falls just below 240.
    void Wait(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 120.0 + 0.5); ++i) world.Process(1.0 / 120.0);
    }
    Engine::GameObject* Overlay() { return world.Find("PublisherAdverts"); }
    // Gives "<hidden>" when no object is at the path; an object that is found must carry a Text.
    std::string TextAt(const std::string& path) {
        Engine::GameObject* o = world.Find(path);
        return o ? o->GetComponent<Engine::Text>()->GetText() : "<hidden>";
    }
    // Invokes the click handler directly, without pointer input. Call it only while an overlay is
    // up, since the lookup is not checked.
    void PressClose() { world.Find("PublisherAdverts/Screen/Close")->GetComponent<Engine::Button>()->onClick.Invoke(); }
};

TEST_F(StandInAdvertProviderTest, RewardedAdvertCountsDownOnItsOwnCanvasAndThenPays) {
    RewardOwner* owner = world.CreateObject("Wallet")->AddComponent<RewardOwner>();
    AdEventUtils::PostEvent(owner->reward);
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_TRUE(Overlay()->SurvivesSceneLoad());
    EXPECT_EQ(Overlay()->GetComponent<Engine::Canvas>()->sortingOrder, StandInAdvertProvider::SortingOrder);
    EXPECT_EQ(TextAt("PublisherAdverts/Screen/Title"), "Rewarded advert");
    EXPECT_EQ(TextAt("PublisherAdverts/Screen/Countdown"), "Reward in 5 s");
    Wait(2.0);
    EXPECT_EQ(TextAt("PublisherAdverts/Screen/Countdown"), "Reward in 3 s");
    EXPECT_EQ(owner->earned, 0);
    Wait(3.0);
    EXPECT_EQ(owner->earned, 1);
    EXPECT_EQ(standIn.Showing(), StandInShowing::Nothing);
    EXPECT_EQ(Overlay(), nullptr);
}

TEST_F(StandInAdvertProviderTest, TheCloseButtonAbandonsARewardedAdvert) {
    RewardOwner* owner = world.CreateObject("Wallet")->AddComponent<RewardOwner>();
    AdEventUtils::PostEvent(owner->reward);
    Wait(1.0);
    PressClose();
    EXPECT_EQ(Overlay(), nullptr);
    // With the second before closing this makes 7 s, past the 5 s countdown, so a countdown still
    // running would have paid by now.
    Wait(6.0);
    EXPECT_EQ(owner->earned, 0);
}

TEST_F(StandInAdvertProviderTest, InterstitialShowsBrieflyOrUntilClosed) {
    EXPECT_TRUE(ad.ShowInterstitialAd({}));
    EXPECT_EQ(TextAt("PublisherAdverts/Screen/Title"), "Advert");
    Wait(StandInAdvertProvider::InterstitialSeconds - 0.5);
    EXPECT_NE(Overlay(), nullptr);
    Wait(0.5);
    EXPECT_EQ(Overlay(), nullptr);

    EXPECT_TRUE(ad.ShowInterstitialAd({}));
    PressClose();
    EXPECT_EQ(Overlay(), nullptr);
}

TEST_F(StandInAdvertProviderTest, StorePagesShowAPanelNamingThePage) {
    using Front = PublicComponentCenter::AdComponent;
    // Lambdas without captures convert to plain function pointers. The order here must match the
    // list of request kinds at the end of the test.
    const std::pair<bool (*)(Front&), const char*> pages[] = {
        {[](Front& front) { return front.PrivacyPolicy({}); }, "Privacy policy"},
        {[](Front& front) { return front.ContactCustomerService({}); }, "Customer service"},
        {[](Front& front) { return front.MoreWonderful({}); }, "More games"},
        {[](Front& front) { return front.CleanPackageData({}); }, "Clear package data"},
    };
    for (const auto& [open, title] : pages) {
        EXPECT_TRUE(open(ad));
        EXPECT_EQ(TextAt("PublisherAdverts/Screen/Title"), title);
        // A page has no time limit, unlike an interstitial: it is still up after ten seconds and
        // goes when closed.
        Wait(10.0);
        EXPECT_EQ(standIn.Showing(), StandInShowing::Page);
        PressClose();
        EXPECT_EQ(Overlay(), nullptr);
    }
    std::vector<std::string> kinds;
    for (const auto& r : ad.Requests()) kinds.push_back(r.kind);
    EXPECT_EQ(kinds, (std::vector<std::string>{"privacy", "service", "more", "clean"}));
}

TEST_F(StandInAdvertProviderTest, NothingInterruptsARewardedAdvertWhileItReplacesOtherStandIns) {
    EXPECT_TRUE(ad.ShowInterstitialAd({}));
    EXPECT_TRUE(ad.ShowRewardedVideoAd({"id"}));
    EXPECT_EQ(standIn.Showing(), StandInShowing::Rewarded);
    EXPECT_FALSE(ad.ShowInterstitialAd({}));
    EXPECT_FALSE(ad.PrivacyPolicy({}));
    EXPECT_FALSE(ad.ShowRewardedVideoAd({"other"}));
    EXPECT_EQ(standIn.Showing(), StandInShowing::Rewarded);
    // One interstitial, one rewarded advert and three refused calls: refused requests are recorded
    // too.
    EXPECT_EQ(ad.Requests().size(), 5u);
}

TEST_F(StandInAdvertProviderTest, TreasureBoxPlacementShowsNothing) {
    EXPECT_FALSE(ad.BaoXiang({}));
    EXPECT_EQ(standIn.Showing(), StandInShowing::Nothing);
    EXPECT_EQ(ad.Requests().back().kind, "baoxiang");
}

TEST_F(StandInAdvertProviderTest, PlatformSettingReachesTheProvider) {
    ad.CurrentGamePlatformType(PublicComponentCenter::GamePlatform::Oppo);
    EXPECT_EQ(ad.CurrentGamePlatformType(), PublicComponentCenter::GamePlatform::Oppo);
    EXPECT_EQ(standIn.Platform(), PublicComponentCenter::GamePlatform::Oppo);
}

}  // namespace
