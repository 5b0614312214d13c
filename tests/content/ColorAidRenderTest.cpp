// The colour-blind aid as the player sees it: the game draws a level with the aid on, re-dealt
// once with the power-up, and every colour's symbol is found in the picture on a vehicle and on a
// queued passenger of that colour.

#include "GameRenderer.h"
#include "engine/camera/Camera.h"
#include "engine/driver/SimDriver.h"
#include "engine/log/Log.h"
#include "engine/random/SeedSource.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/flow/ColorSymbols.h"
#include "game/level/ColorEnum.h"
#include "game/level/VehicleController.h"
#include "game/passengers/Player.h"
#include "game/passengers/PlayerManager.h"
#include "game/vehicles/Vehicle.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <stb/stb_image.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Lumo::Scripts::ColorSymbols;
namespace fs = std::filesystem;

const std::string kAssets = LUMO_TEST_FIXTURES "/../../assets";
const std::string kLevel = kAssets + "/scenes/Level_05.json";
constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
constexpr double kAt = 5.05;
// The walk-in groups the queue by colour, so a queue shows about six of the seven: these two
// deals of the level show every colour in the lot and, between them, every colour in the queue.
constexpr std::uint64_t kSeeds[] = {1, 2};
// The settings a player with the aid on and coins for the re-deal would have; the counter keeps
// the panel's interstitial from covering the screen.
const char* const kPrefs =
    R"({"format": "lumopark-prefs", "version": 1, "ints": {"ColorAid": 1, "TotalCoins": 5000, "LVLPRGRS": 5}, "strings": {}})";
// Settle the walk-in, open the re-deal offer, buy it with coins, let the panel shrink.
const std::vector<std::string> kScript = {"step 4", "click PowerUps/Buttons/ShuffleVehicles", "step 0.5",
                                          "click PowerUps/Panel/UseWithCoins", "step 0.5"};

struct Mask {
    int width = 0, height = 0;
    std::vector<bool> on;
    bool At(float u, float v) const {  // u, v in [0, 1), v from the top
        const int x = std::clamp(static_cast<int>(u * width), 0, width - 1);
        const int y = std::clamp(static_cast<int>(v * height), 0, height - 1);
        return on[static_cast<std::size_t>(y) * width + x];
    }
};

// The white inside of a symbol sprite.
Mask SymbolMask(const std::string& file) {
    Mask m;
    int channels = 0;
    unsigned char* data = stbi_load(file.c_str(), &m.width, &m.height, &channels, 4);
    if (!data) return m;
    for (int i = 0; i < m.width * m.height; ++i) m.on.push_back(data[i * 4 + 3] > 128 && data[i * 4] > 200);
    stbi_image_free(data);
    return m;
}

// One symbol the game should show: its colour and the square it covers on the screen (pixels from
// the top-left).
struct Shown {
    ColorEnum colour;
    bool onVehicle;
    glm::vec2 centre;
    float size;
};

