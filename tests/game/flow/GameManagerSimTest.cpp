// A level won and the next one lost in lumopark-sim, by a scripted sequence of taps and clicks,
// from a fresh install: the panels, sounds, log lines, advert requests and saved counter as the
// driver reports them.

#include "SimProcess.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

using json = nlohmann::json;

const std::string kAssets = LUMO_TEST_FIXTURES "/game/play";

// One command of the script and what its reply must show.
struct Line {
    std::string command;
    std::function<void(const json& reply)> check;
};

// Runs lumopark-sim from the loader scene with a fresh settings file on `script`'s commands.
SimProcess::Result RunSim(const std::vector<Line>& script) {
    std::string commands;
    for (const Line& line : script) commands += line.command + "\n";
    // The end-of-level interstitials are part of the scenario, so the frequency cap is lifted.
    return SimProcess::Run("--seed 7 --interstitial-pacing 0,0,0 --assets '" + kAssets + "'", commands);
}

std::vector<std::string> Clips(const json& reply) {
    std::vector<std::string> clips;
    for (const json& s : reply["sounds"]) clips.push_back(s["clip"]);
    return clips;
}
long Count(const std::vector<std::string>& items, const std::string& item) {
    return std::count(items.begin(), items.end(), item);
}
std::vector<std::string> Log(const json& reply) { return reply["log"].get<std::vector<std::string>>(); }
const json& Only(const json& reply) { return reply["objects"][0]; }
const json kBothAds = json::parse(R"([{"kind": "interstitial", "args": []}, {"kind": "baoxiang", "args": []}])");

