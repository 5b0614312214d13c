/*
 * Checks how the parking row hands out slots and records arrivals. CheckForFreeSlot searches the
 * list in order and changes nothing; the claim is made by the tapped vehicle, and the parked list
 * grows when a vehicle arrives, so its order can differ from that of the slots.
 */
#include "game/vehicles/ParkingManager.h"

#include "game/vehicles/LotFixture.h"

#include <set>

namespace Lumo::Scripts {
namespace {

class ParkingManagerTest : public LotFixture {};

TEST_F(ParkingManagerTest, CheckForFreeSlotReturnsTheFirstUnclaimedSlotInListOrder) {
    struct Case {
        std::set<std::string> occupied;
        // An empty name stands for a null result, when every slot is taken.
        std::string expected;
    };
    const Case cases[] = {
        {{}, "SlotA"},
        {{"SlotB"}, "SlotA"},
        {{"SlotA", "SlotB"}, "SlotC"},
        {{"SlotA", "SlotC"}, "SlotB"},
        {{"SlotA", "SlotB", "SlotC"}, ""},
    };
    Start("lot");
    for (const Case& c : cases) {
        // All three flags are rewritten for each case, so one loaded scene serves them all.
        for (const char* name : {"SlotA", "SlotB", "SlotC"}) Slot(name).isOccupied = c.occupied.count(name) > 0;
        const ParkingSlots* found = Parking().CheckForFreeSlot();
        EXPECT_EQ(found ? found->gameObject->name : "", c.expected) << c.occupied.size() << " occupied";
    }
}

TEST_F(ParkingManagerTest, ATappedVehicleClaimsTheFirstFreeSlotAndTheSearchOnlyFindsIt) {
    Start("lot");
    // With B taken beforehand, the first vehicle gets A and the second must skip to C.
    Slot("SlotB").isOccupied = true;
    ASSERT_EQ(Parking().CheckForFreeSlot(), &Slot("SlotA"));
    EXPECT_FALSE(Slot("SlotA").isOccupied) << "the search itself claims nothing";
    TapCar("CarUp");
    EXPECT_EQ(Car("CarUp").Slot().Raw(), &Slot("SlotA"));
    EXPECT_TRUE(Slot("SlotA").isOccupied);
    // Lets CarUp leave the lot; until then the shared tap guard would swallow the next tap.
    Step(1.5);
    TapCar("CarLeft");
    EXPECT_EQ(Car("CarLeft").Slot().Raw(), &Slot("SlotC"));
}

TEST_F(ParkingManagerTest, VehiclesAreListedAsParkedInTheOrderTheyArriveWhateverTheOrderOfTheirSlots) {
    Start("lot");
    // The side run is long: the car sent first, to A, arrives after the one sent next, to B.
    TapCar("CarDown");
    Step(0.6);
    ASSERT_FALSE(Vehicle::isMovingStraight) << "the side run hands the tap guard back";
    TapCar("CarUp");
    Step(3.0);
    EXPECT_EQ(Car("CarDown").Slot().Raw(), &Slot("SlotA"));
    EXPECT_EQ(Car("CarUp").Slot().Raw(), &Slot("SlotB"));
    EXPECT_EQ(ParkedNames(), (std::vector<std::string>{"CarUp", "CarDown"}));
}

}  // namespace
}  // namespace Lumo::Scripts
