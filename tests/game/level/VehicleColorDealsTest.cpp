/*
 * Checks the two ways the roster moves colours between vehicles: a random shuffle, which may leave
 * a vehicle as it was, and a rotation, which must give a new colour wherever a seat count has
 * distinct colours to trade. Both may trade only within one seat count, so the number of seats per
 * colour stays constant. The tests note or paint the colours, run a deal and compare, by census or
 * by scene path. A vehicle that has parked must keep its colour through the rotation.
 */
#include "game/economy/EconomyLevel.h"
#include "game/level/ColorEnum.h"
#include "game/level/VehicleController.h"
#include "game/vehicles/ParkingManager.h"
#include "game/vehicles/Vehicle.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using Lumo::Scripts::ParkingManager;
using Lumo::Scripts::Vehicle;

// Per colour, the seats of that colour; per seat count, the multiset of its colours.
struct Census {
    // A Red four-seater and a Red six-seater add up to 10 seats here.
    std::map<ColorEnum, int> seatsPerColour;
    // A multiset, since two vehicles of one seat count may share a colour and a set would hide the
    // loss of one of them.
    std::map<int, std::multiset<ColorEnum>> coloursPerSeatCount;
    bool operator==(const Census&) const = default;
};

Census Take(const std::vector<Engine::Ref<Vehicle>>& vehicles) {
    Census census;
    for (const auto& v : vehicles) {
        census.seatsPerColour[v->vehicleColor] += v->SeatCount();
        census.coloursPerSeatCount[v->SeatCount()].insert(v->vehicleColor);
    }
    return census;
}

class VehicleColorDealsTest : public EconomyLevel {
protected:
    // Keeps the order of the paths, so results can be compared position by position.
    std::vector<ColorEnum> Colours(const std::vector<std::string>& paths) {
        std::vector<ColorEnum> colours;
        for (const auto& p : paths) colours.push_back(VehicleAt(p).vehicleColor);
        return colours;
    }
    // Colours are matched to paths by index, so there must be at least as many colours as paths.
    void Paint(const std::vector<std::string>& paths, const std::vector<ColorEnum>& colours) {
        for (std::size_t i = 0; i < paths.size(); ++i) VehicleAt(paths[i]).ChangeColor(colours[i]);
    }
    // Compares the material with the stored colour, which catches a deal that changes the field
    // without repainting the body meshes.
    void ExpectBodiesShowTheirColours() {
        for (const auto& v : Roster().vehicles)
            for (const auto& body : v->VehMesh())
                EXPECT_EQ(body->material->name, "Car_" + ColorName(v->vehicleColor)) << v->gameObject->name;
    }
};

const std::vector<std::string> kFourSeaters = {"Vehicles/CarA", "Vehicles/CarB", "Vehicles/CarC",
                                               "Vehicles/Garage/GarageCar"};

TEST_F(VehicleColorDealsTest, ShufflingKeepsTheSeatsOfEveryColourAndEachSeatCountsColours) {
    Load("deals");
    ASSERT_EQ(Roster().vehicles.size(), 9u);
    Paint(kFourSeaters, {ColorEnum::Red, ColorEnum::Green, ColorEnum::Blue, ColorEnum::Yellow});
    std::set<std::vector<ColorEnum>> outcomes;
    for (int run = 0; run < 40; ++run) {
        const Census before = Take(Roster().vehicles);
        Roster().RandomVehicleColors();
        EXPECT_EQ(Take(Roster().vehicles), before);
        ExpectBodiesShowTheirColours();
        outcomes.insert(Colours(kFourSeaters));
    }
    // Four distinct colours among the four-seaters: the deals do move them, the garage car too.
    EXPECT_GT(outcomes.size(), 5u);
    std::set<ColorEnum> garageColours;
    // The garage car is last in kFourSeaters, so back() is its colour.
    for (const auto& o : outcomes) garageColours.insert(o.back());
    EXPECT_GT(garageColours.size(), 1u);
}

