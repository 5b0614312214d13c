/*
 * Exercises the garage in two scenes, one with a clear door and one with vehicles standing before
 * it. A release takes the first hidden vehicle out of the queue, shows it, drives it to the end
 * point and leaves it there as the new obstacle; a tap that finds it a slot removes it and starts
 * the next release. The tests follow that cycle through the label, the count of door triggers, the
 * two vehicle lists and canMoveNext, which is false while a release runs.
 */
#include "game/vehicles/Garage.h"

#include "game/level/VehicleController.h"
#include "game/vehicles/LotFixture.h"

namespace Lumo::Scripts {
namespace {

class GarageTest : public LotFixture {
protected:
    Garage& TheGarage() { return *driver.Resolve("Vehicles/Garage").GetComponent<Garage>(); }
    std::string Label() { return TheGarage().text->GetText(); }
    int DoorOpened() { return TheGarage().animator->TriggerCount(Garage::Open); }
    std::vector<std::string> Names(const std::vector<Engine::Ref<Vehicle>>& list) {
        std::vector<std::string> names;
        for (const auto& v : list) names.push_back(v->gameObject->name);
        return names;
    }
    /// Steps until the garage is ready again (a release lasts 0.5 s).
    void WaitForRelease() {
        // The limit of 120 frames is one second, twice the length of a release, so a garage that
        // never gets ready fails the assertion instead of hanging the test.
        for (int frame = 0; frame < 120 && !TheGarage().canMoveNext; ++frame) driver.StepFrame();
        ASSERT_TRUE(TheGarage().canMoveNext);
    }
};

TEST_F(GarageTest, CreationCollectsTheHiddenVehiclesInsideAndTellsEveryVehicleItsGarage) {
    // Load runs no frame, so the lists checked here were filled at creation, before any release
    // could change them.
    Load("garage_blocked");
    Garage& garage = TheGarage();
    EXPECT_EQ(Names(garage.vehicles), (std::vector<std::string>{"Queued0", "Queued1", "Queued2"}));
    EXPECT_EQ(Names(garage.obstacle), (std::vector<std::string>{"ObstacleLeft", "ObstacleRight"}));
    for (const char* name : {"Queued0", "Queued1", "Queued2", "ObstacleLeft", "ObstacleRight"})
        EXPECT_EQ(Car(name).garage.Raw(), &garage) << name;
    // A vehicle that is neither queued nor in the obstacle list gets no garage.
    EXPECT_FALSE(Car("Below").garage.IsSet());
    // Three queued, two obstacles and Below make six.
    EXPECT_EQ(VehicleController::instance->vehicles.size(), 6u) << "the queued vehicles are in the roster";
}

TEST_F(GarageTest, AClearDoorLetsTheFirstVehicleOutWithAScalePopWhileItsTapsAreIgnored) {
    Start("garage");
    Garage& garage = TheGarage();
    Vehicle& first = Car("Queued0");
    EXPECT_EQ(Label(), "2") << "3 inside, one on its way out";
    EXPECT_EQ(DoorOpened(), 1);
    EXPECT_FALSE(garage.canMoveNext);

    // The two steps bracket the door time: 0.18 s leaves the vehicle hidden, 0.21 s in all shows
    // it.
    Step(0.18);
    EXPECT_FALSE(first.gameObject->ActiveSelf()) << "the door opens for 0.2 s first";
    Step(0.03);
    ASSERT_TRUE(first.gameObject->ActiveSelf());

    TapCar("Queued0");
    EXPECT_EQ(Lines().back(), "Mousemoving:False");
    EXPECT_FALSE(first.Slot().IsSet()) << "the garage is still letting it out";

    const glm::vec3 bodyScale(1.8f, 1.0f, 3.0f);
    float pop = 0.0f;
    Engine::Transform& body = *first.transform->GetChild(0);
    // The largest deviation is sampled frame by frame, because the scale is back to normal by the
    // end and a final check alone would miss the pop. The scale is read from the vehicle's first
    // child, not from its own transform.
    for (int frame = 0; frame < 40 && !garage.canMoveNext; ++frame) {
        driver.StepFrame();
        pop = std::max(pop, glm::distance(body.localScale, bodyScale));
    }
    ASSERT_TRUE(garage.canMoveNext);
    EXPECT_GT(pop, 0.01f);
    EXPECT_LT(glm::distance(body.localScale, bodyScale), 1e-4f);
    EXPECT_NEAR(world.Time(), 0.5, 2.5 / 120.0) << "0.2 s of door and 0.3 s of driving out";
    EXPECT_LT(glm::distance(first.transform->Position(), garage.endPoint->Position()), 1e-4f);
    // The end point becomes the vehicle's home, which is where a later bounce brings it back to.
    EXPECT_EQ(first.originalPosition, garage.endPoint->Position());
    // The vehicle just let out now stands before the door itself, so it holds back the next one
    // until it is sent off.
    EXPECT_EQ(Names(garage.obstacle), std::vector<std::string>{"Queued0"});
    EXPECT_EQ(Names(garage.vehicles), (std::vector<std::string>{"Queued1", "Queued2"}));
    EXPECT_EQ(Label(), "2");
}

TEST_F(GarageTest, SendingTheReleasedVehicleOffLetsTheNextOneOutOnlyWhenItFoundASlot) {
    for (const bool slotFree : {true, false}) {
        SCOPED_TRACE(slotFree ? "a slot is free" : "every slot is taken");
        Start("garage");
        WaitForRelease();
        // The slots are filled after the release, so it is the tap that meets a full lot.
        if (!slotFree)
            for (const char* name : {"SlotA", "SlotB", "SlotC"}) Slot(name).isOccupied = true;
        TapCar("Queued0");
        EXPECT_EQ(Count("All Slots are Full"), slotFree ? 0 : 1);
        // Three were inside: the first release leaves 2, and the second, started by a successful
        // tap, leaves 1.
        EXPECT_EQ(Label(), slotFree ? "1" : "2");
        EXPECT_EQ(DoorOpened(), slotFree ? 2 : 1);
        EXPECT_EQ(TheGarage().obstacle.empty(), slotFree);
        Step(0.25);
        EXPECT_EQ(Car("Queued1").gameObject->ActiveSelf(), slotFree);
    }
}

TEST_F(GarageTest, AnEmptiedGarageShowsZeroAndReleasesNothingMore) {
    Start("garage");
    for (const char* name : {"Queued0", "Queued1", "Queued2"}) {
        WaitForRelease();
        TapCar(name);
        // Long enough for the tapped vehicle to leave the lot and return the shared tap guard,
        // without which the next tap would be ignored.
        Step(0.7);
        ASSERT_FALSE(Vehicle::isMovingStraight);
    }
    EXPECT_EQ(Label(), "0");
    EXPECT_EQ(DoorOpened(), 3);
    EXPECT_TRUE(TheGarage().vehicles.empty());
    // With nobody left inside, neither call may open the door, take the label below zero or leave
    // canMoveNext false.
    TheGarage().RemoveObstacle(&Car("Queued2"));
    TheGarage().EnableNextVehicle();
    Step(0.5);
    EXPECT_EQ(DoorOpened(), 3);
    EXPECT_EQ(Label(), "0");
    EXPECT_TRUE(TheGarage().canMoveNext);
    Step(3.0);
    EXPECT_EQ(ParkedNames(), (std::vector<std::string>{"Queued0", "Queued1", "Queued2"}));
}

TEST_F(GarageTest, ABlockedDoorOpensOnlyOnceEveryObstacleHasLeftAndABounceEndsAtTheEndPoint) {
    Start("garage_blocked");
    Garage& garage = TheGarage();
    EXPECT_EQ(Label(), "3");
    EXPECT_EQ(DoorOpened(), 0);
    EXPECT_TRUE(garage.canMoveNext);

    TapCar("ObstacleLeft");
    EXPECT_EQ(Names(garage.obstacle), std::vector<std::string>{"ObstacleRight"});
    EXPECT_EQ(Label(), "3");
    Step(2.0);
    EXPECT_FALSE(Car("Queued0").gameObject->ActiveSelf());

    TapCar("ObstacleRight");
    EXPECT_EQ(Label(), "2") << "the same tap opens the door";
    EXPECT_EQ(DoorOpened(), 1);
    WaitForRelease();
    Step(2.0);

    // The released vehicle bumps into the car below it and returns to the end point.
    Vehicle& first = Car("Queued0");
    TapCar("Queued0");
    EXPECT_EQ(Count("Vehicle detected in front!"), 1);
    // A bump of 0.2 s and a return of 0.3 s both fit into this second.
    Step(1.0);
    EXPECT_EQ(Count("playing straight"), 1);
    EXPECT_LT(glm::distance(first.transform->Position(), garage.endPoint->Position()), 1e-4f);
    EXPECT_EQ(Names(garage.obstacle), std::vector<std::string>{"Queued0"}) << "a blocked tap leaves it an obstacle";
    EXPECT_EQ(DoorOpened(), 1);
}

}  // namespace
}  // namespace Lumo::Scripts
