#include "LevelAssets.h"
#include "bot/Deal.h"
#include "bot/LevelModel.h"
#include "bot/LevelSession.h"
#include "engine/camera/Camera.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectPaths.h"
#include "engine/scene/World.h"
#include "game/passengers/PlayerManager.h"
#include "game/vehicles/ParkingManager.h"
#include "game/vehicles/ParkingSlots.h"
#include "game/vehicles/Vehicle.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace Lumo::Tools {
namespace {

using LevelAssets::kAssets;
using LevelAssets::kColours;
using LevelAssets::kHeight;
using LevelAssets::kWidth;

// A board a player reads at arm's length on a 540 x 960 screen, measured on the level with the
// fewest lot vehicles and the one with the most.
constexpr float kMinShortSide = 32.0f;
constexpr float kMinLargestSpan = 0.75f * kWidth;
constexpr int kMinFigureHeight = 14;
constexpr std::uint64_t kSeed = 1;
// The first passenger reaches the head of the queue after 0.6 s and stands there; the next ones
// are still on their way, and nothing in the lot has moved. (Every frame up to the picture is
// drawn, so later pictures cost more.)
constexpr double kPictureAt = 0.7;

struct LotVehicle {
    std::string path;
    ColorEnum colour{};
    glm::vec2 centre{0.0f};  // screen pixels, y from the top
    glm::vec2 across{0.0f};  // unit screen direction of the box's width
    glm::vec2 ahead{0.0f};   // unit screen direction of its heading
    float width = 0.0f;      // projected short side, pixels
    float length = 0.0f;     // projected long side, pixels
    float left = 0.0f, right = 0.0f;
};

// What the camera makes of the level: its lot vehicles' projected colliders, the route points
// and the head of the queue, all in the deal the game draws with kSeed.
struct Board {
    std::vector<LotVehicle> vehicles;
    std::vector<std::pair<std::string, glm::vec2>> route;
    glm::vec2 queueHead{0.0f};
};

glm::vec2 ToPixels(const Engine::Camera& camera, const glm::vec3& world) {
    const glm::vec3 s = camera.WorldToScreenPoint(world, {kWidth, kHeight});
    return {s.x, kHeight - s.y};
}

Board Measure(const std::string& file, std::string& error) {
    Board board;
    Bot::LevelSession session(kAssets, file, kSeed);
    if (!session.LoadErrors().empty()) {
        error = session.LoadErrors().front();
        return board;
    }
    Bot::LevelModel model;
    if (!Bot::LevelModel::FromWorld(session.World(), model, error)) return board;
    const Engine::Camera* camera = Engine::Camera::Main(session.World());
    if (!camera) {
        error = "no main camera";
        return board;
    }
    const auto roster = Bot::Deal::StartRoster();
    for (std::size_t i = 0; i < roster.size() && i < model.vehicles.size(); ++i) {
        if (model.vehicles[i].garage >= 0 || !roster[i]->gameObject->ActiveInHierarchy()) continue;
        const auto* collider = roster[i]->GetComponent<Engine::BoxCollider>();
        const Engine::OrientedBox box = collider->WorldBox();
        // The box's top face, which the camera looks at.
        const glm::vec3 top = box.center + box.axes[1] * box.halfExtents.y;
        const glm::vec3 dx = box.axes[0] * box.halfExtents.x, dz = box.axes[2] * box.halfExtents.z;
        LotVehicle v;
        v.path = model.vehicles[i].path;
        v.colour = roster[i]->vehicleColor;
        v.centre = ToPixels(*camera, top);
        const glm::vec2 across = ToPixels(*camera, top + dx) - ToPixels(*camera, top - dx);
        const glm::vec2 along = ToPixels(*camera, top + dz) - ToPixels(*camera, top - dz);
        v.width = glm::length(across);
        v.length = glm::length(along);
        v.across = across / v.width;
        v.ahead = along / v.length;
        v.left = 1e9f;
        v.right = -1e9f;
        for (float sx : {-1.0f, 1.0f})
            for (float sz : {-1.0f, 1.0f}) {
                const float x = ToPixels(*camera, top + sx * dx + sz * dz).x;
                v.left = std::min(v.left, x);
                v.right = std::max(v.right, x);
            }
        board.vehicles.push_back(v);
    }
    // The route: where side exits turn at the border faces, the road line, and each slot's bay.
    Engine::World& world = session.World();
    for (const char* path : {"Borders/Left", "Borders/Right", "Borders/Down", "Borders/Up"}) {
        Engine::GameObject* border = Engine::ObjectPaths::Resolve(world.Roots(), path);
        if (!border) continue;
        const Engine::OrientedBox b = border->GetComponent<Engine::BoxCollider>()->WorldBox();
        // The inner face's middle: the face nearest the lot's centre.
        glm::vec3 face = b.center;
        for (int a : {0, 2}) {
            const float toward = glm::dot(glm::vec3(0.0f, 0.0f, -4.0f) - b.center, b.axes[a]);
            if (std::abs(toward) > b.halfExtents[a]) face += b.axes[a] * std::copysign(b.halfExtents[a], toward);
        }
        board.route.emplace_back(path, ToPixels(*camera, face));
    }
    if (Engine::GameObject* road = Engine::ObjectPaths::Resolve(world.Roots(), "Road"))
        board.route.emplace_back("Road", ToPixels(*camera, road->transform.Position()));
    for (const auto& slot : Scripts::ParkingManager::instance->slots) {
        const Engine::OrientedBox b = slot->GetComponent<Engine::BoxCollider>()->WorldBox();
        for (float sz : {-1.0f, 1.0f})
            board.route.emplace_back(slot->gameObject->Path(),
                                     ToPixels(*camera, b.center + b.axes[2] * (sz * b.halfExtents.z)));
    }
    board.queueHead = ToPixels(*camera, Scripts::PlayerManager::instance->allPoints.front());
    return board;
}

// The level with the fewest and the one with the most vehicles standing in the lot, by their
// entries in the files: every test process lists its cases, so this stays a quick read.
const std::vector<std::string>& SmallestAndLargest() {
    static std::vector<std::string> levels;
    if (!levels.empty()) return levels;
    std::map<std::size_t, std::string> bySize;
    for (const std::string& name : LevelAssets::LevelFiles()) {
        std::ifstream in(kAssets + "/scenes/" + name);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::size_t shown = 0;
        for (const char* kind : {"\"template\": \"Car\"", "\"template\": \"Van\"", "\"template\": \"Bus\""})
            for (std::size_t at = text.find(kind); at != std::string::npos; at = text.find(kind, at + 1))
                // Queued garage vehicles are stored hidden, right after their template.
                if (text.substr(at, 60).find("\"active\": false") == std::string::npos) ++shown;
        bySize.emplace(shown, name);  // the first level of each size
    }
    if (!bySize.empty()) levels = {bySize.begin()->second, bySize.rbegin()->second};
    return levels;
}

class BoardReadabilityTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        Engine::Log::SetEcho(false);
        Engine::Log::Clear();
        std::string error;
        board = Measure(kAssets + "/scenes/" + GetParam(), error);
        ASSERT_TRUE(error.empty()) << error;
        ASSERT_FALSE(board.vehicles.empty());
        // One picture per level serves all its tests run in one process.
        static std::map<std::string, LevelAssets::Picture> pictures;
        if (!pictures.count(GetParam())) {
            LevelAssets::Picture taken;
            ASSERT_TRUE(LevelAssets::Render(kAssets + "/scenes/" + GetParam(), kPictureAt, kSeed, taken, error))
                << error;
            pictures.emplace(GetParam(), std::move(taken));
        }
        picture = pictures.at(GetParam());
        ASSERT_EQ(picture.width, kWidth);
        ASSERT_EQ(picture.height, kHeight);
        for (ColorEnum c : kColours)
            vehiclePalette.push_back(LevelAssets::MaterialRgb(std::string("Vehicle_") + ColorName(c)));
        for (ColorEnum c : kColours)
            figurePalette.push_back(LevelAssets::MaterialRgb(std::string("Stickman_") + ColorName(c)));
    }

    bool IsColour(glm::vec2 p, const std::vector<glm::vec3>& palette, int colour) const {
        const int x = static_cast<int>(std::lround(p.x)), y = static_cast<int>(std::lround(p.y));
        return picture.Inside(x, y) && LevelAssets::PaletteIndex(picture.At(x, y), palette) == colour;
    }

    static int ColourIndex(ColorEnum c) {
        return static_cast<int>(std::find(kColours.begin(), kColours.end(), c) - kColours.begin());
    }

    // The outermost pixels of the vehicle's colour along `direction` through its centre, up to
    // a little past its projected box: how wide it shows in the picture.
    float PaintedSpan(const LotVehicle& v, glm::vec2 direction, float half) const {
        const int colour = ColourIndex(v.colour);
        float lo = 0.0f, hi = 0.0f;
        for (float t = -half - 3.0f; t <= half + 3.0f; t += 0.5f)
            if (IsColour(v.centre + direction * t, vehiclePalette, colour)) {
                lo = std::min(lo, t);
                hi = std::max(hi, t);
            }
        return hi - lo;
    }

    Board board;
    LevelAssets::Picture picture;
    std::vector<glm::vec3> vehiclePalette;
    std::vector<glm::vec3> figurePalette;
};

