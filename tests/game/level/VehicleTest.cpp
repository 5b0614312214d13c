/*
 * Checks the starting state of a bare vehicle and how it counts its seats, first on a component
 * added to an empty world, then on a car taken from a loaded scene.
 */
#include "game/level/Vehicle.h"

#include "engine/scene/World.h"
#include "game/level/VehicleController.h"

#include <gtest/gtest.h>

namespace {

using Lumo::Scripts::Vehicle;

const std::string kAssets = LUMO_TEST_FIXTURES "/game/level";

TEST(VehicleTest, ANewVehicleStartsWithItsDistanceAndEveryFlagClear) {
    Engine::World world;
    Vehicle* v = world.CreateObject("Car")->AddComponent<Vehicle>();
    EXPECT_FLOAT_EQ(v->Distance(), 30.0f);
    EXPECT_TRUE(v->CanCollideWitOtherVehicle());
    EXPECT_FALSE(v->IsCollided());
    EXPECT_FALSE(v->isFull);
    EXPECT_FALSE(v->isMovingForward);
    EXPECT_EQ(v->playersInSeat, 0);
    EXPECT_FALSE(v->movingZdir.IsSet());
    EXPECT_FALSE(v->garage.IsSet());
    // No seat points have been assigned to a component added in code, so the count is 0.
    EXPECT_EQ(v->SeatCount(), 0);
}

TEST(VehicleTest, SeatCountCountsSeatPointsWhetherClaimedOrNot) {
    Engine::World world{Engine::WorldOptions{kAssets, ""}};
    ASSERT_TRUE(world.LoadSceneFileNow(kAssets + "/scenes/nine.json").empty());
    Vehicle& car = *Lumo::Scripts::VehicleController::instance->vehicles[0];
    EXPECT_EQ(car.SeatCount(), 4);
    // Puts a passenger under the seat and raises the counter, neither of which may lower the seat
    // count.
    world.CreateObject("Passenger", car.seats[0].Get());
    car.playersInSeat = 1;
    EXPECT_EQ(car.SeatCount(), 4);
}

}  // namespace
