/*
 * Plays a whole small lot through the lumopark-sim process instead of an in-process world. RunSim
 * sends the commands as lines and gets back one JSON reply for each; LogOf reduces a reply's log
 * to the vehicle lines. The test then checks each reply by the index of its command and ends with
 * a dump of the parking row.
 */
#include "SimProcess.h"

#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace {

const std::string kLot = LUMO_TEST_FIXTURES "/game/vehicles/scenes/lot.json";

/// Runs lumopark-sim on `scene` with `commands` on its standard input; one reply per command.
std::vector<nlohmann::json> RunSim(const std::string& scene, const std::vector<std::string>& commands) {
    std::string input;
    for (const auto& c : commands) input += c + "\n";
    // Shakes swing in random directions, so the fixed seed keeps runs alike. The quotes keep a
    // scene path with spaces in one piece.
    return SimProcess::Run("--seed 7 --scene-file '" + scene + "'", input).replies;
}

/// The vehicle lines of a reply's log (the passenger queue and the rules write theirs beside them).
std::vector<std::string> LogOf(const nlohmann::json& reply) {
    // Lines pass on an exact match, so a new or reworded vehicle line stays invisible to the test
    // until it is entered here.
    static const std::set<std::string> ours = {"Mousemoving:False",  "Mousemoving:True", "Vehicle detected in front!",
                                               "All Slots are Full", "playing straight", "HitDown",
                                               "COLLIDED",           "Moved to slot"};
    std::vector<std::string> lines;
    for (const auto& line : reply["log"])
        if (ours.count(line.get<std::string>())) lines.push_back(line.get<std::string>());
    return lines;
}

TEST(LotSimTest, TheSimulatorPlaysTheSmallLotFromTapsToParkedVehicles) {
    // The numbers beside the commands are reply indexes, counted from 0 for the first step.
    // Inserting or removing a command shifts every index used below.
    const std::vector<std::string> commands = {
        "step 0.1",
        "tap Vehicles/CarUp",       // 1: straight up, through the upper border
        "step 1.5",                 // 2
        "tap Vehicles/CarLeft",     // 3: to the left border, then the road
        "step 3",                   // 4
        "tap Vehicles/CarDown",     // 5: the lower edge, the side run, the left border, the road
        "step 4",                   // 6
        "tap Vehicles/CarBlocked",  // 7: a bump into the van in front
        "step 1",                   // 8
        "tap Vehicles/CarGraze",    // 9: every slot is taken now
        "dump Parking",             // 10
        "quit",
    };
    const auto replies = RunSim(kLot, commands);
    // Checked first because replies up to index 10 are read below; quit is answered too, which
    // makes twelve.
    ASSERT_EQ(replies.size(), commands.size());
    for (std::size_t i = 0; i < replies.size(); ++i) ASSERT_TRUE(replies[i]["ok"].get<bool>()) << replies[i].dump();

    EXPECT_EQ(replies[1]["hit"], "Vehicles/CarUp");
    EXPECT_EQ(LogOf(replies[1]), std::vector<std::string>{"Mousemoving:False"});
    EXPECT_EQ(replies[1]["sounds"][0]["clip"], "tap");
    EXPECT_EQ(LogOf(replies[2]), std::vector<std::string>{"Moved to slot"});
    EXPECT_EQ(LogOf(replies[4]), (std::vector<std::string>{"COLLIDED", "Moved to slot"}));
    EXPECT_EQ(LogOf(replies[6]), (std::vector<std::string>{"HitDown", "COLLIDED", "Moved to slot"}));
    EXPECT_EQ(LogOf(replies[7]), (std::vector<std::string>{"Mousemoving:False", "Vehicle detected in front!"}));
    EXPECT_EQ(LogOf(replies[8]), std::vector<std::string>{"playing straight"});
    EXPECT_EQ(replies[8]["sounds"][0]["clip"], "hit");
    // CarUp, CarLeft and CarDown hold the three usable slots. SlotD is unoccupied but still
    // locked, so it does not count as free.
    EXPECT_EQ(LogOf(replies[9]), (std::vector<std::string>{"Mousemoving:False", "All Slots are Full"}));

    // Indexed by path so that the order of the dump does not matter. A parked vehicle is a child
    // of its slot, hence paths such as Parking/SlotA/CarUp.
    std::map<std::string, nlohmann::json> byPath;
    for (const auto& o : replies[10]["objects"]) byPath[o["path"]] = o;
    EXPECT_EQ(byPath.at("Parking")["components"]["ParkingManager"]["parkedVehicles"],
              nlohmann::json({"Parking/SlotA/CarUp", "Parking/SlotB/CarLeft", "Parking/SlotC/CarDown"}));
    for (const char* slot : {"SlotA", "SlotB", "SlotC"})
        EXPECT_TRUE(byPath.at(std::string("Parking/") + slot)["components"]["ParkingSlots"]["isOccupied"].get<bool>());
    EXPECT_FALSE(byPath.at("Parking/SlotD")["components"]["ParkingSlots"]["isOccupied"].get<bool>());
    const auto& parked = byPath.at("Parking/SlotC/CarDown");
    EXPECT_NEAR(parked["position"][0].get<double>(), 2.5, 1e-3);
    EXPECT_NEAR(parked["position"][1].get<double>(), 1.0, 1e-3);
    EXPECT_NEAR(parked["position"][2].get<double>(), 18.0, 1e-3);
    // With its collider off, a parked vehicle lets taps through to the slot.
    EXPECT_FALSE(parked["components"]["BoxCollider"]["enabled"].get<bool>());
}

}  // namespace
