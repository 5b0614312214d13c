/*
 * Drives adverts through the simulator's text commands and checks the JSON replies. The "ads" list
 * of a reply holds the requests made since the reply before it, so the order of commands decides
 * what each one shows. Two tests run a world and driver in this process, and the last runs the
 * simulator as a process of its own with a script. Pacing and simulated rewards are static
 * settings that outlive a test.
 */
#include "services/AdvertCommands.h"

#include "SimProcess.h"
#include "engine/driver/SimDriver.h"
#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "game/bridge/AdEventUtils.h"
#include "services/RewardOwner.h"
#include "services/ServicesSettings.h"
#include "services/UncappedInterstitials.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace {

using json = nlohmann::json;

const std::string kAssets = LUMO_TEST_FIXTURES "/game/level";

TEST(AdvertCommandsTest, RewardAndCloseDriveTheStandInAndAdsListEveryRequestOnce) {
    const UncappedInterstitials uncapped;
    Engine::World world;
    Engine::SimDriver driver(world);
    RewardOwner* owner = world.CreateObject("Wallet")->AddComponent<RewardOwner>();

    AdEventUtils::PostEvent(owner->reward);
    json reply = driver.Run("ad reward");
    EXPECT_EQ(reply["ok"], true);
    EXPECT_EQ(reply["showing"], "nothing");
    // A rewarded request carries its event's id as its one argument.
    EXPECT_EQ(reply["ads"], json::parse(R"([{"kind": "rewarded", "args": [")" + owner->reward->EventId() + R"("]}])"));
    EXPECT_EQ(owner->earned, 1);

    AdEventUtils::PostEvent(owner->reward);
    AdEventUtils::ShowInterstitialAd(world);  // refused: a rewarded advert is showing
    reply = driver.Run("ad close");
    EXPECT_EQ(reply["ok"], true);
    // The refused interstitial is listed too, while the first rewarded request is not, having gone
    // out with the reply before. Closing early leaves the count at 1.
    EXPECT_EQ(reply["ads"].size(), 2u);
    EXPECT_EQ(reply["ads"][1], json::parse(R"({"kind": "interstitial", "args": []})"));
    EXPECT_EQ(owner->earned, 1);

    const std::pair<const char*, const char*> refused[] = {
        {"ad reward", "no rewarded advert is showing"},
        {"ad close", "no advert is showing"},
        {"ad", "usage: ad reward|close"},
        {"ad skip", "usage: ad reward|close"},
    };
    for (auto [command, error] : refused) {
        reply = driver.Run(command);
        EXPECT_EQ(reply["ok"], false) << command;
        EXPECT_EQ(reply["error"], error) << command;
        // The last close already handed over the two requests, so a refused command has none left
        // to list.
        EXPECT_EQ(reply["ads"], json::array()) << command;
    }
}

