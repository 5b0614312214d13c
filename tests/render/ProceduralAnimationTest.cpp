/*
 * Checks poses computed from time and animator parameters, first as pure functions and then inside
 * a world. The static functions are sampled at chosen times, and their matrices are applied to
 * points or read by column. The world tests set animator parameters, advance in steps of 1/120 s
 * and ask the system for an object's pose. They also check QuietFor, which gives 0 while something
 * shown moves and infinity when nothing does.
 */
#include "render/ProceduralAnimation.h"

#include "engine/animation/Animator.h"
#include "engine/scene/World.h"

#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace {

using Engine::Animator;
using Engine::ProceduralAnimation;
using Limb = ProceduralAnimation::Limb;
using Style = ProceduralAnimation::Style;

// The w of 1 lets the matrix's translation count. The result is not divided by w, which is enough
// for poses that keep w at 1.
glm::vec3 Apply(const glm::mat4& m, glm::vec3 p) { return glm::vec3(m * glm::vec4(p, 1.0f)); }

TEST(ProceduralAnimationTest, AStandingFigureStandsStill) {
    // The time and the last argument are deliberately not zero: neither may leak into the pose of
    // a figure at rest, which must be exactly the identity.
    EXPECT_EQ(ProceduralAnimation::FigurePose(false, false, 3.7, 1.0f), glm::mat4(1.0f));
    EXPECT_EQ(ProceduralAnimation::LimbPose(Limb::LeftLeg, false, false, 3.7, 1.0f), glm::mat4(1.0f));
}

TEST(ProceduralAnimationTest, AWalkingFigureBobsAndItsLegsSwingInTurn) {
    // The starting values lie on the wrong side of the expected range, so the samples must move
    // them: a lift that stayed at 0 would fail the check on highest.
    float highest = 0.0f, lowest = 1.0f;
    bool opposite = false;
    for (int i = 0; i < 60; ++i) {
        double t = i / 60.0;
        float lift = ProceduralAnimation::FigurePose(true, false, t, 0.0f)[3].y;
        highest = std::max(highest, lift);
        lowest = std::min(lowest, lift);
        glm::vec3 left = Apply(ProceduralAnimation::LimbPose(Limb::LeftLeg, true, false, t, 0.0f), {0, -0.5f, 0});
        glm::vec3 right = Apply(ProceduralAnimation::LimbPose(Limb::RightLeg, true, false, t, 0.0f), {0, -0.5f, 0});
        // The product is negative when the two feet are on opposite sides of z = 0. Swings of 0.2
        // and -0.2 give -0.04 and count; the margin keeps tiny offsets around the crossing from
        // passing.
        if (left.z * right.z < -0.01f) opposite = true;
    }
    EXPECT_GE(lowest, 0.0f);
    EXPECT_GT(highest, 0.05f);
    EXPECT_TRUE(opposite);
}

TEST(ProceduralAnimationTest, ASeatedFigureSitsLowerWithItsLegsForward) {
    for (bool walk : {false, true}) {
        // Sitting wins over walking, so both values of walk must give the lowered pose.
        EXPECT_LT(ProceduralAnimation::FigurePose(walk, true, 1.0, 0.0f)[3].y, -0.1f);
        glm::vec3 foot = Apply(ProceduralAnimation::LimbPose(Limb::RightLeg, walk, true, 1.0, 0.0f), {0, -0.5f, 0});
        // The foot point is 0.5 from the origin, so turning about the origin alone could bring z
        // to 0.5 at most. Passing also needs the leg to be moved forward or lengthened.
        EXPECT_GT(foot.z, 0.5f);
    }
}

TEST(ProceduralAnimationTest, ADoorOpensHoldsAndCloses) {
    struct Case {
        double t;
        float open;
    };
    // Time counts from the opening. The door is half open at 0.1 s, fully open from 0.2 s to at
    // least 0.79 s, half shut again at 0.95 s and shut at 1.1 s. Times before the opening or long
    // after it count as shut.
    const Case cases[] = {{-1.0, 0.0f}, {0.0, 0.0f},  {0.1, 0.5f}, {0.2, 1.0f}, {0.5, 1.0f},
                          {0.79, 1.0f}, {0.95, 0.5f}, {1.1, 0.0f}, {3.0, 0.0f}};
    for (const Case& c : cases) EXPECT_NEAR(ProceduralAnimation::DoorOpenness(c.t), c.open, 0.01f) << c.t;
    // Rolled up, the door keeps its top edge and shows a tenth of itself.
    glm::mat4 up = ProceduralAnimation::DoorPose(1.0f);
    EXPECT_NEAR(Apply(up, {0, 0.5f, 0}).y, 0.5f, 1e-5f);
    EXPECT_NEAR(Apply(up, {0, -0.5f, 0}).y, 0.4f, 1e-5f);
    // A shut door must give the identity exactly, not nearly, because the world test compares its
    // pose with ==.
    EXPECT_EQ(ProceduralAnimation::DoorPose(0.0f), glm::mat4(1.0f));
}

