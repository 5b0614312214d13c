/*
 * Checks a level in three ways for each file name LevelFiles() returns: its wiring and counts
 * after loading, the colliders ahead of its vehicles, and six seconds of play without input. The
 * fixture builds a fresh world and driver per test, empties the shared log and looks up the scene
 * index that the tests then load. The managers are reached through static instance pointers, so a
 * test reads them only after loading the scene and stepping the driver.
 */
#include "LevelAssets.h"
#include "engine/driver/SimDriver.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectPaths.h"
#include "engine/scene/SceneList.h"
#include "engine/scene/World.h"
#include "game/economy/CoinsManager.h"
#include "game/economy/PowerUps.h"
#include "game/flow/GameManager.h"
#include "game/flow/UIManager.h"
#include "game/level/VehicleController.h"
#include "game/passengers/PlayerManager.h"
#include "game/presentation/EffectsManager.h"
#include "game/presentation/SoundController.h"
#include "game/vehicles/Garage.h"
#include "game/vehicles/ParkingManager.h"
#include "game/vehicles/ParkingSlots.h"
#include "game/vehicles/Vehicle.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Lumo::Scripts {
namespace {

// Every level scene of the game's own assets, checked as the game loads and plays it.
using Tools::LevelAssets::kAssets;
using Tools::LevelAssets::LevelFiles;

// The seats a vehicle needs for its box, as docs/level-geometry.md gives them.
int SeatsForBox(const glm::vec3& size) {
    // Sizes are compared exactly, component by component, so a box even slightly off falls through
    // to -1, which no real seat count equals, and the caller's comparison fails.
    if (size == glm::vec3(2.7f, 1.0f, 4.5f)) return 4;
    if (size == glm::vec3(2.9f, 1.2f, 5.8f)) return 6;
    if (size == glm::vec3(3.1f, 1.4f, 7.8f)) return 10;
    return -1;
}

class LevelSceneTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        Engine::Log::SetEcho(false);
        // The world and driver members are built before SetUp() runs, so this drops what their
        // construction logged as well as entries left by an earlier test.
        Engine::Log::Clear();
        buildIndex = world.Scenes().IndexOfFile(kAssets + "/scenes/" + GetParam(), kAssets);
    }

    // Leaving out the first letter lets the search match both "Error" and "error", so an entry
    // logged at a lower level still counts when its text mentions an error.
    std::vector<std::string> ErrorLines() const {
        std::vector<std::string> lines;
        for (const auto& entry : Engine::Log::Entries())
            if (entry.level == Engine::LogLevel::Error || entry.text.find("rror") != std::string::npos)
                lines.push_back(entry.text);
        return lines;
    }

    // Declared before the driver, which is constructed from it: members are built in this order
    // and destroyed in reverse.
    Engine::World world{Engine::WorldOptions{kAssets, ""}};
    Engine::SimDriver driver{world};
    int buildIndex = -1;
};

