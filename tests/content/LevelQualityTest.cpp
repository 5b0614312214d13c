#include "DifficultyRun.h"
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
#include <cmath>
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
// check, most deals of it can be won, the greedy player wins it about as often as its band in the
// level plan says, a found win plays to the win panel, and it draws its vehicles.
using LevelAssets::kAssets;
using LevelAssets::kColours;
using LevelAssets::kHeight;
using LevelAssets::kWidth;
using LevelAssets::LevelFiles;

// A level must be winnable by taps alone in at least nine deals of ten.
//
// Every deal is a full scene load, the bulk of the content tests' time. The generator lands each
// level on the plan's 200 deals (docs/difficulty.csv holds that measure); the gate replays the
// first 120 of them, which keeps the plain test pass fast, and the band's allowance widens to
// fit. The sanitizers slow a load about tenfold: their run checks memory safety on 40 deals.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kDeals = 40;
#else
constexpr int kDeals = 120;
#endif
constexpr double kMinWinnable = 0.9;

// The greedy player's band of a level scene in assets/levels-plan.json.
struct Band {
    std::string name;
    double greedyMin = 0.0;
    double greedyMax = 1.0;
};

bool PlanBand(const std::string& fileName, Band& band, std::string& error) {
    std::ifstream in(kAssets + "/levels-plan.json");
    const nlohmann::json plan = nlohmann::json::parse(in, nullptr, false);
    const std::size_t number = std::stoul(fileName.substr(std::string("Level_").size(), 2));
    if (plan.is_discarded() || !plan.contains("levels") || number < 1 || number > plan["levels"].size()) {
        error = "the level plan has no entry for " + fileName;
        return false;
    }
    band.name = plan["levels"][number - 1].value("band", "");
    if (!plan["bands"].contains(band.name)) {
        error = fileName + ": the plan names no band \"" + band.name + "\"";
        return false;
    }
    band.greedyMin = plan["bands"][band.name].at("greedyMin").get<double>();
    band.greedyMax = plan["bands"][band.name].at("greedyMax").get<double>();
    return true;
}

// A win rate measured on N deals strays from the level's true rate by about sqrt(p(1 - p) / N):
// the band check allows two and a half of those at the band's edge, so fewer deals than the
// generator's 200 widen the allowance instead of failing a level by chance.
double Tolerance(double edge, int deals) {
    const double p = std::clamp(edge, 0.05, 0.95);
    return 2.5 * std::sqrt(p * (1.0 - p) / deals);
}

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

TEST_P(LevelQualityTest, IsWinnableInNineDealsOfTenPlaysInItsBandAndAFoundWinPlaysToTheWinPanel) {
    Band band;
    std::string error;
    ASSERT_TRUE(PlanBand(GetParam(), band, error)) << error;
    // The greedy player rides on the solver's deals, so the band costs no scene loads of its own.
    DifficultySettings settings;
    settings.solve.file = File();
    settings.solve.assetsDir = kAssets;
    settings.solve.deals = kDeals;
    settings.solve.firstSeed = 1;
    settings.sample = 0;
    settings.traps = false;
    DifficultySummary difficulty;
    std::ostringstream progress;
    ASSERT_TRUE(DifficultyRun::Run(settings, progress, difficulty, error)) << error;
    const SolveSummary& summary = difficulty.solve;
    ASSERT_EQ(summary.deals.size(), static_cast<std::size_t>(kDeals));
    EXPECT_GE(summary.winnable, kMinWinnable) << SolveRun::Report(settings.solve, summary);
    EXPECT_GE(difficulty.greedy, band.greedyMin - Tolerance(band.greedyMin, kDeals))
        << "band " << band.name << ": " << DifficultyRun::Report(settings, difficulty);
    EXPECT_LE(difficulty.greedy, band.greedyMax + Tolerance(band.greedyMax, kDeals))
        << "band " << band.name << ": " << DifficultyRun::Report(settings, difficulty);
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

TEST(TutorialDifficulty, TheModelPlayersFollowTheTutorialsHandAndTheirGamesReplayInTheGame) {
    // The tutorial lets only the vehicle its hand points at be tapped: car, bus, van.
    DifficultySettings settings;
    settings.solve.file = kAssets + "/scenes/Level_01.json";
    settings.solve.assetsDir = kAssets;
    settings.solve.deals = 3;
    settings.sample = 3;
    DifficultySummary summary;
    std::ostringstream progress;
    std::string error;
    ASSERT_TRUE(DifficultyRun::Run(settings, progress, summary, error)) << error;
    EXPECT_TRUE(summary.replayFailures.empty()) << summary.replayFailures.front();
    EXPECT_EQ(summary.replayed, 6);
    EXPECT_DOUBLE_EQ(summary.traps, 0.0);
    for (const auto* games : {&summary.randomGames, &summary.greedyGames})
        for (const ModelGame& game : *games) EXPECT_EQ(game.taps, (std::vector<int>{0, 1, 2}));
}

std::string FileName(const ::testing::TestParamInfo<std::string>& info) {
    return info.param.substr(0, info.param.find('.'));
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelQualityTest, ::testing::ValuesIn(LevelFiles()), FileName);

}  // namespace
}  // namespace Lumo::Tools