TEST(ProceduralAnimationTest, APulseSwellsAboutTheOriginAndReturnsEachPeriod) {
    const double period = ProceduralAnimation::kPulsePeriod;
    struct Case {
        double t;
        float size;
    };
    // The expected sizes are built from the class's own constants, so tuning the period or growth
    // does not break the test. Half the growth is reached at a quarter period and all of it at
    // half a period; seven periods later the size is back at 1.
    const Case cases[] = {{0.0, 1.0f},
                          {period / 4, 1.0f + ProceduralAnimation::kPulseGrowth / 2},
                          {period / 2, 1.0f + ProceduralAnimation::kPulseGrowth},
                          {period, 1.0f},
                          {7 * period, 1.0f}};
    for (const Case& c : cases) {
        const glm::mat4 m = ProceduralAnimation::PulsePose(c.t);
        EXPECT_NEAR(Apply(m, {1, 0, 0}).x, c.size, 1e-4f) << c.t;
        // A second axis, with a negative coordinate, shows that the scaling is not limited to x
        // and that it works outwards from the origin on both sides.
        EXPECT_NEAR(Apply(m, {0, 0, -2}).z, -2 * c.size, 1e-4f) << c.t;
        EXPECT_EQ(Apply(m, {0, 0, 0}), glm::vec3(0.0f)) << "the fingertip stays where it points";
    }
}

TEST(ProceduralAnimationTest, TheStyleComesFromTheControllerOrTheParameters) {
    Animator a;
    a.controller = "Figure";
    EXPECT_EQ(ProceduralAnimation::StyleOf(a), Style::Figure);
    a.controller = "GarageDoor";
    EXPECT_EQ(ProceduralAnimation::StyleOf(a), Style::GarageDoor);
    a.controller = "Pulse";
    EXPECT_EQ(ProceduralAnimation::StyleOf(a), Style::Pulse);
    // A controller name that is not known gives no style.
    a.controller = "Crane";
    EXPECT_EQ(ProceduralAnimation::StyleOf(a), Style::None);
    // With the name cleared, the style has to come from the parameters: none at first, then Figure
    // once "Sit" exists.
    a.controller.clear();
    EXPECT_EQ(ProceduralAnimation::StyleOf(a), Style::None);
    a.state.bools[Animator::StringToHash("Sit")] = true;
    EXPECT_EQ(ProceduralAnimation::StyleOf(a), Style::Figure);
    // A fresh animator is needed, since the first one already holds "Sit" and would still count as
    // a figure.
    Animator door;
    door.state.triggers[Animator::StringToHash("Open")] = {};
    EXPECT_EQ(ProceduralAnimation::StyleOf(door), Style::GarageDoor);
    EXPECT_EQ(ProceduralAnimation::LimbOf("LeftArm"), Limb::LeftArm);
    EXPECT_EQ(ProceduralAnimation::LimbOf("Head"), Limb::None);
}

class ProceduralAnimationWorldTest : public ::testing::Test {
protected:
    // Adding 0.5 before the cast rounds to the nearest step count. Without it, a product such as
    // 11.999 would be cut to 11 and lose a step; 0.3 s gives 36 steps.
    void Step(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 120.0 + 0.5); ++i) world.Process(1.0 / 120.0);
    }
    ProceduralAnimation& System() { return world.System<ProceduralAnimation>(); }
    Engine::World world;
};

TEST_F(ProceduralAnimationWorldTest, TheOpenTriggerIsConsumedAndDrivesTheDoor) {
    Engine::GameObject* door = world.CreateObject("Door");
    auto* animator = door->AddComponent<Animator>();
    animator->controller = "GarageDoor";
    const int open = Animator::StringToHash("Open");
    Step(0.1);
    EXPECT_EQ(System().PoseOf(*door), glm::mat4(1.0f));
    animator->SetTrigger(open);
    // One step is enough for the system to take the trigger: it is no longer set, but it stays
    // counted as having been raised once.
    Step(1.0 / 120.0);
    EXPECT_FALSE(animator->IsTriggerSet(open));
    EXPECT_EQ(animator->TriggerCount(open), 1);
    Step(0.3);
    // Column 1, row 1 is the pose's vertical scale. About 0.3 s after the trigger the door is in
    // its hold, where a tenth of its height is left, so the value is below 0.2.
    EXPECT_LT(System().PoseOf(*door)[1].y, 0.2f);
    // This brings the time since the trigger to about 1.3 s, past the 1.1 s at which the door is
    // shut.
    Step(1.0);
    EXPECT_EQ(System().PoseOf(*door), glm::mat4(1.0f));
}

