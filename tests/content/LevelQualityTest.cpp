#include "DifficultyRun.h"
#include "GameRenderer.h"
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
const std::string kAssets = LUMO_TEST_FIXTURES "/../../assets";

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

// The size the game's screenshots are taken at.
constexpr int kWidth = 540;
constexpr int kHeight = 960;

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

std::vector<std::string> LevelFiles() {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(kAssets + "/scenes")) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("Level_", 0) == 0 && entry.path().extension() == ".json") files.push_back(name);
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The colour of the vehicle material of `colour`, read from its material file.
glm::vec3 VehicleRgb(ColorEnum colour) {
    std::ifstream in(kAssets + "/materials/Vehicle_" + ColorName(colour) + ".json");
    const nlohmann::json material = nlohmann::json::parse(in);
    const std::string hex = material.at("color").get<std::string>();
    const unsigned long value = std::stoul(hex.substr(1, 6), nullptr, 16);
    return {static_cast<float>((value >> 16) & 0xFF), static_cast<float>((value >> 8) & 0xFF),
            static_cast<float>(value & 0xFF)};
}

constexpr std::array<ColorEnum, 7> kColours = {ColorEnum::Red,    ColorEnum::Green, ColorEnum::Blue, ColorEnum::Yellow,
                                               ColorEnum::Orange, ColorEnum::Pink,  ColorEnum::Brown};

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
    const std::string binary = GameRenderer::FindBinary("");
    ASSERT_FALSE(binary.empty()) << "the game binary lumopark is not built";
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

    const auto picture = std::filesystem::temp_directory_path() /
                         ("lumo-quality-" + std::to_string(::getpid()) + "-" + GetParam() + ".png");
    const auto prefs = std::filesystem::path(picture).replace_extension(".prefs.json");
    std::string error;
    const int status =
        GameRenderer::Run(binary,
                          {"--offscreen", "--assets", kAssets, "--scene-file", File(), "--screenshot", picture.string(),
                           "--at", "0", "--size", "540x960", "--seed", std::to_string(seed), "--prefs", prefs.string()},
                          error);
    ASSERT_EQ(status, 0) << error;
    int width = 0, height = 0, channels = 0;
    unsigned char* data = stbi_load(picture.string().c_str(), &width, &height, &channels, 3);
    std::filesystem::remove(picture);
    std::filesystem::remove(prefs);
    ASSERT_NE(data, nullptr) << "the game wrote no readable picture";
    const std::vector<unsigned char> pixels(data, data + static_cast<std::size_t>(width) * height * 3);
    stbi_image_free(data);
    ASSERT_EQ(width, kWidth);
    ASSERT_EQ(height, kHeight);

    std::map<ColorEnum, glm::vec3> rgb;
    for (ColorEnum c : kColours) rgb[c] = VehicleRgb(c);
    // A pixel shows a vehicle colour when its hue is nearest to it: light and shade scale a
    // colour's channels together, so colours are compared by direction, and the greys of tarmac,
    // windows and paint carry too little colour to count.
    auto ColourAt = [&](int x, int y, ColorEnum& found) {
        const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3;
        const glm::vec3 p(pixels[at], pixels[at + 1], pixels[at + 2]);
        const float spread = std::max({p.x, p.y, p.z}) - std::min({p.x, p.y, p.z});
        if (spread < 40.0f) return false;
        float best = 1e9f;
        for (const auto& [c, value] : rgb) {
            const float d = glm::length(glm::normalize(p) - glm::normalize(value));
            if (d < best) {
                best = d;
                found = c;
            }
        }
        return best < 0.15f;
    };

    // Each vehicle's body shows around its centre (roof, cabin and windows cover only part of it).
    constexpr int radius = 8;
    constexpr int needed = 12;
    for (const Expected& e : expected) {
        int matching = 0;
        const int cx = static_cast<int>(e.pixel.x), cy = static_cast<int>(e.pixel.y);
        for (int y = std::max(0, cy - radius); y <= std::min(height - 1, cy + radius); ++y)
            for (int x = std::max(0, cx - radius); x <= std::min(width - 1, cx + radius); ++x) {
                ColorEnum found{};
                if (ColourAt(x, y, found) && found == e.colour) ++matching;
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