TEST(GameManagerSimTest, AFreshInstallWinsLevelOneGoesOnAndLosesLevelThreeByTaps) {
    // Sounds and log lines of the win, gathered over the replies that carry them.
    std::vector<std::string> winSounds;
    std::vector<std::string> winLog;
    auto gather = [&](const json& r) {
        for (const auto& c : Clips(r)) winSounds.push_back(c);
        for (const auto& l : Log(r)) winLog.push_back(l);
    };
    const std::vector<Line> script = {
        // The loader opens level 1 on its first frame.
        {"step 0.05", [](const json& r) { EXPECT_EQ(r["ok"], true); }},
        {"scene", [](const json& r) { EXPECT_EQ(r["buildIndex"], 2); }},
        {"step 4", [](const json&) {}},
        {"dump LevelScreen/Caption", [](const json& r) { EXPECT_EQ(Only(r)["components"]["Text"]["text"], "关卡 1"); }},
        {"tap Vehicles/Car0",
         [&](const json& r) {
             EXPECT_EQ(r["hit"], "Vehicles/Car0");
             gather(r);
         }},
        {"step 0.6", gather},
        {"tap Vehicles/Car1",
         [&](const json& r) {
             EXPECT_EQ(r["hit"], "Vehicles/Car1");
             gather(r);
         }},
        // Car1 parks a second after its tap; the last of its seats is claimed 0.7 s later at most.
        {"step 1.9",
         [&](const json& r) {
             gather(r);
             EXPECT_EQ(Count(Log(r), "Activating win panel"), 0);
         }},
        {"step 1.0", gather},
        {"prefs", [](const json& r) { EXPECT_EQ(r["prefs"]["LVLPRGRS"], 2) << "saved before the panel"; }},
        {"dump LevelScreen/WinPanel", [](const json& r) { EXPECT_EQ(Only(r)["shown"], false); }},
        {"step 2.0",
         [&](const json& r) {
             gather(r);
             EXPECT_EQ(r["ads"], kBothAds);
         }},
        {"dump LevelScreen/WinPanel", [](const json& r) { EXPECT_EQ(Only(r)["shown"], true); }},
        {"dump GameManager",
         [](const json& r) {
             const json& rules = Only(r)["components"]["GameManager"];
             EXPECT_EQ(rules["winCount"], 2);
             EXPECT_EQ(rules["alreaduCalled"], true);
             EXPECT_EQ(rules["gameOver"], false);
         }},
        {"dump PassengerLabel", [](const json& r) { EXPECT_EQ(Only(r)["components"]["Text"]["text"], "0"); }},
        // The interstitial stands over the panel until it is closed.
        {"ad close", [](const json& r) { EXPECT_EQ(r["showing"], "nothing"); }},
        {"click LevelScreen/WinPanel/Next",
         [](const json& r) {
             EXPECT_EQ(r["ok"], true) << r.dump();
             EXPECT_EQ(Clips(r), std::vector<std::string>{"button"});
         }},
        {"step 0.35", [](const json&) {}},
        // After the first win the next button opens level 3.
        {"scene",
         [](const json& r) {
             EXPECT_EQ(r["buildIndex"], 4);
             EXPECT_EQ(r["name"], "Lose");
         }},
        {"step 4", [](const json&) {}},
        {"dump LevelScreen/Caption", [](const json& r) { EXPECT_EQ(Only(r)["components"]["Text"]["text"], "关卡 2"); }},
        // Car1 takes the only slot; the head passenger has Car0's colour.
        {"tap Vehicles/Car1",
         [](const json& r) {
             EXPECT_EQ(Log(r), std::vector<std::string>{"Mousemoving:False"});
             EXPECT_EQ(Clips(r), std::vector<std::string>{"tap"});
         }},
        {"step 1.5", [](const json& r) { EXPECT_EQ(Log(r), std::vector<std::string>{"Moved to slot"}); }},
        {"dump GameManager", [](const json& r) { EXPECT_EQ(Only(r)["components"]["GameManager"]["gameOver"], false); }},
        {"step 3",
         [](const json& r) {
             EXPECT_EQ(Clips(r), std::vector<std::string>{"fail"});
             EXPECT_EQ(r["ads"], kBothAds);
             EXPECT_EQ(Log(r), std::vector<std::string>{});
         }},
        {"dump LevelScreen/GameOverPanel", [](const json& r) { EXPECT_EQ(Only(r)["shown"], true); }},
        {"dump GameManager", [](const json& r) { EXPECT_EQ(Only(r)["components"]["GameManager"]["gameOver"], true); }},
        {"ad close", [](const json& r) { EXPECT_EQ(r["showing"], "nothing"); }},
        // A lost level ignores vehicle taps.
        {"tap Vehicles/Car0",
         [](const json& r) {
             EXPECT_EQ(r["hit"], "Vehicles/Car0");
             EXPECT_EQ(Log(r), std::vector<std::string>{"Mousemoving:False"});
             EXPECT_EQ(Clips(r), std::vector<std::string>{});
         }},
        {"step 1", [](const json&) {}},
        {"dump Vehicles/Car0", [](const json& r) { EXPECT_EQ(Only(r)["position"], json::parse("[-2.0, 0.5, 0.0]")); }},
        {"click LevelScreen/GameOverPanel/Restart",
         [](const json& r) {
             EXPECT_EQ(r["ok"], true) << r.dump();
             EXPECT_EQ(Clips(r), std::vector<std::string>{"button"});
         }},
        {"step 0.35", [](const json& r) { EXPECT_EQ(Log(r), std::vector<std::string>{"Reloading Level"}); }},
        {"scene", [](const json& r) { EXPECT_EQ(r["buildIndex"], 4); }},
        {"prefs", [](const json& r) { EXPECT_EQ(r["prefs"]["LVLPRGRS"], 2) << "a restart leaves the counter"; }},
        {"dump LevelScreen/GameOverPanel", [](const json& r) { EXPECT_EQ(Only(r)["shown"], false); }},
    };

    const SimProcess::Result run = RunSim(script);
    EXPECT_EQ(run.status, 0);
    const std::vector<json>& replies = run.replies;
    ASSERT_EQ(replies.size(), script.size());
    for (std::size_t i = 0; i < script.size(); ++i) {
        SCOPED_TRACE(script[i].command + " (line " + std::to_string(i + 1) + ")");
        EXPECT_EQ(replies[i]["ok"], true) << replies[i].dump();
        script[i].check(replies[i]);
    }

    EXPECT_EQ(Count(winLog, "Moved to slot"), 2);
    EXPECT_EQ(Count(winLog, "Activating win panel"), 1);
    EXPECT_EQ(Count(winSounds, "tap"), 2);
    EXPECT_EQ(Count(winSounds, "sort"), 8);
    EXPECT_EQ(Count(winSounds, "moving"), 2);
    EXPECT_EQ(Count(winSounds, "win"), 1);
    EXPECT_EQ(Count(winSounds, "fail"), 0);
}

}  // namespace