TEST_F(VehicleColorDealsTest, RotationGivesEveryUnparkedVehicleAnotherOfItsSeatCountsColoursAndSkipsTheParkedOne) {
    Load("deals");
    ParkingManager& parking = *ParkingManager::instance;
    ASSERT_EQ(parking.parkedVehicles.size(), 1u);
    ASSERT_EQ(parking.parkedVehicles[0]->gameObject->name, "Parked");
    const std::vector<std::string> vans = {"Vehicles/Van0", "Vehicles/Van1"};
    const std::vector<std::string> singles = {"Vehicles/Mini0", "Vehicles/Bus0"};
    for (int run = 0; run < 20; ++run) {
        // Repainted on each run, so the colours to be avoided below are the same ones however the
        // last rotation ended.
        Paint(kFourSeaters, {ColorEnum::Red, ColorEnum::Green, ColorEnum::Blue, ColorEnum::Yellow});
        Paint({"Vehicles/Parked"}, {ColorEnum::Orange});
        Paint(vans, {ColorEnum::Pink, ColorEnum::Brown});
        Paint(singles, {ColorEnum::Red, ColorEnum::Blue});

        Roster().ChangeParkingCarsColor();

        const std::vector<ColorEnum> after = Colours(kFourSeaters);
        EXPECT_EQ(std::multiset<ColorEnum>(after.begin(), after.end()),
                  (std::multiset<ColorEnum>{ColorEnum::Red, ColorEnum::Green, ColorEnum::Blue, ColorEnum::Yellow}));
        EXPECT_NE(after[0], ColorEnum::Red);
        EXPECT_NE(after[1], ColorEnum::Green);
        EXPECT_NE(after[2], ColorEnum::Blue);
        EXPECT_NE(after[3], ColorEnum::Yellow);
        EXPECT_EQ(VehicleAt("Vehicles/Parked").vehicleColor, ColorEnum::Orange);
        // With two vans, the one arrangement that changes both is the swap.
        EXPECT_EQ(Colours(vans), (std::vector<ColorEnum>{ColorEnum::Brown, ColorEnum::Pink}));
        // A vehicle alone in its seat count has no partner to trade with, so it is expected to
        // keep its colour.
        EXPECT_EQ(Colours(singles), (std::vector<ColorEnum>{ColorEnum::Red, ColorEnum::Blue}));
        ExpectBodiesShowTheirColours();
    }
}

TEST_F(VehicleColorDealsTest, TwoFourSeatersRedAndBlueAreAlwaysSwappedByTheRotationAndSwappedOrLeftByTheShuffle) {
    Load("pair");
    const std::vector<std::string> pair = {"Vehicles/Red", "Vehicles/Blue"};
    const std::vector<ColorEnum> redBlue = {ColorEnum::Red, ColorEnum::Blue};
    const std::vector<ColorEnum> blueRed = {ColorEnum::Blue, ColorEnum::Red};
    Paint(pair, redBlue);
    for (int run = 0; run < 20; ++run) {
        Roster().ChangeParkingCarsColor();
        // Nothing is repainted between runs, so the pair flips each time: run 0 gives Blue, Red,
        // run 1 gives Red, Blue again, and so on by parity.
        EXPECT_EQ(Colours(pair), run % 2 == 0 ? blueRed : redBlue);
    }
    std::set<std::vector<ColorEnum>> outcomes;
    for (int run = 0; run < 40; ++run) {
        Paint(pair, redBlue);
        Roster().RandomVehicleColors();
        const auto after = Colours(pair);
        EXPECT_TRUE(after == redBlue || after == blueRed);
        outcomes.insert(after);
    }
    // Both results must turn up over the 40 runs; with even odds, missing one would have a chance
    // of 2 in 2^40.
    EXPECT_EQ(outcomes.size(), 2u);
}

TEST_F(VehicleColorDealsTest, RostersWithoutTwoVehiclesOfOneSeatCountAreLeftAsTheyAre) {
    for (const char* scene : {"unique", "empty"}) {
        Load(scene);
        // Whatever colours the load left are the reference here; nothing is painted.
        std::vector<ColorEnum> dealt;
        for (const auto& v : Roster().vehicles) dealt.push_back(v->vehicleColor);
        for (int run = 0; run < 10; ++run) {
            Roster().RandomVehicleColors();
            Roster().ChangeParkingCarsColor();
        }
        std::vector<ColorEnum> after;
        for (const auto& v : Roster().vehicles) after.push_back(v->vehicleColor);
        EXPECT_EQ(after, dealt) << scene;
        EXPECT_EQ(Roster().vehicles.size(), std::string(scene) == "unique" ? 3u : 0u);
    }
}

TEST_F(VehicleColorDealsTest, AVehicleThatHasParkedIsNeverRecoloured) {
    Load("level");
    Vehicle& car = VehicleAt("Vehicles/Car0");
    ASSERT_EQ(driver.Run("tap Vehicles/Car0")["ok"], true);
    auto& parked = ParkingManager::instance->parkedVehicles;
    // Drives until the tapped car has parked; the cap of 1200 frames turns a car that does not
    // arrive into a failed assertion instead of an endless loop.
    for (int frame = 0; frame < 1200 && parked.empty(); ++frame) driver.StepFrame();
    ASSERT_EQ(parked.size(), 1u);
    ASSERT_EQ(parked[0].Raw(), &car);
    const ColorEnum colour = car.vehicleColor;
    const auto& roster = Roster().vehicles;
    // Parking has taken the car out of the roster, so deals over the roster should not reach it.
    EXPECT_EQ(std::find(roster.begin(), roster.end(), Engine::Ref<Vehicle>(&car)), roster.end());
    // Every other four-seater takes a colour unlike the parked car's, so a re-deal reaching it would show.
    const ColorEnum other = colour == ColorEnum::Red ? ColorEnum::Blue : ColorEnum::Red;
    for (const auto& v : roster) v->ChangeColor(other);
    for (int run = 0; run < 10; ++run) {
        Roster().RandomVehicleColors();
        Roster().ChangeParkingCarsColor();
        EXPECT_EQ(car.vehicleColor, colour);
    }
}

}  // namespace
