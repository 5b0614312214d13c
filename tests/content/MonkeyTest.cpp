#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudioOutput.h"
#include "engine/driver/SimDriver.h"
#include "engine/log/Log.h"
#include "engine/random/SeedSource.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneList.h"
#include "engine/scene/World.h"
#include "game/flow/UIManager.h"

#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

namespace {

const std::string kAssets = LUMO_TEST_FIXTURES "/../../assets";

#if defined(__SANITIZE_ADDRESS__)
// The sanitizers slow play about threefold; their runs look for memory faults on every level with
// a few seeds and leave the wider search for rule faults to the plain build.
constexpr int kSeeds = 3;
#else
constexpr int kSeeds = 10;
#endif
// Game seconds a run may last; most end with the loss panel long before.
constexpr double kRunSeconds = 150.0;

struct Level {
    std::string name;
    int buildIndex = -1;
};

// Every level the scene list ships: the entries after the loader and the map.
std::vector<Level> ShippedLevels() {
    Engine::SceneList list;
    std::vector<Level> levels;
    if (!list.Load(kAssets + "/scenes/list.json").empty()) return levels;
    for (int i = 2; i < list.Count(); ++i) {
        const std::string& file = list.At(i)->file;
        const std::size_t slash = file.find_last_of('/');
        levels.push_back({file.substr(slash + 1, file.rfind('.') - slash - 1), i});
    }
    return levels;
}

void PrintTo(const Level& level, std::ostream* out) { *out << level.name; }

bool Shown(const Engine::Ref<Engine::GameObject>& o) { return o.Alive() && o->ActiveInHierarchy(); }

class MonkeyGate : public ::testing::TestWithParam<Level> {};

TEST_P(MonkeyGate, RandomTapsNeverBreakALevelsRulesNorGetItStuck) {
    const Level& level = GetParam();
    Engine::Log::SetEcho(false);
    for (int seed = 1; seed <= kSeeds; ++seed) {
        // As `lumopark-sim --seed N` starts, so that the monkey's replay line repeats the run.
        Engine::Log::Clear();
        Engine::SeedSource::SetSeed(static_cast<std::uint64_t>(seed));
        Engine::World world{Engine::WorldOptions{kAssets, ""}};
        world.System<Engine::Audio>().SetOutput(std::make_unique<Engine::RecordingAudioOutput>());
        Engine::SimDriver driver(world);
        ASSERT_TRUE(world.LoadSceneNow(0).empty());
        ASSERT_TRUE(world.LoadSceneNow(level.buildIndex).empty());
        ASSERT_TRUE(driver.Run("bot monkey")["ok"].get<bool>());

        // Until a result panel shows, the monkey leaves the level (the level screen has a skip
        // button) or stops on a broken rule; a restart plays on in the level opened afresh.
        const auto& ui = Lumo::Scripts::UIManager::instance;
        const auto over = [&] {
            return world.ActiveSceneIndex() != level.buildIndex || !ui.Alive() || Shown(ui->winPanel) ||
                   Shown(ui->gameOverPanle) || !driver.Run("bot")["bot"]["enabled"].get<bool>();
        };
        while (world.Time() < kRunSeconds && !over()) driver.Step(0.5);
        const nlohmann::json bot = driver.Run("bot")["bot"];
        EXPECT_TRUE(bot["broken"].is_null()) << bot["broken"].get<std::string>();
        EXPECT_GT(bot["taps"].get<int>(), 0) << level.name << " seed " << seed << ": the monkey never tapped";
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, MonkeyGate, ::testing::ValuesIn(ShippedLevels()),
                         [](const ::testing::TestParamInfo<Level>& info) { return info.param.name; });

}  // namespace
