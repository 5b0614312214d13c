/*
 * Checks that showing and then hiding a panel with W_ShwoAd leaves two interstitial requests
 * without arguments.
 */
#include "game/bridge/W_ShwoAd.h"

#include "engine/scene/World.h"
#include "services/GameEntry.h"

#include <gtest/gtest.h>

namespace {

TEST(W_ShwoAdTest, ShownThenHiddenRequestsTwoInterstitials) {
    Engine::World world;
    Engine::GameObject* panel = world.CreateObject("WinPanel");
    // Deactivated before the component is added, so that adding it does not count as a showing.
    panel->SetActive(false);
    panel->AddComponent<W_ShwoAd>();
    auto& ad = PublicComponentCenter::GameEntry::Ad(world);
    EXPECT_TRUE(ad.Requests().empty());
    panel->SetActive(true);
    panel->SetActive(false);
    ASSERT_EQ(ad.Requests().size(), 2u);
    for (const auto& r : ad.Requests()) {
        EXPECT_EQ(r.kind, "interstitial");
        EXPECT_TRUE(r.args.empty());
    }
}

}  // namespace
