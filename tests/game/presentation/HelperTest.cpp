/*
 * Steps a pointing-hand tutorial through its stages and checks the hand, the text and which
 * vehicle colliders are switched on. The first frame sends the hand to the first point and enables
 * the first collider. Each MoveHand call then raises the count and moves on to the next point and
 * collider, or hides the hand once either list has run out. One fixture builds the tutorial with
 * chosen list lengths and calls MoveHand itself; the other attaches it to a loaded lot, where
 * tapping a vehicle drives it.
 */
#include "game/presentation/Helper.h"

#include "engine/physics/BoxCollider.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "game/vehicles/LotFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Lumo::Scripts {
namespace {

constexpr double kFrame = 1.0 / 120.0;

// A tutorial built in code: a hand, three points and three switched-off vehicle colliders.
class HelperTest : public ::testing::Test {
protected:
    Engine::World world;
    Helper* helper = nullptr;
    Engine::GameObject* hand = nullptr;
    Engine::Text* label = nullptr;
    std::vector<Engine::BoxCollider*> colliders;
    std::vector<glm::vec3> spots = {{1.0f, 0.0f, 2.0f}, {-3.0f, 0.0f, 5.0f}, {4.0f, 0.0f, -1.0f}};

    // Takes at most three points, since positions come from spots, and is meant to run once per
    // test because colliders keeps growing. The lists must be filled before the first frame, which
    // already reads them.
    void Build(std::size_t pointCount, std::size_t colliderCount) {
        Engine::GameObject* root = world.CreateObject("Tutorial");
        hand = world.CreateObject("Hand", &root->transform);
        label = world.CreateObject("Info", &root->transform)->AddComponent<Engine::Text>();
        label->SetText("Tap the red car");
        helper = root->AddComponent<Helper>();
        helper->handIcon = hand;
        helper->info = label;
        helper->carTXT = "car";
        helper->busTXT = "bus";
        helper->vanTXT = "van";
        for (std::size_t i = 0; i < pointCount; ++i) {
            Engine::GameObject* point = world.CreateObject("Point" + std::to_string(i));
            point->transform.SetPosition(spots[i]);
            helper->points.emplace_back(&point->transform);
        }
        for (std::size_t i = 0; i < colliderCount; ++i) {
            auto* box = world.CreateObject("Vehicle" + std::to_string(i))->AddComponent<Engine::BoxCollider>();
            box->enabled = false;
            colliders.push_back(box);
            helper->vehicleColliders.emplace_back(box);
        }
    }
    void Step(double seconds) {
        // Adding 0.5 rounds to the nearest whole frame, so 0.3 s gives 36 frames even if the
        // product lands slightly below 36.
        for (int i = 0; i < static_cast<int>(seconds * 120.0 + 0.5); ++i) world.Process(kFrame);
    }
    std::vector<bool> Enabled() const {
        std::vector<bool> on;
        for (const auto* c : colliders) on.push_back(c->enabled);
        return on;
    }
};

TEST_F(HelperTest, RegistersAndOnItsFirstFrameMovesTheHandAndEnablesTheFirstVehicle) {
    Build(3, 3);
    EXPECT_EQ(Helper::instance.Raw(), helper);
    EXPECT_EQ(Enabled(), (std::vector<bool>{false, false, false}));
    Step(kFrame);
    EXPECT_EQ(Enabled(), (std::vector<bool>{true, false, false}));
    Step(0.25);
    // The hand starts at x = 0 and heads for x = 1; halfway through, OutQuad gives 1 - 0.5 * 0.5 =
    // 0.75, which the two bounds enclose.
    const glm::vec3 halfway = hand->transform.Position();
    EXPECT_GT(halfway.x, 0.5f);  // OutQuad: past half way at half time
    EXPECT_LT(halfway.x, 1.0f);
    Step(0.3);
    EXPECT_EQ(hand->transform.Position(), spots[0]);
    EXPECT_EQ(label->GetText(), "Tap the red car");
}

TEST_F(HelperTest, ThreeTapsWalkTheTutorialAndAFourthChangesNothing) {
    Build(3, 3);
    Step(0.6);
    struct Expected {
        glm::vec3 hand;
        bool handShown;
        std::string text;
        std::vector<bool> enabled;
    };
    // The first tap leads to the second spot, as the first frame has already used spot 0. The
    // third tap finds no further point, so the hand hides where it stands, yet the text still
    // changes to the last one.
    const Expected steps[] = {
        {spots[1], true, "car", {true, true, false}},
        {spots[2], true, "bus", {true, true, true}},
        {spots[2], false, "van", {true, true, true}},
        {spots[2], false, "van", {true, true, true}},
    };
    int tap = 0;
    for (const Expected& e : steps) {
        SCOPED_TRACE("tap " + std::to_string(++tap));
        helper->MoveHand();
        Step(0.6);
        // The count keeps rising past the end of the tutorial: the fourth tap makes it 4 although
        // nothing visible changes.
        EXPECT_EQ(helper->Count(), tap);
        EXPECT_EQ(hand->ActiveSelf(), e.handShown);
        EXPECT_EQ(hand->transform.Position(), e.hand);
        EXPECT_EQ(label->GetText(), e.text);
        EXPECT_EQ(Enabled(), e.enabled);
    }
}

TEST_F(HelperTest, TheShorterListEndsTheTutorial) {
    Build(3, 2);
    Step(0.6);
    helper->MoveHand();
    EXPECT_TRUE(hand->ActiveSelf());
    // The second tap needs index 2, which exists among the three points but not among the two
    // colliders, so the hand hides.
    helper->MoveHand();
    EXPECT_FALSE(hand->ActiveSelf()) << "no third collider to point at";
    EXPECT_EQ(Enabled(), (std::vector<bool>{true, true}));
}

TEST_F(HelperTest, WithNoPointsOrCollidersTheFirstFrameDoesNothing) {
    Build(0, 0);
    hand->transform.SetPosition({7.0f, 0.0f, 7.0f});
    Step(0.6);
    EXPECT_EQ(hand->transform.Position(), glm::vec3(7.0f, 0.0f, 7.0f));
    helper->MoveHand();
    EXPECT_FALSE(hand->ActiveSelf());
    // The text advances even when there is nothing to point at.
    EXPECT_EQ(label->GetText(), "car");
}

// The tutorial in a real lot: only the vehicle pointed at takes taps, and a tap that bumps into
// the vehicle in front still moves the tutorial on.
class HelperLotTest : public LotFixture {};

TEST_F(HelperLotTest, ABumpStillAdvancesTheTutorialAndOnlyThePointedVehicleIsTappable) {
    Load("lot");
    Engine::GameObject* root = world.CreateObject("Tutorial");
    Engine::GameObject* hand = world.CreateObject("Hand", &root->transform);
    auto* label = world.CreateObject("Info", &root->transform)->AddComponent<Engine::Text>();
    auto* tutorial = root->AddComponent<Helper>();
    tutorial->handIcon = hand;
    tutorial->info = label;
    tutorial->carTXT = "car";
    for (const char* name : {"CarBlocked", "CarUp"}) {
        auto* box = Car(name).GetComponent<Engine::BoxCollider>();
        // Switched off before the first frame, so a collider found enabled later was enabled by
        // the tutorial.
        box->enabled = false;
        tutorial->vehicleColliders.emplace_back(box);
        tutorial->points.emplace_back(Car(name).transform);
    }
    Step(0.6);

    const nlohmann::json missed = driver.Run("tap Vehicles/CarUp");
    // The tap command itself succeeds even though it does not hit the named vehicle, so the hit
    // has to be checked separately.
    ASSERT_TRUE(missed["ok"].get<bool>()) << missed.dump();
    EXPECT_NE(missed["hit"], "Vehicles/CarUp") << "the second vehicle is not tappable yet";
    EXPECT_EQ(tutorial->Count(), 0);

    TapCar("CarBlocked");
    // The log line shows that the car was blocked, and the count of 1 below shows that this same
    // tap still advanced the tutorial.
    EXPECT_EQ(Count("Vehicle detected in front!"), 1);
    EXPECT_EQ(tutorial->Count(), 1);
    EXPECT_EQ(label->GetText(), "car");
    EXPECT_TRUE(Car("CarUp").GetComponent<Engine::BoxCollider>()->enabled);
    Step(0.6);
    EXPECT_EQ(hand->transform.Position(), Car("CarUp").transform->Position());
}

}  // namespace
}  // namespace Lumo::Scripts
