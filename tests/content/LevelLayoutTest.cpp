/*
 * Loads level scenes from the game's own assets into a simulated world and checks what the player
 * gets to see: the level caption, the compliance panel against the board, and the tutorial's hand
 * against the vehicles. The fixture opens the scene named by the test parameter, the driver then
 * advances the frames, and the tests read the objects straight from the world. Collider boxes and
 * canvas rectangles are both turned into screen pixels, so that they can be compared in one space.
 * The lists of level files are read from the assets folder when the tests are registered.
 */
#include "LevelAssets.h"
#include "engine/camera/Camera.h"
#include "engine/driver/SimDriver.h"
#include "engine/input/PointerInput.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectPaths.h"
#include "engine/scene/SceneList.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/flow/UIManager.h"
#include "game/presentation/Helper.h"
#include "game/vehicles/ParkingManager.h"
#include "game/vehicles/ParkingSlots.h"
#include "game/vehicles/Vehicle.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace Lumo::Scripts {
namespace {

using Tools::LevelAssets::kAssets;

// Screen rectangles in pixels, y up from the bottom edge as the camera and the canvas give them.
struct ScreenBox {
    // The box starts inside out, so the first Add sets both corners to its point: Add((3, 4))
    // gives min = max = (3, 4). Until then it overlaps nothing.
    glm::vec2 min{1e9f};
    glm::vec2 max{-1e9f};
    void Add(glm::vec2 p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    bool Overlaps(const ScreenBox& o) const {
        // The comparisons are strict, so boxes that merely share an edge do not overlap: the x
        // ranges 0 to 10 and 10 to 20 fail at 10 < 10.
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
};

class LevelLayoutTest : public ::testing::TestWithParam<std::string> {
protected:
    // A failed ASSERT here keeps the test body from running, so the tests can rely on a loaded
    // scene.
    void SetUp() override {
        Engine::Log::SetEcho(false);
        Engine::Log::Clear();
        const int index = world.Scenes().IndexOfFile(kAssets + "/scenes/" + GetParam(), kAssets);
        ASSERT_GE(index, 0);
        const auto errors = world.LoadSceneNow(index);
        ASSERT_TRUE(errors.empty()) << errors.front();
    }

    glm::vec2 ScreenSize() { return world.System<Engine::PointerInput>().ScreenSize(); }

    // The screen box of a collider's world box, seen through the main camera.
    ScreenBox Projected(const Engine::BoxCollider& collider) {
        const Engine::Camera* camera = Engine::Camera::Main(world);
        const Engine::OrientedBox b = collider.WorldBox();
        ScreenBox box;
        // The signs pick the eight corners along the box's own axes, so a turned box works too.
        // The result is the upright rectangle round the projected corners, which can be larger
        // than the outline on the screen.
        for (float x : {-1.0f, 1.0f})
            for (float y : {-1.0f, 1.0f})
                for (float z : {-1.0f, 1.0f}) {
                    const glm::vec3 corner = b.center + b.axes[0] * (x * b.halfExtents.x) +
                                             b.axes[1] * (y * b.halfExtents.y) + b.axes[2] * (z * b.halfExtents.z);
                    box.Add(glm::vec2(camera->WorldToScreenPoint(corner, ScreenSize())));
                }
        return box;
    }

    // The driver is built from the world, so the world must stay declared first: members are built
    // in this order and destroyed in reverse.
    Engine::World world{Engine::WorldOptions{kAssets, ""}};
    Engine::SimDriver driver{world};
};

TEST_P(LevelLayoutTest, TheCaptionShowsTheLevelNumberFromTheFirstFrame) {
    // The counter is 7 whichever level file is loaded, so the caption has to follow the saved
    // counter and not the number of the scene.
    world.Prefs().SetInt("LVLPRGRS", 7);
    driver.StepFrame();
    ASSERT_TRUE(UIManager::instance.Alive());
    const auto* caption = Engine::ObjectPaths::Resolve(world.Roots(), "LevelHud/CaptionPanel/Caption");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->GetComponent<Engine::Text>()->GetText(), UIManager::CaptionPrefix + "7");
}

// The levels that show the store's compliance panel.
class CompliancePanelTest : public LevelLayoutTest {};

TEST_P(CompliancePanelTest, TheStoresCompliancePanelCoversNoLotRoadOrSlot) {
    driver.StepFrame();
    Engine::GameObject* panel = Engine::ObjectPaths::Resolve(world.Roots(), "ComplianceScreen/Compliance");
    ASSERT_NE(panel, nullptr);
    // The ring of borders covers the lot and the road round it; the slots stand above it.
    std::vector<std::pair<std::string, ScreenBox>> board;
    // One box round the four borders also spans the space between them, so the lot inside needs no
    // box of its own.
    ScreenBox ring;
    for (const char* path : {"Borders/Left", "Borders/Right", "Borders/Down", "Borders/Up"}) {
        const auto* border = Engine::ObjectPaths::Resolve(world.Roots(), path);
        ASSERT_NE(border, nullptr) << path;
        const ScreenBox b = Projected(*border->GetComponent<Engine::BoxCollider>());
        ring.Add(b.min);
        ring.Add(b.max);
    }
    // The road line above the upper border belongs to the ring too.
    const Engine::Camera* camera = Engine::Camera::Main(world);
    const auto* road = Engine::ObjectPaths::Resolve(world.Roots(), "Road");
    ASSERT_NE(road, nullptr);
    ring.Add(glm::vec2(camera->WorldToScreenPoint(road->transform.Position() + glm::vec3(0, 0, 2.5f), ScreenSize())));
    board.emplace_back("the lot and its road", ring);
    // The slots get boxes of their own instead of widening the ring, so a failure names the slot
    // that is covered.
    for (const auto& slot : ParkingManager::instance->slots)
        board.emplace_back(slot->gameObject->Path(), Projected(*slot->GetComponent<Engine::BoxCollider>()));
    for (std::size_t i = 0; i < panel->ChildCount(); ++i) {
        const Engine::GameObject* child = panel->Child(i);
        if (!child->ActiveInHierarchy()) continue;
        const Engine::Rect r = child->GetComponent<Engine::RectTransform>()->WorldRect();
        ScreenBox shown;
        // Two opposite corners are enough for an upright rectangle, and Add sorts out minimum and
        // maximum whichever way round they arrive.
        shown.Add(Engine::UiSystem::CanvasToScreen(r.min, ScreenSize()));
        shown.Add(Engine::UiSystem::CanvasToScreen(r.max, ScreenSize()));
        for (const auto& [name, area] : board)
            EXPECT_FALSE(shown.Overlaps(area)) << child->name << " lies over " << name;
    }
}

std::vector<std::string> LevelFiles() { return Tools::LevelAssets::LevelFiles(); }

std::vector<std::string> LevelsWithCompliancePanel() {
    std::vector<std::string> found;
    for (const std::string& name : LevelFiles()) {
        std::ifstream in(kAssets + "/scenes/" + name);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A plain text search, without parsing the scene. The quotes in the pattern make it match
        // the whole string, so a longer name that merely contains it does not count.
        if (text.find("\"CompliancePanel\"") != std::string::npos) found.push_back(name);
    }
    return found;
}

std::string FileName(const ::testing::TestParamInfo<std::string>& info) {
    // GoogleTest accepts only letters, digits and underscores in a parameter's name, so the
    // extension is cut: Level_01.json becomes Level_01.
    return info.param.substr(0, info.param.find('.'));
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelLayoutTest, ::testing::ValuesIn(LevelFiles()), FileName);
// The derived suite inherits the fixture's set-up but not its TEST_P bodies, so the caption test
// does not run a second time here.
INSTANTIATE_TEST_SUITE_P(Levels, CompliancePanelTest, ::testing::ValuesIn(LevelsWithCompliancePanel()), FileName);

// The tutorial's hand points at each vehicle from beside it and never takes a tap itself.
class TutorialHandTest : public LevelLayoutTest {};

TEST_P(TutorialHandTest, TheHandPointsFromBesideEachVehicleAndATapOnItsTipReachesTheVehicle) {
    driver.Step(0.6);
    ASSERT_TRUE(Helper::instance.Alive());
    Helper& tutorial = *Helper::instance;
    Engine::GameObject& hand = *tutorial.handIcon;
    // The steps build on each other: the hand must have moved on to the vehicle of this step, so
    // its position is read afresh each time round.
    for (std::size_t step = 0; step < tutorial.vehicleColliders.size(); ++step) {
        Engine::BoxCollider& target = *tutorial.vehicleColliders[step];
        const Engine::OrientedBox box = target.WorldBox();
        const glm::vec3 tip = hand.transform.Position();
        // The fingertip rests on the vehicle, near its edge; the glove, a hand's length back
        // from the tip, lies beside it.
        const glm::vec3 onGround(tip.x, box.center.y, tip.z);
        // The tip was brought to the height of the box's centre, so this checks its place over the
        // ground and not how high the hand floats.
        EXPECT_TRUE(box.Contains(onGround)) << "step " << step << ": the fingertip is off its vehicle";
        // The distance follows the hand's scale: 3 units at scale 1, 6 at scale 2.
        const glm::vec3 back = onGround - hand.transform.Forward() * (3.0f * hand.transform.localScale.z);
        EXPECT_FALSE(box.Contains(back)) << "step " << step << ": the glove lies over its vehicle";
        for (const auto& other : tutorial.vehicleColliders)
            EXPECT_FALSE(other->WorldBox().Contains(back)) << "step " << step << ": the glove covers a vehicle";

        // A tap on the fingertip reaches the vehicle under it.
        Engine::PointerInput& input = world.System<Engine::PointerInput>();
        const glm::vec2 at(Engine::Camera::Main(world)->WorldToScreenPoint(tip, ScreenSize()));
        // Press and release both come before the single frame that follows, so that frame sees a
        // complete tap.
        input.Press(at);
        input.Release(at);
        driver.StepFrame();
        // Fatal, because the later steps need this vehicle to have been tapped. If the hand took
        // the press itself, the target would differ here.
        ASSERT_EQ(input.LastPressTarget(), target.gameObject) << "step " << step;
        EXPECT_TRUE(target.GetComponent<Vehicle>()->isMovingForward) << "step " << step;
        // Let the vehicle reach its slot and the hand move on.
        driver.Step(4.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Tutorial, TutorialHandTest, ::testing::Values("Level_01.json"), FileName);

}  // namespace
}  // namespace Lumo::Scripts