TEST_P(BoardReadabilityTest, VehiclesAreAtLeastThirtyTwoPixelsAcrossAndTheRouteStaysOnScreen) {
    for (const LotVehicle& v : board.vehicles) {
        EXPECT_GE(v.width, kMinShortSide) << v.path << " projects " << v.width << " px across";
        // In the picture its paint spans its box, not just the middle of it.
        EXPECT_GE(PaintedSpan(v, v.across, v.width / 2), kMinShortSide - 3.0f) << v.path << " shows narrower";
    }
    for (const auto& [name, p] : board.route)
        EXPECT_TRUE(p.x >= 0.0f && p.x <= kWidth && p.y >= 0.0f && p.y <= kHeight)
            << name << " is off screen at " << p.x << "," << p.y;
    EXPECT_TRUE(board.queueHead.x >= 0.0f && board.queueHead.x <= kWidth && board.queueHead.y >= 0.0f &&
                board.queueHead.y <= kHeight);
}

// The level with the most lot vehicles has to fill the screen's width.
class LargestLevelTest : public BoardReadabilityTest {};

TEST_P(LargestLevelTest, ItsVehiclesSpanThreeQuartersOfTheWidth) {
    float left = 1e9f, right = -1e9f;
    for (const LotVehicle& v : board.vehicles) {
        left = std::min(left, v.left);
        right = std::max(right, v.right);
    }
    EXPECT_GE(right - left, kMinLargestSpan) << "colliders from " << left << " to " << right;
    // The picture agrees: the outermost vehicles show their colour out to near those edges.
    const LotVehicle& leftmost =
        *std::min_element(board.vehicles.begin(), board.vehicles.end(),
                          [](const LotVehicle& a, const LotVehicle& b) { return a.left < b.left; });
    const LotVehicle& rightmost =
        *std::max_element(board.vehicles.begin(), board.vehicles.end(),
                          [](const LotVehicle& a, const LotVehicle& b) { return a.right < b.right; });
    float paintLeft = 1e9f, paintRight = -1e9f;
    for (const LotVehicle* v : {&leftmost, &rightmost}) {
        const int colour = ColourIndex(v->colour);
        for (float x = v->left - 2.0f; x <= v->right + 2.0f; x += 0.5f)
            if (IsColour({x, v->centre.y}, vehiclePalette, colour)) {
                paintLeft = std::min(paintLeft, x);
                paintRight = std::max(paintRight, x);
            }
    }
    EXPECT_GE(paintRight - paintLeft, kMinLargestSpan - 8.0f) << "paint from " << paintLeft << " to " << paintRight;
}

