#include "SimProcess.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using json = nlohmann::json;

const std::string kAssets = LUMO_TEST_FIXTURES "/game/economy";

// Runs lumopark-sim, seeded, on the economy level with `script` on its input.
SimProcess::Result RunSim(const std::string& script) {
    // The panel's interstitials are part of the scenario, so the frequency cap is lifted.
    return SimProcess::Run("--interstitial-pacing 0,0,0 --assets '" + kAssets + "' --seed 1 --scene-file '" + kAssets +
                               "/scenes/level.json'",
                           script);
}

struct DumpedVehicle {
    std::string name;
    std::string colour;
    std::size_t seats;
};

// The vehicles of a `dump Vehicles` reply, in hierarchy (roster) order.
std::vector<DumpedVehicle> Vehicles(const json& reply) {
    std::vector<DumpedVehicle> vehicles;
    for (const json& o : reply["objects"])
        if (o["components"].contains("Vehicle"))
            vehicles.push_back(
                {o["name"], o["components"]["Vehicle"]["vehicleColor"], o["components"]["Vehicle"]["seats"].size()});
    return vehicles;
}

std::map<std::size_t, std::multiset<std::string>> ColoursPerSeatCount(const std::vector<DumpedVehicle>& vehicles) {
    std::map<std::size_t, std::multiset<std::string>> out;
    for (const auto& v : vehicles) out[v.seats].insert(v.colour);
    return out;
}

// The queue's colours from a `dump SpawnPoint` reply (the figures in queue order: no walk-in reorder).
std::vector<std::string> Queue(const json& reply) {
    std::vector<std::string> colours;
    for (const json& o : reply["objects"])
        if (o["components"].contains("Player")) colours.push_back(o["components"]["Player"]["color"]);
    return colours;
}

// A front written out as runs of places of one colour.
std::vector<std::string> Places(std::initializer_list<std::pair<const char*, int>> runs) {
    std::vector<std::string> places;
    for (auto [colour, count] : runs) places.insert(places.end(), static_cast<std::size_t>(count), colour);
    return places;
}

// The vehicles' colours in roster order: Car0, Car1, Mini0, Van0, the garage's car, the one on its
// doorstep, Bus0 and the car blocked behind the bus.
std::vector<std::string> Colours(const std::vector<DumpedVehicle>& vehicles) {
    std::vector<std::string> colours;
    for (const auto& v : vehicles) colours.push_back(v.colour);
    return colours;
}

bool ShowsPanel(const json& reply) {
    for (const json& o : reply["objects"])
        if (o["path"] == "PowerUps/Panel") return o["shown"];
    return false;
}