// Draws the level dealt with `kSeed` and adds to `found` every (colour, on a vehicle) whose symbol
// reads as that colour's; counts the symbols read as another in `misread` out of `total`.
void DrawAndRead(std::uint64_t kSeed, std::set<std::pair<ColorEnum, bool>>& found, int& misread, int& total) {
    const std::string binary = Lumo::Tools::GameRenderer::FindBinary("");
    ASSERT_FALSE(binary.empty()) << "the game binary lumopark is not built";
    Engine::Log::SetEcho(false);
    const fs::path dir =
        fs::temp_directory_path() / ("lumo-aid-" + std::to_string(::getpid()) + "-" + std::to_string(kSeed));
    fs::create_directories(dir);
    std::ofstream(dir / "game.json") << kPrefs;
    std::ofstream(dir / "here.json") << kPrefs;
    {
        std::ofstream script(dir / "script.txt");
        for (const std::string& line : kScript) script << line << "\n";
    }

    // The same run in process tells which symbol stands where.
    std::vector<Shown> expected;
    std::array<Mask, 7> masks;
    {
        Engine::SeedSource::SetSeed(kSeed);
        Engine::World world{Engine::WorldOptions{kAssets, (dir / "here.json").string()}};
        Engine::SimDriver driver(world);
        ASSERT_TRUE(world.LoadSceneFileNow(kLevel).empty());
        std::map<const Lumo::Scripts::Vehicle*, ColorEnum> dealt;
        driver.Run("step 0");
        for (const auto& v : Lumo::Scripts::VehicleController::instance->vehicles) dealt[v.Raw()] = v->vehicleColor;
        for (const std::string& line : kScript) ASSERT_TRUE(driver.Run(line)["ok"].get<bool>()) << line;
        int changed = 0;
        for (const auto& v : Lumo::Scripts::VehicleController::instance->vehicles)
            if (dealt.count(v.Raw()) && dealt[v.Raw()] != v->vehicleColor) ++changed;
        ASSERT_GT(changed, 0) << "the re-deal changed no colour";
        driver.Run("step " + std::to_string(kAt - 5.0));

        const ColorSymbols* aid = world.Find("Settings")->GetComponent<ColorSymbols>();
        for (std::size_t c = 0; c < masks.size(); ++c) masks[c] = SymbolMask(aid->symbols.at(c)->file);
        const Engine::Camera* camera = Engine::Camera::Main(world);
        const glm::vec2 screen(kWidth, kHeight);
        const auto project = [&](const Engine::SpriteRenderer& s, glm::vec2& centre, float& size) {
            const glm::vec3 p = s.transform->Position();
            const float half = 0.5f * std::abs(glm::length(glm::vec3(s.transform->LocalToWorldMatrix()[0])));
            const glm::vec3 a = camera->WorldToScreenPoint(p - glm::vec3(half, 0, 0), screen);
            const glm::vec3 b = camera->WorldToScreenPoint(p + glm::vec3(half, 0, 0), screen);
            const glm::vec3 m = camera->WorldToScreenPoint(p, screen);
            centre = {m.x, kHeight - m.y};
            size = std::abs(b.x - a.x);
        };
        const auto add = [&](Engine::Component& owner, ColorEnum colour, bool onVehicle) {
            const Engine::Transform* symbol = owner.transform->Find(ColorSymbols::SymbolName);
            ASSERT_NE(symbol, nullptr) << owner.gameObject->name << " has no symbol";
            const auto* s = symbol->gameObject->GetComponent<Engine::SpriteRenderer>();
            ASSERT_TRUE(s && s->enabled);
            ASSERT_EQ(s->sprite, aid->SymbolOf(colour)) << owner.gameObject->name << " shows another colour's symbol";
            Shown shown{colour, onVehicle, {}, 0.0f};
            project(*s, shown.centre, shown.size);
            expected.push_back(shown);
        };
        for (const auto& v : Lumo::Scripts::VehicleController::instance->vehicles)
            if (v->gameObject->ActiveInHierarchy()) add(*v.Raw(), v->vehicleColor, true);
        for (const auto& p : Lumo::Scripts::PlayerManager::instance->activePlayerList)
            if (p->gameObject->ActiveInHierarchy()) add(*p.Raw(), p->color, false);
    }

    const fs::path picture = dir / "aid.png";
    std::string error;
    const int status = Lumo::Tools::GameRenderer::Run(
        binary,
        {"--offscreen", "--assets", kAssets, "--scene-file", kLevel, "--prefs", (dir / "game.json").string(), "--seed",
         std::to_string(kSeed), "--script", (dir / "script.txt").string(), "--size",
         std::to_string(kWidth) + "x" + std::to_string(kHeight), "--at", std::to_string(kAt), "--screenshot",
         picture.string()},
        error);
    ASSERT_EQ(status, 0) << error;
    int width = 0, height = 0, channels = 0;
    unsigned char* data = stbi_load(picture.string().c_str(), &width, &height, &channels, 3);
    fs::remove_all(dir);
    ASSERT_NE(data, nullptr) << "the game wrote no readable picture";
    ASSERT_EQ(width, kWidth);
    ASSERT_EQ(height, kHeight);
    const auto white = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= width || y >= height) return false;
        const unsigned char* p = data + (static_cast<std::size_t>(y) * width + x) * 3;
        return p[0] > 215 && p[1] > 215 && p[2] > 215;
    };

    // The symbol whose white inside best overlaps the white pixels of the square.
    const auto Read = [&](const Shown& s) {
        int best = -1;
        double bestScore = 0.0;
        const int lo = static_cast<int>(std::floor(-s.size / 2)), hi = static_cast<int>(std::ceil(s.size / 2));
        for (int c = 0; c < 7; ++c) {
            int both = 0, either = 0;
            for (int dy = lo; dy < hi; ++dy)
                for (int dx = lo; dx < hi; ++dx) {
                    const float u = (dx + 0.5f) / s.size + 0.5f, v = (dy + 0.5f) / s.size + 0.5f;
                    if (u < 0 || u >= 1 || v < 0 || v >= 1) continue;
                    const bool in = masks[static_cast<std::size_t>(c)].At(u, v);
                    const bool seen = white(static_cast<int>(s.centre.x) + dx, static_cast<int>(s.centre.y) + dy);
                    both += in && seen;
                    either += in || seen;
                }
            const double score = either ? static_cast<double>(both) / either : 0.0;
            if (score > bestScore) {
                bestScore = score;
                best = c;
            }
        }
        return best;
    };
    total += static_cast<int>(expected.size());
    for (const Shown& s : expected) {
        const int read = Read(s);
        if (read == static_cast<int>(s.colour))
            found.insert({s.colour, s.onVehicle});
        else
            ++misread;
    }
    stbi_image_free(data);
}

TEST(ColorAidRender, EverySymbolIsFoundOnAVehicleAndAPassengerOfItsColourAfterARedeal) {
    std::set<std::pair<ColorEnum, bool>> found;
    int misread = 0, total = 0;
    for (std::uint64_t seed : kSeeds) {
        DrawAndRead(seed, found, misread, total);
        if (HasFatalFailure()) return;
    }
    for (int c = 0; c < 7; ++c) {
        const auto colour = static_cast<ColorEnum>(c);
        EXPECT_TRUE(found.count({colour, true})) << ColorName(colour) << " on a vehicle";
        EXPECT_TRUE(found.count({colour, false})) << ColorName(colour) << " on a passenger";
    }
    // Half covered by a neighbour or a parked vehicle's edge, a few may read as another shape.
    EXPECT_LE(misread * 5, total) << misread << " of " << total << " misread";
}

}  // namespace
