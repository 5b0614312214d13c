/*
 * Checks how the roster is built when a scene loads, how it deals colours and how it counts
 * passengers. Loading collects the vehicles, adds up their seats, deals seven colours in a
 * repeating order and hands the vehicles to the passenger manager; the label and the running
 * counts are read after a first processed frame. The tests pick a fixture scene by name and
 * inspect the controller through its static instance, which Load returns.
 */
#include "game/level/VehicleController.h"

#include "engine/log/Log.h"
#include "engine/random/SeedSource.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "game/level/ColorEnum.h"
#include "game/passengers/PlayerManager.h"
#include "game/vehicles/Vehicle.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

using Lumo::Scripts::PlayerManager;
using Lumo::Scripts::Vehicle;
using Lumo::Scripts::VehicleController;

const std::string kAssets = LUMO_TEST_FIXTURES "/game/level";

class VehicleControllerTest : public ::testing::Test {
protected:
    Engine::World world{Engine::WorldOptions{kAssets, ""}};

    // The reference belongs to the scene just loaded, so take a new one after another Load. A load
    // error is recorded without stopping the test.
    VehicleController& Load(const std::string& scene) {
        auto errors = world.LoadSceneFileNow(kAssets + "/scenes/" + scene + ".json");
        EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
        return *VehicleController::instance;
    }
    void Frame() { world.Process(1.0 / 120.0); }
    std::string Label() { return world.Find("PassengerLabel")->GetComponent<Engine::Text>()->GetText(); }
    std::vector<std::string> Names(const std::vector<Engine::Ref<Vehicle>>& vehicles) {
        std::vector<std::string> names;
        for (const auto& v : vehicles) names.push_back(v->gameObject->name);
        return names;
    }
};

TEST_F(VehicleControllerTest, SeatsOfFourSixAndTenMakeTwentyPassengersCountedDownOnTheLabel) {
    VehicleController& roster = Load("seats");
    // 4 + 6 + 10 seats; the sum is ready straight after the load, before a frame has run.
    EXPECT_EQ(roster.totalPlayersCount, 20);
    Frame();
    EXPECT_EQ(roster.playerCount, 20);
    EXPECT_EQ(Label(), "20");
    EXPECT_EQ(roster.totalVehicles, 3);
    // One call takes one passenger off and refreshes the label at once, without another frame.
    roster.UpdatePlayerCount();
    EXPECT_EQ(roster.playerCount, 19);
    EXPECT_EQ(Label(), "19");
}

TEST_F(VehicleControllerTest, NineVehiclesRepeatTheSevenColourOrderFromPositionSeven) {
    for (int run = 0; run < 5; ++run) {
        VehicleController& roster = Load("nine");
        ASSERT_EQ(roster.vehicles.size(), 9u);
        EXPECT_EQ(Names(roster.vehicles)[0], "Car0");
        std::set<ColorEnum> firstSeven;
        for (int i = 0; i < 7; ++i) firstSeven.insert(roster.vehicles[i]->vehicleColor);
        EXPECT_EQ(firstSeven.size(), 7u);
        // Position i takes the colour of position i mod 7, so 7 and 8 repeat 0 and 1.
        EXPECT_EQ(roster.vehicles[0]->vehicleColor, roster.vehicles[7]->vehicleColor);
        EXPECT_EQ(roster.vehicles[1]->vehicleColor, roster.vehicles[8]->vehicleColor);
        for (const auto& v : roster.vehicles)
            for (const auto& renderer : v->VehMesh())
                EXPECT_EQ(renderer->material->name, "Car_" + ColorName(v->vehicleColor));
    }
}

TEST_F(VehicleControllerTest, SevenVehiclesShowEveryColourOnceWhateverTheirSeats) {
    VehicleController& roster = Load("seven");
    std::set<ColorEnum> colours;
    for (const auto& v : roster.vehicles) colours.insert(v->vehicleColor);
    EXPECT_EQ(colours.size(), 7u);
}

TEST_F(VehicleControllerTest, FirstDealOrderDiffersBetweenLoads) {
    // Holds the distinct orders seen, so a fixed deal would leave a single entry after the eight
    // loads.
    std::set<std::vector<ColorEnum>> orders;
    for (int run = 0; run < 8; ++run) {
        VehicleController& roster = Load("seven");
        std::vector<ColorEnum> order;
        for (const auto& v : roster.vehicles) order.push_back(v->vehicleColor);
        orders.insert(order);
    }
    EXPECT_GT(orders.size(), 1u);
}

TEST_F(VehicleControllerTest, HiddenVehiclesUnderTheRosterCountAndStraysDoNot) {
    VehicleController& roster = Load("hidden");
    EXPECT_EQ(Names(roster.vehicles), (std::vector<std::string>{"Front", "Waiting", "Back"}));
    EXPECT_EQ(roster.totalPlayersCount, 12);
    Frame();
    EXPECT_EQ(roster.totalVehicles, 3);
    EXPECT_EQ(Label(), "12");
}

