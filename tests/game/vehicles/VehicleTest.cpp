/*
 * Follows a vehicle through its whole life in the lot: the first frame, the tap, the bump or the
 * straight exit, the border route into a slot, the filling of its seats and the departure. A tap
 * is accepted while the static isMovingStraight is false and the vehicle is not on its way; the
 * vehicle then bumps into a standing blocker or claims a slot and drives out. The guard is handed
 * back when it leaves the lot or has returned home. The tests time these phases in frames and read
 * them from the log lines, the recorded sounds and the slot flags.
 */
#include "game/vehicles/Vehicle.h"

#include "engine/audio/AudioSource.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/physics/BoxCollider.h"
#include "game/flow/GameManager.h"
#include "game/level/EventManager.h"
#include "game/level/VehicleController.h"
#include "game/passengers/PlayerManager.h"
#include "game/presentation/Helper.h"
#include "game/vehicles/LotFixture.h"

#include <glm/gtx/quaternion.hpp>

namespace Lumo::Scripts {
namespace {

// Loops that count time with this rely on driver.StepFrame advancing the world by the same 1/120
// s.
constexpr double kFrame = 1.0 / 120.0;

float AngleBetween(const glm::quat& a, const glm::quat& b) {
    // The dot product of two unit quaternions is the cosine of half the angle between them: for a
    // quarter turn it is 0.7071, acos gives 45 degrees and doubling gives 90. The absolute value
    // is needed because q and -q are the same rotation, and the minimum keeps a rounded 1.0000001
    // from making acos return NaN.
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
}

class VehiclePlayTest : public LotFixture {
protected:
    bool InRoster(const std::string& name) {
        const auto& roster = VehicleController::instance->vehicles;
        // Compares references to the object, so the name matters just for finding the vehicle.
        return std::find(roster.begin(), roster.end(), Engine::Ref<Vehicle>(&Car(name))) != roster.end();
    }
    std::size_t HitEffects() {
        std::size_t n = 0;
        // Looks at root objects alone, which is where a hit effect appears; one attached below
        // another object would not be counted.
        for (Engine::GameObject* root : world.Roots())
            if (root->GetComponent<Engine::ParticleEffect>()) ++n;
        return n;
    }
    /// Steps frame by frame until `line` has been written `times` times; false after `limit` seconds.
    bool StepUntil(const std::string& line, long times = 1, double limit = 5.0) {
        // The count is tested before each step, so a line already written returns true without
        // advancing the world. Since it runs from the loading of the scene, a caller waiting for a
        // repeat must ask for the higher number.
        for (double t = 0.0; t < limit; t += kFrame) {
            if (Count(line) >= times) return true;
            driver.StepFrame();
        }
        // Covers a line written by the very last frame, which the loop no longer looks at.
        return Count(line) >= times;
    }
    /// Parks `name` in the first free slot through a tap.
    void Park(const std::string& name) {
        TapCar(name);
        // One more than the lines written so far, so vehicles parked earlier do not satisfy the
        // wait.
        ASSERT_TRUE(StepUntil("Moved to slot", Count("Moved to slot") + 1));
        Step(0.3);
    }
};

// --- first frame and tap ---

TEST_F(VehiclePlayTest, TheFirstFrameRecordsHomeAndScaleClearsTheTapGuardAndKeepsOnlyTheHeading) {
    // Load leaves the first frame to the test, so the tilt, the scale and the guard can be set
    // before it runs.
    Load("lot");
    Vehicle& car = Car("CarUp");
    car.transform->SetEulerAngles({10.0f, 45.0f, 5.0f});
    car.transform->localScale = glm::vec3(0.8f);
    // The guard is static and outlives a scene. Left set by an earlier level, it would make every
    // tap of the next one be ignored.
    Vehicle::isMovingStraight = true;
    Step(kFrame);
    const glm::vec3 euler = car.transform->EulerAngles();
    EXPECT_NEAR(euler.x, 0.0f, 1e-3f);
    EXPECT_NEAR(euler.y, 45.0f, 1e-3f);
    EXPECT_NEAR(euler.z, 0.0f, 1e-3f);
    EXPECT_EQ(car.originalPosition, car.transform->Position());
    EXPECT_EQ(car.ogScale, glm::vec3(0.8f));
    EXPECT_FALSE(Vehicle::isMovingStraight);

    Vehicle& other = Car("CarLeft");
    other.transform->SetEulerAngles({0.0f, 270.0f, 20.0f});
    other.OnValidate();
    // Compared as rotations, since the same heading can be written with different Euler angles,
    // such as 270 and -90.
    EXPECT_NEAR(AngleBetween(other.transform->Rotation(), Engine::Transform::FromEuler({0, 270, 0})), 0.0f, 1e-2f);
}

TEST_F(VehiclePlayTest, AFreeVehicleClaimsItsSlotAndDrivesStraightOutAtTwelveUnitsPerSecond) {
    Start("lot");
    Vehicle& car = Car("CarUp");
    TapCar("CarUp");
    EXPECT_EQ(Lines().front(), "Mousemoving:False");
    EXPECT_EQ(Played("tap"), 1);
    EXPECT_FLOAT_EQ(sounds->OneShots().back().volume, 0.5f);
    EXPECT_TRUE(Slot("SlotA").isOccupied);
    EXPECT_TRUE(car.HoldsSlotClaim());
    EXPECT_TRUE(Vehicle::isMovingStraight);
    EXPECT_TRUE(car.isMovingForward);
    EXPECT_TRUE(car.GetComponent<Engine::AudioSource>()->enabled);
    ASSERT_TRUE(car.movingZdir.IsPlaying());

    // 30 units ahead at 12 per second is a 2.5 s move with the default ease (OutQuad).
    Step(0.1);
    // After 0.1 s the fraction is 0.04, the eased value 0.04 * 1.96 = 0.0784, and the car should
    // stand at z = 2.352.
    const float x = 0.1f / 2.5f;
    EXPECT_NEAR(car.transform->Position().z, 30.0f * (-x * (x - 2.0f)), 1e-3f);
    EXPECT_FLOAT_EQ(car.transform->Position().x, -6.0f);
}

TEST_F(VehiclePlayTest, ABlockedTapBumpsBouncesBackAndIgnoresTapsUntilItIsHome) {
    Start("lot");
    Vehicle& car = Car("CarBlocked");
    Vehicle& blocker = Car("Blocker");
    const glm::vec3 home = car.transform->Position();
    const glm::quat blockerTurn = blocker.transform->Rotation();
    TapCar("CarBlocked");
    EXPECT_EQ(Count("Vehicle detected in front!"), 1);
    EXPECT_TRUE(Vehicle::isMovingStraight);
    EXPECT_TRUE(car.isMovingForward);
    EXPECT_FALSE(car.Slot().IsSet()) << "a bump looks for no slot";

    // The bump: 0.2 s of InQuad to one unit past the van's face (z = -2), 5 units ahead.
    double contactAt = -1.0;
    // 24 frames are the full 0.2 s of the bump, so contact has to come within them.
    for (int frame = 1; frame <= 24 && contactAt < 0.0; ++frame) {
        driver.StepFrame();
        // Six frames are a quarter of the bump. InQuad squares that to 0.0625, so the car has
        // covered 0.3125 of its 5 units and stands at z = -5.6875.
        if (frame == 6) {
            EXPECT_NEAR(car.transform->Position().z, -6.0f + 5.0f * 0.25f * 0.25f, 1e-3f);
        }
        if (Count("playing straight") == 1) contactAt = frame * kFrame;
    }
    ASSERT_GT(contactAt, 0.0) << "the bump reaches the blocker within its 0.2 s";
    EXPECT_EQ(Played("hit"), 1);
    EXPECT_FALSE(car.GetComponent<Engine::AudioSource>()->enabled);
    EXPECT_EQ(HitEffects(), 1u);
    // The counter is 1 while the return runs and back to 0 once the car is home.
    EXPECT_EQ(Vehicle::counter, 1);

    // Until the 0.3 s return has ended, every tap is ignored.
    float blockerShake = 0.0f;
    float farthestBack = car.transform->Position().z;
    // 30 frames are 0.25 s, which stays inside the 0.3 s return, so the tap that follows still
    // meets the guard.
    for (int frame = 0; frame < 30; ++frame) {
        driver.StepFrame();
        blockerShake = std::max(blockerShake, AngleBetween(blocker.transform->Rotation(), blockerTurn));
        // The car faces towards larger z, so a smaller z than at home means it has swung past its
        // place.
        farthestBack = std::min(farthestBack, car.transform->Position().z);
    }
    EXPECT_LT(farthestBack, home.z - 0.05f) << "OutBack overshoots home before settling";
    TapCar("CarUp");
    EXPECT_EQ(Lines().back(), "Mousemoving:True");
    EXPECT_FALSE(Car("CarUp").Slot().IsSet());
    EXPECT_GT(blockerShake, 0.1f) << "the struck vehicle shakes";
    EXPECT_LT(AngleBetween(blocker.transform->Rotation(), blockerTurn), 1e-3f) << "and ends as it stood";

    // Together with the 0.25 s above this passes the end of the return.
    Step(0.1);
    EXPECT_FALSE(Vehicle::isMovingStraight);
    EXPECT_EQ(Vehicle::counter, 0);
    EXPECT_FALSE(car.isMovingForward);
    EXPECT_LT(glm::distance(car.transform->Position(), home), 1e-4f);
    EXPECT_EQ(Played("hit"), 1) << "one hit sound per bump";
    EXPECT_EQ(Count("playing straight"), 1);

    TapCar("CarUp");
    EXPECT_EQ(Car("CarUp").Slot().Raw(), &Slot("SlotA")) << "taps count again once the bump is over";
    Step(0.5);
    EXPECT_EQ(HitEffects(), 0u) << "the effect has removed itself";
}

TEST_F(VehiclePlayTest, ARayThatMeetsNoStandingVehicleDoesNotBlock) {
    struct Case {
        const char* name;
        const char* tapped;
        const char* movingForward;
    };
    const Case cases[] = {
        {"the ray meets only the upper border", "CarUp", nullptr},
        {"the vehicle in front is moving forward itself", "CarBlocked", "Blocker"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start("lot");
        // The blocker is marked as moving but stays where it is, so the ray still meets it and the
        // flag alone decides.
        if (c.movingForward) Car(c.movingForward).isMovingForward = true;
        TapCar(c.tapped);
        EXPECT_EQ(Count("Vehicle detected in front!"), 0);
        EXPECT_EQ(Car(c.tapped).Slot().Raw(), &Slot("SlotA"));
        EXPECT_TRUE(Slot("SlotA").isOccupied);
    }
}

TEST_F(VehiclePlayTest, AStraightExitThatGrazesAVehicleFreesItsSlotAndReturnsHome) {
    Start("lot");
    Vehicle& car = Car("CarGraze");
    const glm::vec3 home = car.transform->Position();
    // The ray ahead is clear, so the slot is claimed at once; the car's body is wider than the ray
    // and touches the other vehicle on the way.
    TapCar("CarGraze");
    ASSERT_TRUE(Slot("SlotA").isOccupied);
    ASSERT_TRUE(StepUntil("playing straight"));
    EXPECT_FALSE(Slot("SlotA").isOccupied);
    EXPECT_FALSE(car.HoldsSlotClaim());
    EXPECT_EQ(Count("Vehicle detected in front!"), 0) << "the ray passed the grazed vehicle";
    Step(0.35);
    EXPECT_LT(glm::distance(car.transform->Position(), home), 1e-4f);
    // The reference outlives the claim. Code that frees or reuses a slot must therefore ask
    // HoldsSlotClaim and not whether Slot is set.
    EXPECT_EQ(car.Slot().Raw(), &Slot("SlotA")) << "the slot found is kept";
    TapCar("CarUp");
    EXPECT_EQ(Car("CarUp").Slot().Raw(), &Slot("SlotA"));
}

TEST_F(VehiclePlayTest, ATapWithEverySlotTakenOnlyWritesItsLine) {
    Start("lot");
    for (const char* name : {"SlotA", "SlotB", "SlotC"}) Slot(name).isOccupied = true;
    Vehicle& car = Car("CarUp");
    const glm::vec3 home = car.transform->Position();
    TapCar("CarUp");
    // The full line comes after the guard line and nothing follows: no sound, no movement and no
    // claim that would have to be undone.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Mousemoving:False", "All Slots are Full"}));
    Step(0.5);
    EXPECT_EQ(car.transform->Position(), home);
    EXPECT_FALSE(Vehicle::isMovingStraight);
    EXPECT_FALSE(car.isMovingForward);
    EXPECT_FALSE(car.HoldsSlotClaim());
    EXPECT_FALSE(car.Slot().IsSet());
    EXPECT_FALSE(car.GetComponent<Engine::AudioSource>()->enabled);
    EXPECT_EQ(Played("tap"), 0);
}

TEST_F(VehiclePlayTest, TapsAfterTheLevelIsLostOrThroughTheInterfaceAreIgnored) {
    Start("lot");
    GameManager::instance->gameOver = true;
    TapCar("CarUp");
    EXPECT_FALSE(Car("CarUp").Slot().IsSet());
    GameManager::instance->gameOver = false;

    // A rewarded advert's stand-in covers the whole screen.
    Tap("Parking/SlotD");
    TapCar("CarUp");
    EXPECT_FALSE(Car("CarUp").Slot().IsSet());
    EXPECT_EQ(Count("Mousemoving:False"), 2) << "ignored taps are still logged";
}

// A tap on a vehicle that has left the lot used to find no blocker on the road, claim a second
// slot and start a second straight exit from there: the vehicle ended on the grass, and the first
// slot stayed claimed with nobody on the way to it.
TEST_F(VehiclePlayTest, AVehicleOnItsRouteIgnoresTapsAndParksOnceInItsFirstSlot) {
    struct Case {
        const char* car;
        const char* moment;
        bool (*reached)(const Vehicle&);
    };
    // The flags tell the stretches of the route apart. An upper or side border sets IsCollided
    // straight away, while the lower edge first clears CanCollideWitOtherVehicle, which leaves a
    // span between the two for CarDown.
    const Case cases[] = {
        {"CarUp", "on the slot approach after the upper border", [](const Vehicle& v) { return v.IsCollided(); }},
        {"CarLeft", "on the road approach after a side border", [](const Vehicle& v) { return v.IsCollided(); }},
        {"CarDown", "on the side run after the lower edge",
         [](const Vehicle& v) { return !v.CanCollideWitOtherVehicle() && !v.IsCollided(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.car) + " " + c.moment);
        Start("lot");
        Vehicle& car = Car(c.car);
        TapCar(c.car);
        // At most 600 frames, or 5 s, before the assertion below reports that the moment never
        // came.
        for (int frame = 0; frame < 600 && !c.reached(car); ++frame) driver.StepFrame();
        ASSERT_TRUE(c.reached(car));
        ASSERT_FALSE(Vehicle::isMovingStraight) << "the tap guard is handed back on leaving the lot";
        EXPECT_TRUE(car.IsOnItsWay());

        TapCar(c.car);
        EXPECT_EQ(Lines().back(), "Mousemoving:False") << "the tap is still logged, and nothing else";
        // A second claim would have landed on SlotB, the next free one.
        EXPECT_FALSE(Slot("SlotB").isOccupied);
        EXPECT_EQ(Played("tap"), 1);
        Step(4.0);
        EXPECT_EQ(ParkedNames(), std::vector<std::string>{c.car});
        EXPECT_EQ(car.transform->Parent(), Slot("SlotA").transform);
        EXPECT_FALSE(Slot("SlotB").isOccupied);
        EXPECT_EQ(Count("Moved to slot"), 1);
    }
}

// A parked vehicle's box collider is off, so a finger cannot reach it; a tap handed to it all the
// same must not send it out of its slot or away from the exit.
TEST_F(VehiclePlayTest, AVehicleInItsSlotOrDepartingIgnoresTaps) {
    Start("lot");
    Park("CarUp");
    Vehicle& car = Car("CarUp");
    EXPECT_TRUE(car.IsOnItsWay());
    // Called directly, because a tap through the camera would pass the parked vehicle and reach
    // its slot.
    car.OnMouseDown();
    EXPECT_EQ(Lines().back(), "Mousemoving:False");
    EXPECT_FALSE(Slot("SlotB").isOccupied);
    EXPECT_FALSE(car.movingZdir.IsPlaying()) << "no second straight exit";

    // Fills all four seats, which starts the one-second wait before departure.
    for (int i = 0; i < 4; ++i) world.CreateObject("Passenger", car.GetFreeSeat());
    // Just past that second: the car is backing out and its slot is still taken.
    Step(1.05);
    ASSERT_TRUE(Slot("SlotA").isOccupied) << "backing out";
    car.OnMouseDown();
    // Backing out takes about 0.1 s, so by now the slot is free and the car is heading for the
    // exit.
    Step(0.3);
    ASSERT_TRUE(ParkedNames().empty()) << "driving to the exit";
    car.OnMouseDown();
    for (const char* name : {"SlotA", "SlotB", "SlotC"}) EXPECT_FALSE(Slot(name).isOccupied) << name;
    Step(3.0);
    EXPECT_FALSE(car.gameObject->ActiveSelf());
    EXPECT_LT(glm::distance(car.transform->Position(), ParkingManager::instance->exitPoint->Position()), 1e-3f);
    // One line from the tap that parked it and one from each of the three calls above.
    EXPECT_EQ(Count("Mousemoving:False"), 4);
    EXPECT_EQ(Played("tap"), 1);
}

TEST_F(VehiclePlayTest, AnAcceptedTapMovesTheTutorialHandBeforeTheBumpTest) {
    Start("lot");
    Engine::GameObject* tutorial = world.CreateObject("Helper");
    world.CreateObject("Hand", &tutorial->transform);
    auto* label = tutorial->AddComponent<Engine::Text>();
    auto* helper = tutorial->AddComponent<Helper>();
    helper->handIcon = tutorial->Child(0);
    helper->info = label;
    TapCar("CarBlocked");
    EXPECT_EQ(helper->Count(), 1) << "a tap that bumps still advances the tutorial";
    // The bump is still under way, so the shared guard turns this tap down before the tutorial
    // hears of it.
    TapCar("CarUp");
    EXPECT_EQ(helper->Count(), 1) << "an ignored tap does not";

    // The bump must be over before the next tap, and the destroyed tutorial gets a frame to go
    // away before its static instance is tested.
    Step(1.0);
    world.Destroy(tutorial);
    Step(kFrame);
    ASSERT_FALSE(Helper::instance.Alive());
    // Log::Count covers every line written, not errors alone, which is why the tap's own line adds
    // one.
    const std::size_t errors = Engine::Log::Count();
    TapCar("CarUp");
    EXPECT_EQ(Car("CarUp").Slot().Raw(), &Slot("SlotA")) << "without a living tutorial the tap goes on";
    EXPECT_EQ(Engine::Log::Count(), errors + 1) << "only the tap's own line";
}

// The known fault: a vehicle contact freed the slot named by `slot` even when that reference was
// stale, so a second vehicle could be sent into a slot another vehicle had parked in.
TEST_F(VehiclePlayTest, AStaleSlotReferenceIsNotFreedOnALaterContact) {
    struct Case {
        const char* name;
        bool struck;
    };
    for (const Case c : {Case{"the vehicle is struck", true}, Case{"the vehicle bumps while blocked", false}}) {
        SCOPED_TRACE(c.name);
        Start("lot");
        // Sets up the stale reference: CarGraze claims SlotA, touches its neighbour, gives up the
        // claim and goes home still pointing at SlotA. CarUp then claims the same slot and parks
        // there.
        TapCar("CarGraze");
        ASSERT_TRUE(StepUntil("playing straight"));
        Step(0.4);
        ASSERT_EQ(Car("CarGraze").Slot().Raw(), &Slot("SlotA"));
        Park("CarUp");
        ASSERT_EQ(Car("CarUp").Slot().Raw(), &Slot("SlotA"));

        if (c.struck) {
            // The contact comes from outside here: Striker runs into the waiting CarGraze. In the
            // other case CarGraze itself does the bumping.
            TapCar("Striker");
        } else {
            // Another vehicle now stands in the grazer's way.
            Car("Grazed").transform->SetPosition({6.0f, 0.5f, 0.0f});
            TapCar("CarGraze");
        }
        ASSERT_EQ(Count("Vehicle detected in front!"), 1);
        // The first such line came from the graze, so the second marks the contact under test.
        ASSERT_TRUE(StepUntil("playing straight", 2));
        Step(0.4);
        EXPECT_TRUE(Slot("SlotA").isOccupied) << "CarUp still stands there";

        Park("CarLeft");
        EXPECT_EQ(Car("CarLeft").Slot().Raw(), &Slot("SlotB"));
        // A second vehicle sent into the occupied slot would make it six.
        EXPECT_EQ(Slot("SlotA").transform->ChildCount(), 5u) << "four slot children and one vehicle";
    }
}

TEST_F(VehiclePlayTest, CheckForObstaclesNeedsBothDiagonalsToHitAndAStandingVehicleOnOne) {
    struct Case {
        std::vector<std::string> hidden;
        bool expected;
        const char* line;
    };
    // The hidden objects decide what the two diagonal rays from CarBlocked can meet. With all in
    // place a vehicle on the left counts; without CarLeft and CarUp the one on the right does.
    // With Grazed gone as well, no vehicle is found. In the last case the left-hand vehicles are
    // back, but the right ray has nothing to hit, and one hit alone is not enough.
    const Case cases[] = {
        {{}, true, "Vehicle detected on the left!"},
        {{"Vehicles/CarLeft", "Vehicles/CarUp"}, true, "Vehicle detected on the right!"},
        {{"Vehicles/CarLeft", "Vehicles/CarUp", "Vehicles/Grazed"}, false, nullptr},
        {{"Borders", "Vehicles/Grazed"}, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.hidden));
        Start("lot");
        for (const auto& path : c.hidden) driver.Resolve(path).SetActive(false);
        const std::size_t mark = Engine::Log::Count();
        EXPECT_EQ(Car("CarBlocked").CheckForObstacles(), c.expected);
        // Read from the raw log, not through Lines, so that any unexpected line fails the
        // comparison too.
        const auto lines = Engine::Log::Since(mark);
        EXPECT_EQ(lines, c.line ? std::vector<std::string>{c.line} : std::vector<std::string>{});
    }
}

// --- route ---

TEST_F(VehiclePlayTest, EveryBorderRouteEndsParkedInTheClaimedSlot) {
    struct Case {
        const char* car;
        std::vector<std::string> route;
    };
    const Case cases[] = {
        {"CarUp", {"Moved to slot"}},
        {"CarLeft", {"COLLIDED", "Moved to slot"}},
        {"CarDown", {"HitDown", "COLLIDED", "Moved to slot"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.car);
        Start("lot");
        Vehicle& car = Car(c.car);
        // Set after the first frame, so the size of one checked below must come from the route and
        // cannot be left over from the scene.
        car.transform->localScale = glm::vec3(0.8f);
        TapCar(c.car);
        Step(4.0);
        std::vector<std::string> route = Lines();
        ASSERT_EQ(route.front(), "Mousemoving:False");
        // The tap's own line is the same for every car; what remains is the route.
        route.erase(route.begin());
        EXPECT_EQ(route, c.route);
        EXPECT_EQ(car.transform->Parent(), Slot("SlotA").transform);
        // The stop point of SlotA, the same for every route, because each case starts with all
        // slots free.
        EXPECT_LT(glm::distance(car.transform->Position(), glm::vec3(-7.5f, 1.0f, 18.0f)), 1e-3f);
        EXPECT_LT(AngleBetween(car.transform->Rotation(), Slot("SlotA").stopPoint->Rotation()), 0.01f);
        EXPECT_EQ(car.transform->localScale, glm::vec3(1.0f));
        EXPECT_EQ(car.newScale, glm::vec3(1.0f));
        EXPECT_FALSE(car.GetComponent<Engine::BoxCollider>()->enabled);
        EXPECT_FALSE(car.GetComponent<Engine::AudioSource>()->enabled);
        EXPECT_FALSE(car.transform->Find("Roof")->gameObject->ActiveSelf());
        EXPECT_EQ(ParkedNames(), std::vector<std::string>{c.car});
        EXPECT_FALSE(InRoster(c.car));
        EXPECT_TRUE(car.IsCollided());
        EXPECT_FALSE(car.CanCollideWitOtherVehicle());
        // The flag stays set after parking, unlike the shared guard, which is clear again by then.
        EXPECT_TRUE(car.isMovingForward);
        EXPECT_FALSE(Vehicle::isMovingStraight);
    }
}

TEST_F(VehiclePlayTest, TheLowerEdgeSendsTheVehicleLeftAlongTheBottomOntoTheLeftBorder) {
    Start("lot");
    Vehicle& car = Car("CarDown");
    TapCar("CarDown");
    ASSERT_TRUE(StepUntil("HitDown"));
    EXPECT_FALSE(InRoster("CarDown"));
    EXPECT_FALSE(Vehicle::isMovingStraight) << "the side run hands the tap guard back";
    EXPECT_FALSE(car.CanCollideWitOtherVehicle());
    EXPECT_FALSE(car.IsCollided());
    // The side run must change x alone, so z is compared with its value at the lower edge.
    const float bottom = car.transform->Position().z;
    Step(0.15);
    EXPECT_LT(AngleBetween(car.transform->Rotation(), Engine::Transform::FromEuler({0, 270, 0})), 0.01f)
        << "it faces the left border";
    EXPECT_FLOAT_EQ(car.transform->Position().z, bottom);
    ASSERT_TRUE(StepUntil("COLLIDED"));
    EXPECT_TRUE(car.IsCollided());
    EXPECT_LT(car.transform->Position().x, -18.0f);
    Step(2.0);
    EXPECT_EQ(Count("COLLIDED"), 1) << "the upper border it crosses on the way is ignored";
    EXPECT_EQ(ParkedNames(), std::vector<std::string>{"CarDown"});
}

// Counts arrivals. It is a component because the event is given an object together with one of its
// member functions.
class ArrivalListener : public Engine::Component {
public:
    int heard = 0;
    void Heard() { ++heard; }
};

TEST_F(VehiclePlayTest, AnArrivalTellsThePassengersOnlyWhileNoBoardingRuns) {
    for (const bool boarding : {false, true}) {
        SCOPED_TRACE(boarding ? "boarding" : "idle");
        Start("lot");
        auto* listener = world.CreateObject("Listener")->AddComponent<ArrivalListener>();
        EventManager::OnNewVehArrived.Add(listener, &ArrivalListener::Heard);
        // This flag is what the vehicle takes as a sign that boarding is running.
        PlayerManager::instance->isColormatched = boarding;
        Park("CarUp");
        EXPECT_EQ(listener->heard, boarding ? 0 : 1);
        // The event is static and does not go with the scene, so the listener has to be removed
        // before the next Start replaces the world's objects.
        EventManager::OnNewVehArrived.Remove(listener, &ArrivalListener::Heard);
    }
}

TEST_F(VehiclePlayTest, TappingAParkedVehicleReachesItsSlotInstead) {
    Start("lot");
    Park("CarUp");
    const std::size_t mark = Engine::Log::Count();
    // Run directly because Tap insists that the named object is hit, while here the collider is
    // off and the tap must land on the slot.
    const nlohmann::json reply = driver.Run("tap Parking/SlotA/CarUp");
    ASSERT_TRUE(reply["ok"].get<bool>()) << reply.dump();
    EXPECT_EQ(reply["hit"], "Parking/SlotA");
    EXPECT_TRUE(Engine::Log::Since(mark).empty());
}

// --- seats and departure ---

TEST_F(VehiclePlayTest, GetFreeSeatHandsOutSeatsWithoutAChildInOrder) {
    Start("lot");
    Vehicle& car = Car("CarUp");
    // A child put there by level data makes seat 1 count as taken although no passenger claimed
    // it.
    world.CreateObject("Luggage", car.seats[1].Get());
    std::vector<Engine::Transform*> claimed;
    for (int i = 0; i < 4; ++i) {
        Engine::Transform* seat = car.GetFreeSeat();
        // A seat is free while it has no child, so each claim must be followed by a passenger
        // placed on it before the next seat is asked for.
        if (seat) world.CreateObject("Passenger", seat);
        claimed.push_back(seat);
    }
    EXPECT_EQ(claimed,
              (std::vector<Engine::Transform*>{car.seats[0].Get(), car.seats[2].Get(), car.seats[3].Get(), nullptr}));
    // Claims are counted, not occupied seats: three claims never reach the four seats, so the car
    // does not become full and does not leave.
    EXPECT_EQ(car.playersInSeat, 3);
    EXPECT_FALSE(car.isFull) << "a seat taken by level data never fills";
    Step(2.0);
    EXPECT_EQ(Played("full"), 0);
}

TEST_F(VehiclePlayTest, AFullVehicleLeavesOnceASecondAfterItsLastSeatWasClaimed) {
    Start("lot");
    Park("CarLeft");
    Vehicle& car = Car("CarLeft");
    // With B and C taken, a tap on another car reveals whether SlotA is still held.
    Slot("SlotB").isOccupied = true;
    Slot("SlotC").isOccupied = true;
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(car.isFull);
        world.CreateObject("Passenger", car.GetFreeSeat());
    }
    EXPECT_TRUE(car.isFull);
    EXPECT_EQ(car.playersInSeat, 4);

    // 0.99 s and the 0.02 s below bracket the one-second wait.
    Step(0.99);
    EXPECT_EQ(car.transform->Parent(), Slot("SlotA").transform) << "still waiting";
    EXPECT_EQ(Played("full"), 0);
    EXPECT_EQ(GameManager::instance->winCount, 0);
    Step(0.02);
    EXPECT_EQ(Played("full"), 1);
    EXPECT_EQ(Played("moving"), 1);
    EXPECT_EQ(GameManager::instance->winCount, 1) << "the departure is reported in the same step";

    // Backing out to the enter point at its own height: still parked, the slot still taken.
    TapCar("CarUp");
    EXPECT_EQ(Lines().back(), "All Slots are Full");
    int frames = 0;
    for (; Slot("SlotA").isOccupied && frames < 60; ++frames) {
        // Holds for each frame of backing out: the car stays in the parked list until the same
        // moment its slot is freed.
        ASSERT_EQ(ParkedNames(), std::vector<std::string>{"CarLeft"});
        driver.StepFrame();
    }
    // Three units at 30 per second are 0.1 s, or 12 frames, part of which has passed before the
    // loop begins.
    EXPECT_NEAR(frames, 11, 1) << "3 units at 30 per second";
    EXPECT_LT(glm::distance(car.transform->Position(), glm::vec3(-7.5f, 1.0f, 15.0f)), 1e-3f);

    // Then the drive to the exit, with a short move back first (InBack).
    EXPECT_TRUE(ParkedNames().empty());
    EXPECT_EQ(car.transform->Parent(), nullptr);
    EXPECT_FALSE(car.CanCollideWitOtherVehicle());
    float lowest = car.transform->Position().x;
    for (int frame = 0; frame < 12; ++frame) {
        driver.StepFrame();
        // InBack first moves against the direction of travel, so x falls below the start at -7.5
        // before it grows towards the exit.
        lowest = std::min(lowest, car.transform->Position().x);
    }
    EXPECT_LT(lowest, -7.5f);
    EXPECT_LT(AngleBetween(car.transform->Rotation(), ParkingManager::instance->exitPoint->Rotation()), 0.01f);
    TapCar("CarUp");
    EXPECT_EQ(Car("CarUp").Slot().Raw(), &Slot("SlotA")) << "the slot is free again";

    Step(2.0);
    EXPECT_FALSE(car.gameObject->ActiveSelf());
    EXPECT_TRUE(Engine::Ref<Engine::GameObject>(car.gameObject).Alive()) << "hidden, not destroyed";
    EXPECT_LT(glm::distance(car.transform->Position(), ParkingManager::instance->exitPoint->Position()), 1e-3f);
    EXPECT_FALSE(car.seats[0]->GetChild(0)->gameObject->ActiveInHierarchy()) << "its passengers go with it";
    // Extra time in which a second departure would show itself in the sounds or in winCount.
    Step(2.0);
    EXPECT_EQ(Played("full"), 1) << "one departure";
    EXPECT_EQ(Played("moving"), 1);
    EXPECT_EQ(GameManager::instance->winCount, 1);
}

TEST_F(VehiclePlayTest, VehiclesFillingUpCloseTogetherHearOneFullSoundPerClipLength) {
    // The full clip lasts a second: two vehicles leaving 0.2 s apart share one, a third leaving
    // later has its own; each drives off with the moving sound.
    Start("lot");
    for (const char* name : {"CarUp", "CarLeft", "CarDown"}) Park(name);
    // Claims seats until GetFreeSeat returns null; the passenger created under each seat is what
    // makes the next call move on.
    auto fill = [&](const std::string& name) {
        Vehicle& car = Car(name);
        while (Engine::Transform* seat = car.GetFreeSeat()) world.CreateObject("Passenger", seat);
        ASSERT_TRUE(car.isFull) << name;
    };
    auto departures = [&] {
        std::vector<std::string> clips;
        for (const auto& e : sounds->OneShots())
            if (e.clip == "full" || e.clip == "moving") clips.push_back(e.clip);
        return clips;
    };
    // CarUp fills at 0 s and leaves at 1.0, CarLeft fills at 0.2 and leaves at 1.2, inside the
    // full clip that started at 1.0. CarDown fills at 1.3 and leaves at 2.3, after that clip has
    // ended at 2.0, so it gets a full sound of its own.
    fill("CarUp");
    Step(0.2);
    fill("CarLeft");
    Step(1.1);
    EXPECT_EQ(departures(), (std::vector<std::string>{"full", "moving", "moving"}));

    fill("CarDown");
    Step(1.1);
    EXPECT_EQ(departures(), (std::vector<std::string>{"full", "moving", "moving", "full", "moving"}));
}

// The record on its own: a fresh vehicle, and the seats a loaded one counts.
const std::string kLevelAssets = LUMO_TEST_FIXTURES "/game/level";

// No scene is loaded and no frame runs, so these are the values the component is born with.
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
    EXPECT_EQ(v->SeatCount(), 0);
}

TEST(VehicleTest, SeatCountCountsSeatPointsWhetherClaimedOrNot) {
    Engine::World world{Engine::WorldOptions{kLevelAssets, ""}};
    ASSERT_TRUE(world.LoadSceneFileNow(kLevelAssets + "/scenes/nine.json").empty());
    Vehicle& car = *Lumo::Scripts::VehicleController::instance->vehicles[0];
    EXPECT_EQ(car.SeatCount(), 4);
    world.CreateObject("Passenger", car.seats[0].Get());
    car.playersInSeat = 1;
    // Neither the passenger nor playersInSeat lowers the number: it is the car's capacity, not the
    // seats left.
    EXPECT_EQ(car.SeatCount(), 4);
}

}  // namespace
}  // namespace Lumo::Scripts
