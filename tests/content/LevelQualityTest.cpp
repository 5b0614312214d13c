#include "GameRenderer.h"
#include "LevelAssets.h"
#include "LevelValidator.h"
#include "SolveRun.h"
#include "bot/Deal.h"
#include "bot/LevelModel.h"
#include "bot/LevelSession.h"
#include "bot/PlanReplay.h"
#include "engine/camera/Camera.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "game/level/ColorEnum.h"
#include "game/vehicles/Vehicle.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stb/stb_image.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace Lumo::Tools {
namespace {

// The quality every level of the game's own assets must have before it ships: it passes the level
// check, most deals of it can be won, a found win plays to the win panel, and it draws its vehicles.
using LevelAssets::kAssets;
using LevelAssets::kColours;
using LevelAssets::kHeight;
using LevelAssets::kWidth;
using LevelAssets::LevelFiles;

// A level must be winnable by taps alone in at least nine deals of ten.
#if defined(__SANITIZE_ADDRESS__)
// Every deal is a full scene load, which the sanitizers slow about tenfold: their run checks
// memory safety on fewer deals and leaves the full count to the plain build.
constexpr int kDeals = 40;
#else
constexpr int kDeals = 200;
#endif
constexpr double kMinWinnable = 0.9;

// The colour of the vehicle material of `colour`.
glm::vec3 VehicleRgb(ColorEnum colour) { return LevelAssets::MaterialRgb(std::string("Vehicle_") + ColorName(colour)); }

class LevelQualityTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        Engine::Log::SetEcho(false);
        Engine::Log::Clear();
    }

    std::string File() const { return kAssets + "/scenes/" + GetParam(); }
};

TEST_P(LevelQualityTest, PassesTheLevelCheck) {
    const std::vector<std::string> problems = LevelValidator::Check(File(), kAssets);
    EXPECT_TRUE(problems.empty()) << problems.size() << " problems, the first: " << problems.front();
}

TEST_P(LevelQualityTest, IsWinnableInNineDealsOfTenAndAFoundWinPlaysToTheWinPanel) {
    SolveSettings settings;
    settings.file = File();
    settings.assetsDir = kAssets;
    settings.deals = kDeals;
    settings.firstSeed = 1;
    SolveSummary summary;
    std::string error;
    std::ostringstream progress;
    ASSERT_TRUE(SolveRun::Run(settings, progress, summary, error)) << error;
    ASSERT_EQ(summary.deals.size(), static_cast<std::size_t>(kDeals));
    EXPECT_GE(summary.winnable, kMinWinnable) << SolveRun::Report(settings, summary);
    ASSERT_GE(summary.hardest, 0) << "no deal is winnable";

    // The first deal the solver won stands for the found wins.
    const auto found = std::find_if(summary.deals.begin(), summary.deals.end(),
                                    [](const DealOutcome& d) { return d.outcome == Bot::SolveOutcome::Win; });
    ASSERT_NE(found, summary.deals.end());
    const DealOutcome& win = *found;
    Bot::LevelSession session(kAssets, File(), win.seed);
    ASSERT_TRUE(session.LoadErrors().empty()) << session.LoadErrors().front();
    ASSERT_TRUE(session.WaitForQueue());
    std::string failure;
    EXPECT_TRUE(Bot::PlanReplay::Play(session.Driver(), win.plan, failure)) << "seed " << win.seed << ": " << failure;
}

TEST_P(LevelQualityTest, RendersEveryLotVehicleInItsColour) {
    constexpr std::uint64_t seed = 1;

    // Where each vehicle standing in the lot is on the screen, and its colour, in the same deal
    // the game draws with that seed.
    struct Expected {
        std::string path;
        ColorEnum colour;
        glm::vec2 pixel;
    };
    std::vector<Expected> expected;
    {
        Bot::LevelSession session(kAssets, File(), seed);
        ASSERT_TRUE(session.LoadErrors().empty()) << session.LoadErrors().front();
        Bot::LevelModel model;
        std::string error;
        ASSERT_TRUE(Bot::LevelModel::FromWorld(session.World(), model, error)) << error;
        const auto roster = Bot::Deal::StartRoster();
        ASSERT_EQ(roster.size(), model.vehicles.size());
        const Engine::Camera* camera = Engine::Camera::Main(session.World());
        ASSERT_NE(camera, nullptr);
        for (std::size_t i = 0; i < roster.size(); ++i) {
            if (model.vehicles[i].garage >= 0 || !roster[i]->gameObject->ActiveInHierarchy()) continue;
            const glm::vec3 screen = camera->WorldToScreenPoint(roster[i]->transform->Position(), {kWidth, kHeight});
            expected.push_back({model.vehicles[i].path, roster[i]->vehicleColor, {screen.x, kHeight - screen.y}});
        }
    }
    ASSERT_FALSE(expected.empty()) << "no vehicle stands in the lot";

    LevelAssets::Picture picture;
    std::string error;
    ASSERT_TRUE(LevelAssets::Render(File(), 0.0, seed, picture, error)) << error;
    ASSERT_EQ(picture.width, kWidth);
    ASSERT_EQ(picture.height, kHeight);
    std::vector<glm::vec3> palette;
    for (ColorEnum c : kColours) palette.push_back(VehicleRgb(c));

    // Each vehicle's body shows around its centre (roof, cabin and windows cover only part of it).
    constexpr int radius = 8;
    constexpr int needed = 12;
    for (const Expected& e : expected) {
        int matching = 0;
        const int cx = static_cast<int>(e.pixel.x), cy = static_cast<int>(e.pixel.y);
        for (int y = cy - radius; y <= cy + radius; ++y)
            for (int x = cx - radius; x <= cx + radius; ++x) {
                const int found = picture.Inside(x, y) ? LevelAssets::PaletteIndex(picture.At(x, y), palette) : -1;
                if (found >= 0 && kColours[static_cast<std::size_t>(found)] == e.colour) ++matching;
            }
        EXPECT_GE(matching, needed) << e.path << " (" << ColorName(e.colour) << ") at pixel " << cx << "," << cy;
    }
}

std::string FileName(const ::testing::TestParamInfo<std::string>& info) {
    return info.param.substr(0, info.param.find('.'));
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelQualityTest, ::testing::ValuesIn(LevelFiles()), FileName);

}  // namespace
}  // namespace Lumo::Tools
