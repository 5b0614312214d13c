/*
 * Loads a real level and drives it with taps, single frames and hand-set slot flags, then reads
 * the feedback back from the scene tree and the log. A tap on a blocked vehicle has to light up
 * the one in its way, a tap with no free slot has to shake the body and show a note, and the last
 * free slot has to carry a mark. Vehicles are chosen by raycast rather than by name, so the scene
 * must offer both a blocked and an unblocked one. The singletons used here are read only after the
 * scene has loaded and run for a second.
 */
#include "game/vehicles/TapFeedback.h"

#include "LevelAssets.h"
#include "engine/driver/SimDriver.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectPaths.h"
#include "engine/scene/SceneList.h"
#include "engine/scene/World.h"
#include "game/level/VehicleController.h"
#include "game/vehicles/ParkingManager.h"
#include "game/vehicles/ParkingSlots.h"
#include "game/vehicles/Vehicle.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Lumo::Scripts {
namespace {

using Tools::LevelAssets::kAssets;

// The feedback on the largest levels' kind of lot: vehicles standing in each other's way and three
// usable slots.
class TapFeedbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetEcho(false);
        // Count goes through the whole log, so lines left by an earlier test would spoil the exact
        // counts.
        Engine::Log::Clear();
        const int index = world.Scenes().IndexOfFile(kAssets + "/scenes/Level_27.json", kAssets);
        ASSERT_GE(index, 0);
        ASSERT_TRUE(world.LoadSceneNow(index).empty());
        driver.Step(1.0);
        ASSERT_TRUE(TapFeedback::instance.Alive());
        // The slot cases need at least two slots: with a single one, "all free" would also be
        // "last one free" and contradict the expected empty marks.
        ASSERT_GE(ParkingManager::instance->slots.size(), 2u);
    }

    // A standing lot vehicle whose front ray meets another standing vehicle (`blocked`), or none.
    Vehicle* Find(bool blocked, Vehicle** blocker = nullptr) {
        // Returns the first match in the controller's order, or null, which callers must check.
        // The ray starts at the vehicle's position and follows its forward direction; a hit on
        // something that carries no Vehicle counts as not blocked. `blocker` is written only on a
        // match, and becomes null when an unblocked vehicle was asked for.
        const auto& physics = world.System<Engine::Physics>();
        for (const auto& v : VehicleController::instance->vehicles) {
            if (!v->gameObject->ActiveInHierarchy()) continue;
            Engine::RaycastHit hit;
            const bool hits = physics.Raycast(v->transform->Position(), v->transform->Forward(), hit);
            Vehicle* other = hits ? hit.collider->GetComponent<Vehicle>() : nullptr;
            if ((other != nullptr) == blocked) {
                if (blocker) *blocker = other;
                return v.Get();
            }
        }
        return nullptr;
    }

    // Looks at direct children only, so an effect nested deeper does not count.
    static int Glows(const Vehicle& v) {
        int n = 0;
        for (std::size_t i = 0; i < v.gameObject->ChildCount(); ++i)
            if (v.gameObject->Child(i)->GetComponent<Engine::ParticleEffect>()) ++n;
        return n;
    }

    // Compares the entire text of an entry; a line that merely contains the words is not counted.
    static int Count(const std::string& line) {
        const auto& entries = Engine::Log::Entries();
        return static_cast<int>(
            std::count_if(entries.begin(), entries.end(), [&](const Engine::LogEntry& e) { return e.text == line; }));
    }

    // Gives one flag per slot in slot order, so the result compares directly with a case's list. A
    // slot without the mark object and one whose mark is hidden both read as false.
    std::vector<bool> Marked() const {
        std::vector<bool> marks;
        for (const auto& slot : ParkingManager::instance->slots) {
            const Engine::Transform* mark = slot->transform->Find(TapFeedback::LastFreeMark);
            marks.push_back(mark && mark->gameObject->ActiveInHierarchy());
        }
        return marks;
    }

    // The world must be declared before the driver, which is constructed from it and destroyed
    // first.
    Engine::World world{Engine::WorldOptions{kAssets, ""}};
    Engine::SimDriver driver{world};
};

