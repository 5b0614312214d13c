#include "services/AdEventManager.h"

#include "engine/scene/World.h"
#include "game/bridge/AdEventUtils.h"
#include "services/AutoEvent.h"
#include "services/PublisherServices.h"
#include "services/RewardOwner.h"
#include "services/StandInAdvertProvider.h"

#include <gtest/gtest.h>
#include <regex>
#include <set>

namespace {

const std::string kFlowAssets = LUMO_TEST_FIXTURES "/game/flow";

class AdEventManagerTest : public ::testing::Test {
protected:
    // Must stay the first member: the two references below are taken from it, and members are
    // initialised in the order they are declared.
    Engine::World world{Engine::WorldOptions{kFlowAssets, ""}};
    PublicComponentCenter::PublisherServices& services = PublicComponentCenter::PublisherServices::Of(world);
    // A cast to a reference throws when the provider is of another type, so the tests cannot run
    // against a different one unnoticed.
    PublicComponentCenter::StandInAdvertProvider& standIn =
        dynamic_cast<PublicComponentCenter::StandInAdvertProvider&>(services.Ad().Provider());

    RewardOwner* MakeOwner(const char* name) { return world.CreateObject(name)->AddComponent<RewardOwner>(); }
    // Lets real time pass frame by frame, as the stand-in advert counts it.
    void Wait(double seconds) {
        // Adding 0.5 rounds to the nearest frame, so a product just under a whole number does not
        // lose one. Two seconds are 240 frames.
        for (int i = 0; i < static_cast<int>(seconds * 120.0 + 0.5); ++i) world.Process(1.0 / 120.0);
    }
};

TEST_F(AdEventManagerTest, AcquiringMakesARegisteredEventWithAFreshUuidAndRunsNothing) {
    RewardOwner* a = MakeOwner("A");
    RewardOwner* b = MakeOwner("B");
    // A version 4 UUID: the third group starts with 4 and the fourth with 8, 9, a or b.
    const std::regex uuid4("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
    EXPECT_TRUE(std::regex_match(a->reward->EventId(), uuid4)) << a->reward->EventId();
    EXPECT_NE(a->reward->EventId(), b->reward->EventId());
    EXPECT_TRUE(a->reward->Registered());
    EXPECT_EQ(a->earned, 0);
    EXPECT_EQ(AdEvent::AdEventManager::Registry(world).LiveCount(), 2u);
    EXPECT_TRUE(services.Ad().Receiver().IsRegistered(a->reward->EventId()));
}

TEST_F(AdEventManagerTest, PostedTwiceAndEarnedTwiceRunsTwice) {
    RewardOwner* owner = MakeOwner("Wallet");
    AdEventUtils::PostEvent(owner->reward);
    Wait(PublicComponentCenter::StandInAdvertProvider::RewardedSeconds);
    EXPECT_EQ(owner->earned, 1);
    AdEventUtils::PostEvent(owner->reward);
    Wait(PublicComponentCenter::StandInAdvertProvider::RewardedSeconds);
    EXPECT_EQ(owner->earned, 2);
    // Earning does not use the event up, so the same id can be posted again.
    EXPECT_TRUE(owner->reward->Registered());
}

TEST_F(AdEventManagerTest, AnAdvertClosedEarlyEarnsNothing) {
    RewardOwner* owner = MakeOwner("Wallet");
    AdEventUtils::PostEvent(owner->reward);
    Wait(2.0);
    EXPECT_TRUE(standIn.Close());
    // Waits a full advert length after the close, to show that no reward comes late either.
    Wait(PublicComponentCenter::StandInAdvertProvider::RewardedSeconds);
    EXPECT_EQ(owner->earned, 0);
}

TEST_F(AdEventManagerTest, ARewardAfterReleaseRunsNothing) {
    RewardOwner* owner = MakeOwner("Slot");
    AdEventUtils::PostEvent(owner->reward);
    const std::string id = owner->reward->EventId();
    owner->gameObject->SetActive(false);
    EXPECT_FALSE(owner->reward->Registered());
    EXPECT_FALSE(services.Ad().Receiver().IsRegistered(id));
    // The advert itself still runs to its end and reports success, but its id was unregistered on
    // release, so the callback stays unrun.
    EXPECT_TRUE(standIn.FinishRewarded());
    EXPECT_EQ(owner->earned, 0);
    owner->reward->Release();  // a second release does nothing
    EXPECT_EQ(AdEvent::AdEventManager::Registry(world).LiveCount(), 0u);
}

TEST_F(AdEventManagerTest, ARewardAfterTheOwnerLeftWithItsSceneRunsNothing) {
    ASSERT_TRUE(world.LoadSceneNow(2).empty());
    RewardOwner* owner = MakeOwner("Slot");
    // The owner goes with its scene, so its own count cannot be read afterwards. This one lives in
    // the test and outlasts it.
    int tally = 0;
    owner->tally = &tally;
    AdEventUtils::PostEvent(owner->reward);
    ASSERT_TRUE(world.LoadSceneNow(3).empty());
    EXPECT_TRUE(standIn.FinishRewarded());
    EXPECT_EQ(tally, 0);
    EXPECT_EQ(AdEvent::AdEventManager::Registry(world).LiveCount(), 0u);
}

TEST_F(AdEventManagerTest, AReactivatedOwnerGetsANewIdAndTheOldIdReachesNobody) {
    RewardOwner* owner = MakeOwner("PowerUps");
    const std::string first = owner->reward->EventId();
    owner->gameObject->SetActive(false);
    owner->gameObject->SetActive(true);
    EXPECT_NE(owner->reward->EventId(), first);
    // Report tells whether the id reached a registered event. Enabling the owner again acquired a
    // new event, so the first id fails and the second runs the callback once.
    EXPECT_FALSE(services.Ad().Receiver().Report(first));
    EXPECT_TRUE(services.Ad().Receiver().Report(owner->reward->EventId()));
    EXPECT_EQ(owner->earned, 1);
}

TEST_F(AdEventManagerTest, TheRegistryOutlivesSceneLoadsAndReleasesEverythingWhenHidden) {
    ASSERT_TRUE(world.LoadSceneNow(2).empty());
    RewardOwner* survivor = MakeOwner("Survivor");
    // Without this the next load would take the owner away, and its event could not show that the
    // registry kept it.
    world.DontDestroyOnLoad(survivor->gameObject);
    ASSERT_TRUE(world.LoadSceneNow(3).empty());
    AdEvent::AdEventManager& registry = AdEvent::AdEventManager::Registry(world);
    EXPECT_TRUE(survivor->reward->Registered());
    EXPECT_TRUE(registry.gameObject->SurvivesSceneLoad());

    // Hiding the registry releases the events it holds even though their owner is still active.
    registry.gameObject->SetActive(false);
    EXPECT_EQ(registry.LiveCount(), 0u);
    EXPECT_FALSE(survivor->reward->Registered());
    EXPECT_FALSE(services.Ad().Receiver().Report(survivor->reward->EventId()));
    EXPECT_EQ(survivor->earned, 0);
}

}  // namespace