TEST(PowerUpsSimTest, EachPowerUpIsBoughtWithCoinsAndWithAnAdvertAndTheWalletEarnsItsReward) {
    const std::string script = R"(pref set TotalCoins int 250
step 0.05
dump Vehicles
click LevelScreen/ShuffleVehicles
ad close
step 0.35
dump PowerUps/Panel/Title
click PowerUps/Panel/UseWithCoins
prefs
dump Vehicles
step 0.35
click LevelScreen/ShufflePlayers
ad close
step 0.35
click PowerUps/Panel/UseWithCoins
prefs
dump SpawnPoint
step 0.35
click LevelScreen/ShuffleVehicles
ad close
step 0.35
click PowerUps/Panel/UseWithAds
dump PowerUps
ad reward
dump PowerUps
dump Vehicles
step 0.35
click LevelScreen/ShufflePlayers
ad close
step 0.35
click PowerUps/Panel/UseWithAds
ad reward
dump SpawnPoint
step 0.35
click LevelScreen/Coins/AddCoins
ad reward
prefs
dump LevelScreen/Coins/CoinText
quit
)";
    const SimProcess::Result run = RunSim(script);
    EXPECT_EQ(run.status, 0);
    const std::vector<json>& r = run.replies;
    ASSERT_EQ(r.size(), 39u);
    for (std::size_t i = 0; i < r.size(); ++i) EXPECT_EQ(r[i]["ok"], true) << i << ": " << r[i].dump();

    // Coins: the vehicle shuffle for 100, then the passenger sort for 150 leaves nothing.
    const auto dealt = Vehicles(r[2]);
    ASSERT_EQ(dealt.size(), 8u);
    EXPECT_EQ(r[3]["ads"], json::parse(R"([{"kind": "interstitial", "args": []}])"));
    EXPECT_EQ(r[6]["objects"][0]["components"]["Text"]["text"], "洗牌");
    EXPECT_EQ(r[7]["sounds"], json::parse(R"([{"clip": "button", "volume": 0.5}])"));
    EXPECT_EQ(r[8]["prefs"]["TotalCoins"], 150);
    const auto shuffled = Vehicles(r[9]);
    EXPECT_EQ(ColoursPerSeatCount(shuffled), ColoursPerSeatCount(dealt));
    // The run is seeded; this is the shuffle the sort below works on.
    ASSERT_EQ(Colours(shuffled),
              (std::vector<std::string>{"Yellow", "Pink", "Orange", "Green", "Red", "Brown", "Blue", "Pink"}));
    EXPECT_EQ(r[15]["prefs"]["TotalCoins"], 0);
    const auto queue = Queue(r[16]);
    ASSERT_EQ(queue.size(), 38u);
    // Nothing is parked: the free vehicles fill the 24 front places seat by seat in roster order,
    // Car0's 4, Car1's 4, Mini0's 2, Van0's 6, the garage car's 4 and its doorstep car's 4; the
    // bus's 10 seats are past the front and the car behind it is blocked.
    EXPECT_EQ(std::vector<std::string>(queue.begin(), queue.begin() + 24),
              Places({{"Yellow", 4}, {"Pink", 4}, {"Orange", 2}, {"Green", 6}, {"Red", 4}, {"Brown", 4}}));

    // Adverts: the panel stays open until the reward, which applies the power-up and closes it.
    ASSERT_EQ(r[21]["ads"].size(), 1u);
    EXPECT_EQ(r[21]["ads"][0]["kind"], "rewarded");
    EXPECT_TRUE(ShowsPanel(r[22]));
    EXPECT_EQ(r[22]["objects"][0]["components"]["PowerUps"]["isPanelClosed"], false);
    EXPECT_EQ(r[23]["showing"], "nothing");
    EXPECT_EQ(r[23]["sounds"], json::parse(R"([{"clip": "button", "volume": 0.5}])"));
    EXPECT_EQ(r[24]["objects"][0]["components"]["PowerUps"]["isPanelClosed"], true);
    const auto reshuffled = Vehicles(r[25]);
    EXPECT_EQ(ColoursPerSeatCount(reshuffled), ColoursPerSeatCount(dealt));
    ASSERT_EQ(Colours(reshuffled),
              (std::vector<std::string>{"Brown", "Pink", "Orange", "Green", "Yellow", "Pink", "Blue", "Red"}));
    ASSERT_EQ(r[30]["ads"].size(), 1u);
    EXPECT_NE(r[30]["ads"][0]["args"], r[21]["ads"][0]["args"]);
    EXPECT_EQ(r[31]["sounds"], json::parse(R"([{"clip": "button", "volume": 0.5}])"));
    const auto resorted = Queue(r[32]);
    // The blocked car's Red is nowhere in the front; Pink fills two vehicles' places.
    EXPECT_EQ(std::vector<std::string>(resorted.begin(), resorted.begin() + 24),
              Places({{"Brown", 4}, {"Pink", 4}, {"Orange", 2}, {"Green", 6}, {"Yellow", 4}, {"Pink", 4}}));

    // The wallet's own advert: 500 coins.
    EXPECT_EQ(r[34]["ads"][0]["kind"], "rewarded");
    EXPECT_EQ(r[36]["prefs"]["TotalCoins"], 500);
    EXPECT_EQ(r[37]["objects"][0]["components"]["Text"]["text"], "500");
}

}  // namespace