TEST_F(VehicleControllerTest, WithoutShuffleOnlyTheStoredVehiclesFormTheRoster) {
    VehicleController& roster = Load("listed");
    EXPECT_EQ(Names(roster.vehicles), (std::vector<std::string>{"Other", "Listed"}));
    EXPECT_EQ(roster.totalPlayersCount, 6);
}

TEST_F(VehicleControllerTest, ThePassengerManagerReceivesTheDealtVehiclesInRosterOrder) {
    VehicleController& roster = Load("nine");
    const auto& handed = PlayerManager::instance->vehiclesToFill;
    ASSERT_EQ(handed.size(), roster.vehicles.size());
    for (std::size_t i = 0; i < handed.size(); ++i) EXPECT_EQ(handed[i].Raw(), roster.vehicles[i].Raw());
}

TEST_F(VehicleControllerTest, TheSeatSumIsAddedToTheStoredCount) {
    VehicleController& roster = Load("stored");
    EXPECT_EQ(roster.totalPlayersCount, 9);
}

TEST_F(VehicleControllerTest, AnEmptyRosterDealsNothingAndCountsNoPassengers) {
    VehicleController& roster = Load("empty");
    Frame();
    EXPECT_TRUE(roster.vehicles.empty());
    EXPECT_EQ(roster.totalPlayersCount, 0);
    EXPECT_EQ(Label(), "0");
    EXPECT_EQ(roster.totalVehicles, 0);
}

TEST_F(VehicleControllerTest, RemoveVehicleTakesTheVehicleOutOnceAndKeepsTheOrder) {
    VehicleController& roster = Load("seats");
    Frame();
    // Copied out of the list, because a reference to the element would no longer name the van once
    // it is erased.
    Engine::Ref<Vehicle> van = roster.vehicles[1];
    roster.RemoveVehicle(van);
    EXPECT_EQ(Names(roster.vehicles), (std::vector<std::string>{"Car", "Bus"}));
    // Removing an absent vehicle, and then an unset reference, has to leave the list untouched.
    roster.RemoveVehicle(van);
    EXPECT_EQ(Names(roster.vehicles), (std::vector<std::string>{"Car", "Bus"}));
    roster.RemoveVehicle(Engine::Ref<Vehicle>());
    EXPECT_EQ(roster.vehicles.size(), 2u);
    // The total is not lowered by a removal: it stays 3 although two vehicles remain in the list.
    EXPECT_EQ(roster.totalVehicles, 3);
}

TEST_F(VehicleControllerTest, AColourWithoutAMaterialIsReportedAndKeepsTheBodysLook) {
    // Seeded, so the deals below are the same on every run; the holder of nopink has every
    // colour but Pink.
    Engine::SeedSource::SetSeed(7);
    // The log position before the latest deal, so that the search below sees just the lines
    // written from that deal on.
    std::size_t mark = Engine::Log::Count();
    VehicleController& roster = Load("nopink");
    Vehicle& car = *roster.vehicles[0];
    std::string look = "Unpainted";  // the body's material in the scene file
    // Deals until the car turns Pink. The load may already have dealt Pink; the loop is then
    // skipped and the scene's own material is the expected look.
    for (int deal = 0; car.vehicleColor != ColorEnum::Pink && deal < 50; ++deal) {
        // Read before the deal: once Pink comes up, this is the last look that had a material.
        look = car.VehMesh()[0]->material->name;
        mark = Engine::Log::Count();
        roster.RandomVehColor();
    }
    ASSERT_EQ(car.vehicleColor, ColorEnum::Pink) << "fifty seeded deals without Pink";
    // The colour field changes even though the body cannot follow it.
    EXPECT_EQ(car.VehMesh()[0]->material->name, look);
    const std::vector<std::string> lines = Engine::Log::Since(mark);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Material Not Found With the color Pink"), lines.end());

    // The same without a random deal: Blue paints both body meshes, then Pink finds no material
    // and leaves Car_Blue in place.
    car.ChangeColor(ColorEnum::Blue);
    car.ChangeColor(ColorEnum::Pink);
    EXPECT_EQ(car.vehicleColor, ColorEnum::Pink);
    EXPECT_EQ(car.VehMesh()[0]->material->name, "Car_Blue");
    EXPECT_EQ(car.VehMesh()[1]->material->name, "Car_Blue");
    EXPECT_EQ(Engine::Log::Since(Engine::Log::Count() - 1),
              (std::vector<std::string>{"Material Not Found With the color Pink"}));
}

}  // namespace