TEST_P(BoardReadabilityTest, EachVehicleShowsItsFrontWithLightsAndARoofArrow) {
    // Pale marks (the roof arrow and the headlights) crowd the front of every vehicle; its back
    // shows the plain roof and the red tail lights. The middle fifth counts for neither end.
    for (const LotVehicle& v : board.vehicles) {
        int front = 0, back = 0, tail = 0;
        for (float t = -v.length / 2; t <= v.length / 2; t += 0.5f) {
            if (std::abs(t) < v.length * 0.1f) continue;
            for (float s = -v.width / 2 + 2.0f; s <= v.width / 2 - 2.0f; s += 1.0f) {
                const glm::vec2 p = v.centre + v.ahead * t + v.across * s;
                const int x = static_cast<int>(std::lround(p.x)), y = static_cast<int>(std::lround(p.y));
                if (!picture.Inside(x, y)) continue;
                const glm::vec3 c = picture.At(x, y);
                if (std::min({c.x, c.y, c.z}) > 205.0f) (t > 0 ? front : back) += 1;
                if (t < -v.length * 0.35f && c.x > 150.0f && c.y < 90.0f && c.z < 90.0f) ++tail;
            }
        }
        EXPECT_GE(front, 3 * std::max(back, 4))
            << v.path << ": pale marks " << front << " ahead, " << back << " behind";
        EXPECT_GT(tail, 0) << v.path << " shows no tail light";
    }
}