TEST_F(TapFeedbackTest, ABlockedTapLightsUpTheVehicleInTheWayForAMoment) {
    Vehicle* blocker = nullptr;
    Vehicle* tapped = Find(true, &blocker);
    ASSERT_NE(tapped, nullptr);
    ASSERT_EQ(Glows(*blocker), 0);
    const nlohmann::json reply = driver.Run("tap " + Engine::ObjectPaths::UniquePath(*tapped->gameObject));
    // Confirms that the tap landed on the chosen vehicle and not on something drawn over it;
    // otherwise the checks below would judge the wrong vehicle.
    ASSERT_EQ(reply["hit"], Engine::ObjectPaths::UniquePath(*tapped->gameObject)) << reply.dump();
    EXPECT_EQ(Count("Vehicle detected in front!"), 1);
    EXPECT_EQ(Glows(*blocker), 1) << "the blocker lights up";
    EXPECT_EQ(Glows(*tapped), 0);
    driver.Step(1.0);
    EXPECT_EQ(Glows(*blocker), 0) << "the light goes out by itself";
}

TEST_F(TapFeedbackTest, ATapWithEverySlotTakenShakesTheVehicleAndShowsTheNoteWithTheSameLogLine) {
    for (const auto& slot : ParkingManager::instance->slots) slot->isOccupied = true;
    Vehicle* tapped = Find(false);
    ASSERT_NE(tapped, nullptr);
    const glm::vec3 where = tapped->transform->Position();
    const glm::quat heading = tapped->transform->Rotation();
    // The shake turns this first child, while the root keeps its rotation; that is why the two are
    // checked separately.
    Engine::Transform& body = tapped->gameObject->Child(0)->transform;
    Engine::GameObject& note = *TapFeedback::instance->note;
    ASSERT_FALSE(note.ActiveInHierarchy());

    driver.Run("tap " + Engine::ObjectPaths::UniquePath(*tapped->gameObject));
    EXPECT_EQ(Count("All Slots are Full"), 1);
    EXPECT_TRUE(note.ActiveInHierarchy());
    float widest = 0.0f;
    // The largest angle over many frames is kept, because a single sample could fall where the
    // swing passes through zero.
    for (int frame = 0; frame < 30; ++frame) {
        driver.StepFrame();
        widest = std::max(widest, std::abs(glm::degrees(glm::eulerAngles(body.localRotation).y)));
        EXPECT_EQ(tapped->transform->Rotation(), heading) << "the vehicle keeps its heading";
    }
    EXPECT_GT(widest, 3.0f) << "its body shakes side to side";
    driver.Step(0.3);
    EXPECT_EQ(tapped->transform->Position(), where) << "it does not move";
    EXPECT_LT(std::abs(glm::degrees(glm::eulerAngles(body.localRotation).y)), 0.01f) << "and ends straight";
    EXPECT_FALSE(tapped->isMovingForward);
    EXPECT_TRUE(note.ActiveInHierarchy());
    // The note has already been up for the frames above, so a further full NoteSeconds takes it
    // past its end.
    driver.Step(TapFeedback::NoteSeconds);
    EXPECT_FALSE(note.ActiveInHierarchy()) << "the note goes after a moment";
}

TEST_F(TapFeedbackTest, OnlyTheLastFreeUsableSlotIsMarked) {
    auto& slots = ParkingManager::instance->slots;
    struct Case {
        std::vector<bool> occupied;
        std::vector<bool> marked;
    };
    // With three slots this gives five cases: all free marks none, each slot free in turn marks
    // just that one (occupied {false, true, true} expects {true, false, false}), and all taken
    // marks none.
    std::vector<Case> cases;
    const std::size_t n = slots.size();
    cases.push_back({std::vector<bool>(n, false), std::vector<bool>(n, false)});
    for (std::size_t free = 0; free < n; ++free) {
        std::vector<bool> occupied(n, true), marked(n, false);
        occupied[free] = false;
        marked[free] = true;
        cases.push_back({occupied, marked});
    }
    cases.push_back({std::vector<bool>(n, true), std::vector<bool>(n, false)});
    for (const Case& c : cases) {
        // The cases share one world, so each also shows that the mark of the case before it has
        // gone.
        for (std::size_t i = 0; i < n; ++i) slots[i]->isOccupied = c.occupied[i];
        // The flags were written straight into the slots, so the change is announced by hand and a
        // frame is run before the marks are read.
        TapFeedback::SlotsChanged();
        driver.StepFrame();
        EXPECT_EQ(Marked(), c.marked);
    }
}

}  // namespace
}  // namespace Lumo::Scripts
