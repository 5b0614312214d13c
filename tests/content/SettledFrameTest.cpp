// A settled screen of the game's own content runs its world frames without a heap allocation,
// with the colour-blind aid off and on: an idle level or map must not churn memory every frame.

#include "AllocationCounter.h"
#include "engine/driver/SimDriver.h"
#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "game/flow/ColorSymbols.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Lumo::Scripts::ColorSymbols;
using Lumo::Tests::AllocationCounter;

const std::string kAssets = LUMO_TEST_FIXTURES "/../../assets";

struct Case {
    const char* name;
    // A scene file under the assets' scenes, or empty for the map.
    const char* sceneFile;
    bool aid;
};

TEST(SettledFrame, AllocatesNothing) {
    Engine::Log::SetEcho(false);
    // Level_59 has the most vehicles and passengers of any level; the map is the other screen a
    // player idles on.
    const Case cases[] = {
        {"largest level, aid off", "Level_59.json", false},
        {"largest level, aid on", "Level_59.json", true},
        {"map, aid off", "", false},
        {"map, aid on", "", true},
    };
    constexpr int kMapIndex = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::World world(Engine::WorldOptions{kAssets, ""});
        const std::vector<std::string> errors =
            *c.sceneFile ? world.LoadSceneFileNow(kAssets + "/scenes/" + c.sceneFile) : world.LoadSceneNow(kMapIndex);
        ASSERT_TRUE(errors.empty()) << errors.front();
        Engine::GameObject* settings = world.Find("Settings");
        ASSERT_TRUE(settings);
        settings->GetComponent<ColorSymbols>()->SetShown(c.aid);
        for (double t = 0.0; t < 4.0; t += Engine::SimDriver::kFrame) world.Process(Engine::SimDriver::kFrame);
        const long long before = AllocationCounter::Count();
        for (int frame = 0; frame < 120; ++frame) world.Process(Engine::SimDriver::kFrame);
        EXPECT_EQ(AllocationCounter::Count() - before, 0) << "allocations over a second of settled frames";
    }
}

}  // namespace