TEST_P(BoardReadabilityTest, TheQueuedFiguresStandAtLeastFourteenPixelsTall) {
    // The front leg of the queue runs across the screen, so the figure at its head has no
    // neighbour above or below: its colour's run up and down through the head is its height.
    const glm::vec2 head = board.queueHead;
    int colour = -1;
    for (int dy = -3; dy <= 3 && colour < 0; ++dy) {
        const int x = static_cast<int>(head.x), y = static_cast<int>(head.y) + dy;
        if (picture.Inside(x, y)) colour = LevelAssets::PaletteIndex(picture.At(x, y), figurePalette);
    }
    ASSERT_GE(colour, 0) << "no figure stands at the head of the queue (" << head.x << "," << head.y << ")";
    int top = static_cast<int>(head.y), bottom = top;
    while (IsColour({head.x, static_cast<float>(top - 1)}, figurePalette, colour)) --top;
    while (IsColour({head.x, static_cast<float>(bottom + 1)}, figurePalette, colour)) ++bottom;
    const int height = bottom - top + 1;
    EXPECT_GE(height, kMinFigureHeight) << "the figure is " << height << " px tall";
    // Its colour fills most of its box (arms and eyes are the rest).
    int filled = 0, all = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = static_cast<int>(head.x) - height / 2; x <= static_cast<int>(head.x) + height / 2; ++x) {
            ++all;
            filled += IsColour({static_cast<float>(x), static_cast<float>(y)}, figurePalette, colour) ? 1 : 0;
        }
    EXPECT_GE(filled * 2, all) << filled << " of " << all << " pixels show the figure's colour";
}

std::string FileName(const ::testing::TestParamInfo<std::string>& info) {
    return info.param.substr(0, info.param.find('.'));
}

INSTANTIATE_TEST_SUITE_P(Levels, BoardReadabilityTest, ::testing::ValuesIn(SmallestAndLargest()), FileName);
INSTANTIATE_TEST_SUITE_P(Levels, LargestLevelTest, ::testing::Values(SmallestAndLargest().back()), FileName);

}  // namespace
}  // namespace Lumo::Tools
