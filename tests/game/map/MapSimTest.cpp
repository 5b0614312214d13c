/*
 * Plays one whole visit to the map through the simulator program: a player at level 11 takes the
 * gift box for a rewarded advert and starts the next level. RunSim sends the full list of commands
 * at once and returns the replies, which the test checks afterwards by position. The dumps before
 * and after the claim are compared to show that the road survives it.
 */
#include "SimProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

using json = nlohmann::json;

const std::string kAssets = LUMO_TEST_FIXTURES "/game/map";

/// Runs lumopark-sim on the map fixture's assets, from its loader scene, with `commands` on its
/// standard input; one reply per command.
std::vector<json> RunSim(const std::vector<std::string>& commands) {
    std::string input;
    // Commands are read line by line, so each needs its own line end.
    for (const auto& c : commands) input += c + "\n";
    // The fixed seed makes random picks such as the gift's coins repeat from run to run. The
    // quotes keep a path with spaces in one piece.
    return SimProcess::Run("--seed 11 --assets '" + kAssets + "'", input).replies;
}

// Looks for an entry equal to the whole line; a line that merely contains the text does not count.
bool Has(const json& list, const std::string& line) {
    for (const auto& l : list)
        if (l == line) return true;
    return false;
}

TEST(MapSimTest, AVisitAtLevelElevenClaimsTheGiftBoxAndPlaysOn) {
    // The numbers beside the commands are the indices used on the replies below, so a command put
    // in between shifts all later ones.
    const std::vector<std::string> commands = {
        "pref set LVLPRGRS int 11",                     // 0
        "pref set TotalCoins int 40",                   // 1
        "step 0.05",                                    // 2: the loader opens the map; the map's first frames
        "scene",                                        // 3
        "dump Canvas/Road/Content",                     // 4
        "dump Canvas/GiftPanel",                        // 5
        "prefs",                                        // 6
        "click Canvas/GiftPanel/GiftBox/ClaimWithAds",  // 7
        "ad reward",                                    // 8
        "step 0.7",                                     // 9
        "prefs",                                        // 10
        "dump Canvas/Coins/Count",                      // 11
        "dump Canvas/GiftPanel",                        // 12
        "dump Canvas/Road/Content",                     // 13
        "click Canvas/PlayButton",                      // 14
        "step 0.3",                                     // 15
        "scene",                                        // 16
        "quit",
    };
    const auto replies = RunSim(commands);
    // "quit" is answered too, hence one reply for each command.
    ASSERT_EQ(replies.size(), commands.size());
    for (std::size_t i = 0; i < replies.size(); ++i)
        ASSERT_TRUE(replies[i]["ok"].get<bool>()) << i << replies[i].dump();

    EXPECT_TRUE(Has(replies[2]["log"], "11  llGiftPanel")) << replies[2]["log"].dump();
    EXPECT_EQ(replies[3]["name"], "Map");
    EXPECT_EQ(replies[3]["buildIndex"], 1);

    // Rows 1 to 71; gift rows on the multiples of 10 from 20 on.
    auto rowsOf = [](const json& dump) {
        std::vector<std::string> rows;
        for (const auto& o : dump["objects"]) {
            const std::string path = o["path"];
            // The prefix is 20 characters long, so a slash from position 20 on marks an object
            // inside a row. ".../Content/NormalLevel1" is kept, and its children are left out.
            if (path.rfind("Canvas/Road/Content/", 0) == 0 && path.find('/', 20) == std::string::npos)
                rows.push_back(o["name"]);
        }
        return rows;
    };
    std::vector<std::string> expected;
    // The k >= 11 part keeps row 10 normal, so the gift rows are 20, 30 and so on up to 70.
    for (int k = 1; k <= 71; ++k)
        expected.push_back((k % 10 == 0 && k >= 11 ? "GiftLevel" : "NormalLevel") + std::to_string(k));
    EXPECT_EQ(rowsOf(replies[4]), expected);

    // The dump lists the panel first, then the box in it, then the text that shows the coins.
    const json& panel = replies[5]["objects"];
    EXPECT_TRUE(panel[0]["shown"].get<bool>());
    const json& box = panel[1];
    ASSERT_EQ(box["path"], "Canvas/GiftPanel/GiftBox");
    const int coins = box["components"]["GiftBox"]["coins"];
    EXPECT_GE(coins, 25);
    EXPECT_LT(coins, 50);
    EXPECT_EQ(panel[2]["components"]["Text"]["text"], std::to_string(coins));
    // Both values are saved as soon as the map has opened, before anything is claimed.
    EXPECT_EQ(replies[6]["prefs"]["claim"], 1);
    EXPECT_EQ(replies[6]["prefs"]["RoadLevel"], 11);

    ASSERT_EQ(replies[7]["ads"].size(), 1u);
    EXPECT_EQ(replies[7]["ads"][0]["kind"], "rewarded");
    EXPECT_EQ(replies[7]["sounds"], json::array()) << "nothing is claimed before the reward";
    EXPECT_EQ(replies[8]["sounds"][0]["clip"], "buttonClick");

    // The advert triples the gift: with 30 coins in the box the total would be 40 + 90 = 130.
    EXPECT_EQ(replies[10]["prefs"]["TotalCoins"], 40 + 3 * coins);
    EXPECT_EQ(replies[11]["objects"][0]["components"]["Text"]["text"], std::to_string(40 + 3 * coins));
    EXPECT_FALSE(replies[12]["objects"][0]["shown"].get<bool>());
    EXPECT_EQ(rowsOf(replies[13]), expected) << "the claim's layout replaced the rows";

    EXPECT_EQ(replies[14]["ads"][0]["kind"], "baoxiang");
    EXPECT_EQ(replies[14]["sounds"][0]["clip"], "button");
    EXPECT_EQ(replies[16]["path"], "Assets/Lumo/Scenes/Level12");
    // Level 1 has build index 2, so level n has n + 1, and level 12 gets 13.
    EXPECT_EQ(replies[16]["buildIndex"], 13);
}

}  // namespace