TEST_F(ProceduralAnimationWorldTest, LimbsOfAWalkingFigureSwingAndNeighboursWalkOutOfStep) {
    const int walk = Animator::StringToHash("Walk");
    Engine::GameObject* a = world.CreateObject("A");
    Engine::GameObject* b = world.CreateObject("B");
    for (Engine::GameObject* o : {a, b}) {
        auto* animator = o->AddComponent<Animator>();
        animator->controller = "Figure";
        animator->SetBool(walk, true);
    }
    Engine::GameObject* leg = world.CreateObject("LeftLeg", &a->transform);
    // It has a limb's name but no figure above it, so the name alone must not make it swing.
    Engine::GameObject* stray = world.CreateObject("LeftLeg");
    Step(0.2);
    // Both figures have the same parameters and the same clock, so a difference can come only from
    // an offset of their own.
    EXPECT_NE(System().PoseOf(*a), System().PoseOf(*b));
    EXPECT_NE(System().PoseOf(*leg), glm::mat4(1.0f));
    EXPECT_EQ(System().PoseOf(*stray), glm::mat4(1.0f));
    a->GetComponent<Animator>()->SetBool(walk, false);
    // No step is taken after the bool is cleared: the pose is worked out from the animator's
    // present state when it is asked for.
    EXPECT_EQ(System().PoseOf(*a), glm::mat4(1.0f));
    EXPECT_EQ(System().PoseOf(*leg), glm::mat4(1.0f));
}

TEST(ProceduralAnimationTest, TheWorldIsQuietOnlyWhileNothingShownMoves) {
    constexpr double kForever = std::numeric_limits<double>::infinity();
    const int walk = Animator::StringToHash("Walk");
    const int sit = Animator::StringToHash("Sit");
    struct Case {
        const char* what;
        const char* controller;
        std::function<void(Animator&)> setUp;
        bool shown;
        double quiet;
    };
    // Hidden objects count as quiet even while their parameters ask for motion. The seated figure
    // is quiet with "Walk" set because the seated pose takes precedence and does not move.
    const Case cases[] = {
        {"a standing figure", "Figure", [](Animator&) {}, true, kForever},
        {"a walking figure", "Figure", [&](Animator& a) { a.SetBool(walk, true); }, true, 0.0},
        {"a hidden walking figure", "Figure", [&](Animator& a) { a.SetBool(walk, true); }, false, kForever},
        {"a seated figure that walks", "Figure",
         [&](Animator& a) {
             a.SetBool(walk, true);
             a.SetBool(sit, true);
         },
         true, kForever},
        {"a door rolling up", "GarageDoor", [](Animator& a) { a.SetTrigger(Animator::StringToHash("Open")); }, true,
         0.0},
        {"a shut door", "GarageDoor", [](Animator&) {}, true, kForever},
        {"a pulsing hand", "Pulse", [](Animator&) {}, true, 0.0},
        {"a hidden pulsing hand", "Pulse", [](Animator&) {}, false, kForever},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::World w;
        auto& system = w.System<ProceduralAnimation>();
        Engine::GameObject* object = w.CreateObject("Animated");
        auto* animator = object->AddComponent<Animator>();
        animator->controller = c.controller;
        c.setUp(*animator);
        object->SetActive(c.shown);
        // After two steps the door is at most 2/120 s, about 0.017 s, into its 0.2 s rise, so it
        // is still moving when QuietFor is read.
        w.Process(1.0 / 120.0);
        w.Process(1.0 / 120.0);
        EXPECT_EQ(system.QuietFor(), c.quiet);
    }
}

TEST_F(ProceduralAnimationWorldTest, APulseKeepsTheWorldBusyUntilItIsHiddenOrGone) {
    Engine::GameObject* hand = world.CreateObject("Hand");
    hand->AddComponent<Animator>()->controller = "Pulse";
    System();
    // Five seconds is far longer than a door's whole run. A pulse has no end, so it must still
    // keep the world busy.
    Step(5.0);
    EXPECT_EQ(System().QuietFor(), 0.0);
    hand->SetActive(false);
    // Hiding and showing take effect without a step, whereas the destroyed hand below is checked
    // after one.
    EXPECT_EQ(System().QuietFor(), std::numeric_limits<double>::infinity());
    hand->SetActive(true);
    EXPECT_EQ(System().QuietFor(), 0.0);
    world.Destroy(hand);
    Step(1.0 / 120.0);
    EXPECT_EQ(System().QuietFor(), std::numeric_limits<double>::infinity());
}

}  // namespace
