#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudioOutput.h"
#include "engine/driver/SimDriver.h"
#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "services/ServicesSettings.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace {

const std::string kAssets = LUMO_TEST_FIXTURES "/../../assets";

// One interstitial request as the driver's "ads" reply reported it.
struct Request {
    double realTime = 0.0;
    int counter = 0;
    std::string skipped;
};

// From a fresh install the bot wins the tutorial and plays on until the saved counter passes 7;
// every interstitial the game asks for is reported, and the services show only those the cap
// lets through: none below counter 6, then at most one per 90 s of real time.
TEST(InterstitialPacing, AFreshInstallSeesInterstitialsOnlyWhereTheCapAllows) {
    PublicComponentCenter::ServicesSettings::SetPacing(PublicComponentCenter::InterstitialPacing{});
    Engine::Log::SetEcho(false);
    Engine::Log::Clear();
    Engine::World world{Engine::WorldOptions{kAssets, ""}};
    world.System<Engine::Audio>().SetOutput(std::make_unique<Engine::RecordingAudioOutput>());
    Engine::SimDriver driver(world);
    ASSERT_TRUE(world.LoadSceneNow(0).empty());
    ASSERT_TRUE(driver.Run("bot on")["ok"].get<bool>());

    std::vector<Request> requests;
    std::size_t skippedLines = 0;
    // Until a few seconds after the win that leaves counter 8, whose advert comes after its panel.
    int after = 0;
    for (int second = 0; second < 1800 && after < 5; ++second) {
        if (world.Prefs().GetInt("LVLPRGRS", 1) >= 8) ++after;
        const nlohmann::json reply = driver.Run("step 1");
        for (const nlohmann::json& ad : reply["ads"]) {
            if (ad["kind"] != "interstitial") continue;
            // The counter the request was made at: a win raises it before its advert is asked for.
            requests.push_back({world.RealTime(), world.Prefs().GetInt("LVLPRGRS", 1), ad.value("skipped", "")});
        }
        for (const nlohmann::json& line : reply["log"])
            if (line.get<std::string>().rfind("Interstitial advert skipped: ", 0) == 0) ++skippedLines;
    }
    ASSERT_GE(world.Prefs().GetInt("LVLPRGRS", 1), 8) << "the bot did not get past level 7";

    std::optional<double> lastShown;
    int shown = 0, belowSix = 0;
    std::size_t skipped = 0;
    for (const Request& r : requests) {
        if (!r.skipped.empty()) ++skipped;
        if (r.counter < 6) {
            EXPECT_EQ(r.skipped, "the level counter is below 6") << "at counter " << r.counter;
            ++belowSix;
            continue;
        }
        // Step replies come once a second, so times are known to a second.
        const bool tooSoon = lastShown && r.realTime - *lastShown < 90.0 - 1.0;
        const bool longEnough = !lastShown || r.realTime - *lastShown > 90.0 + 1.0;
        if (tooSoon) {
            EXPECT_EQ(r.skipped, "less than 90 s since the last interstitial") << "at " << r.realTime << " s";
        }
        if (longEnough) {
            EXPECT_EQ(r.skipped, "") << "at " << r.realTime << " s";
        }
        if (r.skipped.empty()) {
            ++shown;
            lastShown = r.realTime;
        }
    }
    EXPECT_GE(belowSix, 4) << "the tutorial and the three levels after it each ask at their win";
    EXPECT_GE(shown, 1) << "from counter 6 on an interstitial shows";
    EXPECT_GE(requests.size(), 7u) << "every win asks for one";
    EXPECT_EQ(skippedLines, skipped) << "each skipped request is logged once";
}

}  // namespace