TEST(AdvertCommandsTest, TheCapSkipsInterstitialsOnRealTimeAndNeverRewardedAdverts) {
    using PublicComponentCenter::ServicesSettings;
    const UncappedInterstitials restore;
    // The default pacing: level 6, 90 seconds between interstitials, 30 seconds after a rewarded
    // advert.
    ServicesSettings::SetPacing(PublicComponentCenter::InterstitialPacing{});
    // Rewards are now granted on posting, with no advert to wait out. That is why both count at
    // once further down.
    ServicesSettings::SetSimulatedRewards(true);
    Engine::Log::SetEcho(false);
    Engine::World world;
    Engine::SimDriver driver(world);
    RewardOwner* owner = world.CreateObject("Wallet")->AddComponent<RewardOwner>();
    // The pacing reads the level counter from this preference, and 6 is the lowest value that
    // passes.
    world.Prefs().SetInt("LVLPRGRS", 6);
    const auto Wait = [&](double seconds) { driver.Run("step " + std::to_string(seconds)); };
    // Requests one interstitial and returns the reason it was skipped, or an empty string if it
    // was shown. The step of 0 fetches the request without letting time pass. The close ends a
    // shown advert, and after a skipped one it is refused, which does not matter here.
    const auto Interstitial = [&] {
        const std::size_t mark = Engine::Log::Count();
        AdEventUtils::ShowInterstitialAd(world);
        json reply = driver.Run("step 0");
        EXPECT_EQ(reply["ads"].size(), 1u);
        // The key is there just for skipped requests, so its absence reads as an empty reason.
        const std::string skipped = reply["ads"][0].value("skipped", "");
        // A skipped request writes its one line; a shown one writes none.
        EXPECT_EQ(Engine::Log::Since(mark).size(), skipped.empty() ? 0u : 1u) << skipped;
        if (!skipped.empty()) {
            EXPECT_EQ(Engine::Log::Since(mark)[0], "Interstitial advert skipped: " + skipped);
        }
        driver.Run("ad close");
        return skipped;
    };

    EXPECT_EQ(Interstitial(), "");
    Wait(89.0);
    EXPECT_EQ(Interstitial(), "less than 90 s since the last interstitial");
    Wait(1.5);
    // 89 + 1.5 is 90.5 seconds since the one that was shown. The skipped request in between did
    // not restart the count, or this one would be held back as well.
    EXPECT_EQ(Interstitial(), "");
    // Rewarded adverts the player asks for go through one after the other.
    Wait(85.0);
    AdEventUtils::PostEvent(owner->reward);
    AdEventUtils::PostEvent(owner->reward);
    EXPECT_EQ(owner->earned, 2);
    const json rewarded = driver.Run("step 0")["ads"];
    ASSERT_EQ(rewarded.size(), 2u);
    for (const json& ad : rewarded) EXPECT_FALSE(ad.contains("skipped")) << ad;
    Wait(10.0);
    // 85 + 10 seconds have passed since the last interstitial, so the 90-second rule is met and
    // the rewarded rule alone holds. It still does at 29 seconds and lets go at 30.5.
    EXPECT_EQ(Interstitial(), "less than 30 s after a rewarded advert");
    Wait(19.0);
    EXPECT_EQ(Interstitial(), "less than 30 s after a rewarded advert");
    Wait(1.5);
    EXPECT_EQ(Interstitial(), "");
    world.Prefs().SetInt("LVLPRGRS", 5);
    // Long enough to satisfy both time rules, which leaves the level as the one reason to skip.
    Wait(100.0);
    EXPECT_EQ(Interstitial(), "the level counter is below 6");
    ServicesSettings::SetSimulatedRewards(false);
}

TEST(AdvertCommandsTest, TheSimShowsTheDealCountsLabelAndAdvertRequests) {
    const SimProcess::Result run =
        SimProcess::Run("--simulated-rewards --interstitial-pacing 0,0,0 --assets '" + kAssets + "' --scene-file '" +
                            kAssets + "/scenes/sim.json'",
                        "step 0.05\ndump Vehicles\ndump PassengerLabel\nad close\nstep 0.05\n");
    const std::vector<json>& replies = run.replies;
    EXPECT_EQ(run.status, 0);
    // One reply for each of the five script lines, in the same order.
    ASSERT_EQ(replies.size(), 5u);

    // Shown when the scene woke: the panel's interstitial.
    EXPECT_EQ(replies[0]["ads"], json::parse(R"([{"kind": "interstitial", "args": []}])"));

    const json& roster = replies[1]["objects"][0]["components"]["VehicleController"];
    EXPECT_EQ(roster["totalPlayersCount"], 36);
    EXPECT_EQ(roster["playerCount"], 36);
    EXPECT_EQ(roster["totalVehicles"], 9);
    ASSERT_EQ(roster["vehicles"].size(), 9u);
    std::vector<std::string> colours;
    // The dump also returns objects without a Vehicle component, such as the one with the
    // controller, so those are passed over.
    for (const json& o : replies[1]["objects"])
        if (o["components"].contains("Vehicle")) colours.push_back(o["components"]["Vehicle"]["vehicleColor"]);
    ASSERT_EQ(colours.size(), 9u);
    // Seven different colours come first and then the sequence starts over: the eighth vehicle
    // matches the first and the ninth the second.
    EXPECT_EQ(std::set<std::string>(colours.begin(), colours.begin() + 7).size(), 7u);
    EXPECT_EQ(colours[0], colours[7]);
    EXPECT_EQ(colours[1], colours[8]);

    EXPECT_EQ(replies[2]["objects"][0]["components"]["Text"]["text"], "36");
    EXPECT_EQ(replies[3]["ok"], true);
    // The interstitial from the scene's waking stayed up through both dumps, so there was still an
    // advert to close.
    EXPECT_EQ(replies[3]["showing"], "nothing");
    EXPECT_EQ(replies[4]["ads"], json::array());
}

}  // namespace
