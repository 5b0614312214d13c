#include "services/AdvertCommands.h"

#include "SimProcess.h"
#include "engine/driver/SimDriver.h"
#include "engine/scene/World.h"
#include "game/bridge/AdEventUtils.h"
#include "services/RewardOwner.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace {

using json = nlohmann::json;

const std::string kAssets = LUMO_TEST_FIXTURES "/game/level";

TEST(AdvertCommandsTest, RewardAndCloseDriveTheStandInAndAdsListEveryRequestOnce) {
    Engine::World world;
    Engine::SimDriver driver(world);
    RewardOwner* owner = world.CreateObject("Wallet")->AddComponent<RewardOwner>();

    AdEventUtils::PostEvent(owner->reward);
    json reply = driver.Run("ad reward");
    EXPECT_EQ(reply["ok"], true);
    EXPECT_EQ(reply["showing"], "nothing");
    EXPECT_EQ(reply["ads"], json::parse(R"([{"kind": "rewarded", "args": [")" + owner->reward->EventId() + R"("]}])"));
    EXPECT_EQ(owner->earned, 1);

    AdEventUtils::PostEvent(owner->reward);
    AdEventUtils::ShowInterstitialAd(world);  // refused: a rewarded advert is showing
    reply = driver.Run("ad close");
    EXPECT_EQ(reply["ok"], true);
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
        EXPECT_EQ(reply["ads"], json::array()) << command;
    }
}

TEST(AdvertCommandsTest, TheSimShowsTheDealCountsLabelAndAdvertRequests) {
    const SimProcess::Result run =
        SimProcess::Run("--simulated-rewards --assets '" + kAssets + "' --scene-file '" + kAssets + "/scenes/sim.json'",
                        "step 0.05\ndump Vehicles\ndump PassengerLabel\nad close\nstep 0.05\n");
    const std::vector<json>& replies = run.replies;
    EXPECT_EQ(run.status, 0);
    ASSERT_EQ(replies.size(), 5u);

    // Shown when the scene woke: the panel's interstitial.
    EXPECT_EQ(replies[0]["ads"], json::parse(R"([{"kind": "interstitial", "args": []}])"));

    const json& roster = replies[1]["objects"][0]["components"]["VehicleController"];
    EXPECT_EQ(roster["totalPlayersCount"], 36);
    EXPECT_EQ(roster["playerCount"], 36);
    EXPECT_EQ(roster["totalVehicles"], 9);
    ASSERT_EQ(roster["vehicles"].size(), 9u);
    std::vector<std::string> colours;
    for (const json& o : replies[1]["objects"])
        if (o["components"].contains("Vehicle")) colours.push_back(o["components"]["Vehicle"]["vehicleColor"]);
    ASSERT_EQ(colours.size(), 9u);
    EXPECT_EQ(std::set<std::string>(colours.begin(), colours.begin() + 7).size(), 7u);
    EXPECT_EQ(colours[0], colours[7]);
    EXPECT_EQ(colours[1], colours[8]);

    EXPECT_EQ(replies[2]["objects"][0]["components"]["Text"]["text"], "36");
    EXPECT_EQ(replies[3]["ok"], true);
    EXPECT_EQ(replies[3]["showing"], "nothing");
    EXPECT_EQ(replies[4]["ads"], json::array());
}

}  // namespace