TEST_P(LevelSceneTest, LoadsFromTheSceneListWithItsManagersWired) {
    ASSERT_GE(buildIndex, 2) << GetParam() << " is not in the scene list after the loader and the map";
    const auto errors = world.LoadSceneNow(buildIndex);
    ASSERT_TRUE(errors.empty()) << errors.front();
    driver.Step(0.1);

    VehicleController& roster = *VehicleController::instance;
    ASSERT_FALSE(roster.vehicles.empty());
    int seats = 0;
    for (const auto& vehicle : roster.vehicles) {
        const auto* box = vehicle->GetComponent<Engine::BoxCollider>();
        ASSERT_NE(box, nullptr) << vehicle->gameObject->Path();
        EXPECT_EQ(vehicle->SeatCount(), SeatsForBox(box->size)) << vehicle->gameObject->Path();
        // The sum is the expected value for the roster's total, its display and the passenger
        // count: boxes for 4, 6 and 10 seats give 20, "20" and 20 passengers.
        seats += vehicle->SeatCount();
    }
    EXPECT_EQ(roster.totalVehicles, static_cast<int>(roster.vehicles.size()));
    EXPECT_EQ(roster.totalPlayersCount, seats);
    EXPECT_EQ(roster.totalPlayerDisplay->GetText(), std::to_string(seats));
    EXPECT_TRUE(roster.Road.Alive() && roster.leftCollider.Alive() && roster.VehiclesMaterialHolder &&
                roster.stickmanMaterialHolder);

    const PlayerManager& queue = *PlayerManager::instance;
    EXPECT_EQ(queue.allPoints.size(), static_cast<std::size_t>(PlayerManager::QueuePlaces));
    EXPECT_EQ(queue.playersInScene.size(), static_cast<std::size_t>(seats));

    const ParkingManager& parking = *ParkingManager::instance;
    ASSERT_FALSE(parking.slots.empty());
    EXPECT_TRUE(parking.exitPoint.Alive());
    for (const auto& slot : parking.slots) EXPECT_TRUE(slot->enterPoint.Alive() && slot->stopPoint.Alive());

    EXPECT_TRUE(GameManager::instance.Alive());
    EXPECT_TRUE(UIManager::instance.Alive());
    const SoundController& sound = *SoundController::Instance;
    for (const auto* clip : {&sound.tapSound, &sound.buttonSound, &sound.hitSound, &sound.sort, &sound.full, &sound.win,
                             &sound.fail, &sound.nocoinPOP, &sound.moving})
        EXPECT_TRUE(*clip != nullptr);
    EXPECT_TRUE(EffectsManager::instance->hitEffect.Alive());
    EXPECT_TRUE(Assets::Lumo::Scripts::CoinsManager::Instance()->AddCoinButton.Alive());

    Engine::GameObject* panel = Engine::ObjectPaths::Resolve(world.Roots(), "PowerUps/Panel");
    ASSERT_NE(panel, nullptr);
    const auto* offers = panel->Parent()->GetComponent<PowerUps>();
    ASSERT_NE(offers, nullptr);
    EXPECT_GT(offers->shuffleCarCost, 0);
    EXPECT_GT(offers->sortPlayerCost, 0);
    // The macro evaluates the streamed message only on failure, so front() is not called on an
    // empty vector.
    EXPECT_TRUE(ErrorLines().empty()) << ErrorLines().front();
}

TEST_P(LevelSceneTest, EveryStraightExitFromTheLotMeetsABorder) {
    ASSERT_TRUE(world.LoadSceneNow(buildIndex).empty());
    driver.Step(0.1);
    const auto& physics = world.System<Engine::Physics>();
    for (const auto& vehicle : VehicleController::instance->vehicles) {
        if (!vehicle->gameObject->ActiveInHierarchy() || !vehicle->GetComponent<Engine::BoxCollider>()->enabled)
            continue;
        const Engine::Transform& t = *vehicle->transform;
        bool border = false;
        // One tagged hit within Distance() is enough, wherever it stands among the hits, so other
        // colliders along the ray do not fail the vehicle.
        for (const auto& hit : physics.RaycastAll(t.Position(), t.Forward(), vehicle->Distance()))
            border = border || hit.collider->CompareTag("Down") || hit.collider->CompareTag("Border") ||
                     hit.collider->CompareTag("Upborder");
        EXPECT_TRUE(border) << vehicle->gameObject->Path();
    }
}

TEST_P(LevelSceneTest, PlaysHeadlessForSixSecondsWithoutAnErrorLine) {
    ASSERT_TRUE(world.LoadSceneNow(buildIndex).empty());
    driver.Step(6.0);
    EXPECT_FALSE(GameManager::instance->gameOver);
    // A level with fewer passengers than queue places can only line up the passengers it has,
    // hence the smaller of the two.
    const std::size_t queued =
        std::min<std::size_t>(PlayerManager::QueuePlaces, PlayerManager::instance->playersInScene.size());
    EXPECT_EQ(PlayerManager::instance->activePlayerList.size(), queued);
    EXPECT_TRUE(ErrorLines().empty()) << ErrorLines().front();
}

// Test names may hold only letters, digits and underscores, so the extension is cut off:
// "Level_05.json" becomes "Level_05". Without a dot, find() gives npos and the whole name is kept.
std::string FileName(const ::testing::TestParamInfo<std::string>& info) {
    return info.param.substr(0, info.param.find('.'));
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelSceneTest, ::testing::ValuesIn(LevelFiles()), FileName);

}  // namespace
}  // namespace Lumo::Scripts
