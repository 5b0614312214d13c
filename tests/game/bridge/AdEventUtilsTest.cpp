/*
 * Checks the helper functions that format coloured text, log values, request adverts and show
 * toasts. The text and log tests need no world. The others use a fixture with a new world and the
 * publisher services attached to it, and compare the recorded requests by kind and arguments.
 * Simulated rewards are a static setting and not part of a world, so the test that uses them has
 * to switch them off again.
 */
#include "game/bridge/AdEventUtils.h"

#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "services/Notification.h"
#include "services/PublisherServices.h"
#include "services/RewardOwner.h"
#include "services/ServicesSettings.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

TEST(AdEventUtilsTest, HexHoldsTheSixteenUpperCaseDigits) {
    std::string all;
    for (const auto& digit : AdEventUtils::Hex) all += digit;
    EXPECT_EQ(all, "0123456789ABCDEF");
}

TEST(AdEventUtilsTest, ToHexStringScalesTruncatesAndKeepsTheLowByte) {
    // A component is multiplied by 255, cut to an integer and reduced to its low byte: 0.5 gives
    // 127.5, then 127, or 7F. Values outside 0 to 1 wrap instead of being clamped: 2.0 gives 510,
    // or 1FE, which leaves FE, and -1.0 gives -255, which leaves 01.
    const std::pair<glm::vec4, const char*> cases[] = {
        {{1.0f, 0.5f, 0.0f, 1.0f}, "FF7F00FF"},  {{0.0f, 0.0f, 0.0f, 0.0f}, "00000000"},
        {{1.0f, 0.0f, 0.0f, 1.0f}, "FF0000FF"},  {{2.0f, 0.0f, 0.0f, 1.0f}, "FE0000FF"},
        {{-1.0f, 0.0f, 0.0f, 1.0f}, "010000FF"}, {{0.1f, 0.2f, 0.3f, 0.4f}, "19334C66"},
    };
    for (const auto& [color, hex] : cases) EXPECT_EQ(AdEventUtils::ToHexString(color), hex) << hex;
}

TEST(AdEventUtilsTest, ColourAndSizeTagsWrapTheTextUnchanged) {
    EXPECT_EQ(AdEventUtils::SetColor("Point reject", {1, 0, 0, 1}), "<color=#FF0000FF>Point reject</color>");
    EXPECT_EQ(AdEventUtils::SetSize("关卡 7", 40), "<size=40>关卡 7</size>");
}

TEST(AdEventUtilsTest, LogWritesOneLineAndReturnsItsArgument) {
    const std::size_t mark = Engine::Log::Count();
    // The logged value comes back unchanged, so a call can be wrapped around an expression. The
    // colour tags go into the log as they are, and a number is written as its digits.
    const std::string coloured = AdEventUtils::Log(AdEventUtils::SetColor("Point reject", {1, 0, 0, 1}));
    EXPECT_EQ(coloured, "<color=#FF0000FF>Point reject</color>");
    EXPECT_EQ(AdEventUtils::Log(42), 42);
    EXPECT_EQ(Engine::Log::Since(mark), (std::vector<std::string>{coloured, "42"}));
}

class AdEventUtilsWorldTest : public ::testing::Test {
protected:
    Engine::World world;
    // Initialised from the world, so it must be declared after it.
    PublicComponentCenter::PublisherServices& services = PublicComponentCenter::PublisherServices::Of(world);

    // Copies kind and arguments into plain pairs so that a whole sequence, including its order,
    // can be compared at once.
    std::vector<std::pair<std::string, std::vector<std::string>>> Requests() {
        std::vector<std::pair<std::string, std::vector<std::string>>> out;
        for (const auto& r : services.RequestsSinceLastReport()) out.emplace_back(r.kind, r.args);
        return out;
    }
};

TEST_F(AdEventUtilsWorldTest, AdvertShortcutsPassTheirArgumentArrays) {
    auto* owner = world.CreateObject("Slot")->AddComponent<RewardOwner>();
    AdEventUtils::PostEvent(owner->reward);
    AdEventUtils::ShowInterstitialAd(world);
    AdEventUtils::BaoXiang(world);
    AdEventUtils::BaoXiangReward(world);
    AdEventUtils::BaoXiangReward(world, {"chest"});
    using R = std::vector<std::pair<std::string, std::vector<std::string>>>;
    // PostEvent sends the reward's event id as the only argument. BaoXiangReward uses the same
    // "rewarded" kind, while BaoXiang has a kind of its own and passes no arguments.
    EXPECT_EQ(Requests(), (R{{"rewarded", {owner->reward->EventId()}},
                             {"interstitial", {}},
                             {"baoxiang", {}},
                             {"rewarded", {""}},
                             {"rewarded", {"chest"}}}));
}

TEST_F(AdEventUtilsWorldTest, PostingWithoutAnEventIsLoggedAndShowsNothing) {
    const std::size_t mark = Engine::Log::Count();
    AdEventUtils::PostEvent(nullptr);
    EXPECT_TRUE(Requests().empty());
    // A null event is tolerated: it leaves one log line and no request.
    EXPECT_EQ(Engine::Log::Since(mark).size(), 1u);
}

TEST_F(AdEventUtilsWorldTest, SimulatedRewardsRunTheActionBeforePostEventReturns) {
    auto* owner = world.CreateObject("Wallet")->AddComponent<RewardOwner>();
    PublicComponentCenter::ServicesSettings::SetSimulatedRewards(true);
    AdEventUtils::PostEvent(owner->reward);
    // Read straight after the call with no frame in between, so a count of 1 proves that the
    // reward action ran inside PostEvent.
    const int earnedAtReturn = owner->earned;
    AdEventUtils::PostEvent(owner->reward);
    const int earnedAfterSecond = owner->earned;
    // Switched off before the checks, since the setting would otherwise carry over into later
    // tests in the same process.
    PublicComponentCenter::ServicesSettings::SetSimulatedRewards(false);
    EXPECT_EQ(earnedAtReturn, 1);
    EXPECT_EQ(earnedAfterSecond, 2);
}

TEST_F(AdEventUtilsWorldTest, ToastShortcutsShowTheMessage) {
    AdEventUtils::Notify(world, "没有足够的金币!", 2.0f);
    auto& toast = AdEvent::Notification::Instance(world);
    EXPECT_TRUE(toast.Showing());
    EXPECT_EQ(toast.Message(), "没有足够的金币!");
    // This overload takes a background colour before the duration. The toast fetched earlier shows
    // the new text, so a second message replaces the first on the same object.
    AdEventUtils::Notify(world, "saved", {0, 0.5f, 0, 1}, 2.0f);
    EXPECT_EQ(toast.Message(), "saved");
    EXPECT_EQ(toast.Background(), glm::vec4(0, 0.5f, 0, 1));
}

}  // namespace
