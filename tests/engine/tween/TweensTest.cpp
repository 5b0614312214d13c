/*
 * Steps a World by hand and checks what its tween system does to transforms, plain values,
 * callbacks and handles. A test creates tweens on the fixture's car or other objects, runs frames
 * of a chosen length and compares the result with values worked out by hand. Creating a tween
 * moves nothing: it reads its start value when it first runs, after any delay, so changes made in
 * between count. Handles outlive their tweens and are used to ask whether these still run.
 */
#include "engine/tween/Tweens.h"

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using Engine::Ease;
using Engine::PathType;
using Engine::TweenHandle;
using glm::vec3;

// With 120 frames to the second, a tween of half a second takes 60 frames.
constexpr double Frame = 1.0 / 120.0;

// Has no behaviour; it only gives tweens and delayed calls a component to belong to.
struct Owner : Engine::Component {};

// Difference of two angles in degrees, folded into [0, 180].
float AngleApart(float a, float b) { return std::abs(std::remainder(a - b, 360.0f)); }

// Angle in degrees between two rotations.
float RotationApart(const glm::quat& a, const glm::quat& b) {
    // A quaternion and its negative describe the same rotation, hence the abs. The min stops a dot
    // product rounded to just above 1 from making acos return NaN.
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
}

void ExpectNear(const vec3& actual, const vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class TweensTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetEcho(false);
        car = world.CreateObject("Car");
        tweens = &world.System<Engine::Tweens>();
    }
    void Frames(int n, double dt = Frame) {
        for (int i = 0; i < n; ++i) world.Process(dt);
    }
    // Runs frames until the tween has ended; returns how many it took.
    int FramesUntilEnded(const TweenHandle& h, double dt = Frame) {
        int n = 0;
        // The cap ends the loop for a tween that never finishes; the returned count then fails the
        // caller's comparison instead of hanging the run.
        while (h.IsActive() && n < 100000) {
            world.Process(dt);
            ++n;
        }
        return n;
    }
    Engine::Transform& T() { return car->transform; }

    Engine::World world;
    Engine::GameObject* car = nullptr;
    Engine::Tweens* tweens = nullptr;
};

TEST_F(TweensTest, MoveStartsOnTheNextFrameFromTheValueThenAndEndsExactly) {
    int completed = 0;
    TweenHandle h = tweens->Move(T(), {10, 0, 0}, 1.0).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    // The car is moved after the tween was made, so the start is x = 2, not 0. A quarter of the
    // way to 10 is then 2 + 8 * 0.25 = 4.
    T().SetPosition({2, 0, 0});
    EXPECT_EQ(T().Position(), vec3(2, 0, 0));
    Frames(1, 0.25);
    ExpectNear(T().Position(), {4, 0, 0});
    Frames(2, 0.25);
    ExpectNear(T().Position(), {8, 0, 0});
    EXPECT_EQ(completed, 0);
    Frames(1, 0.25);
    // Compared exactly, as the last step must land on the end value without a rounding error.
    EXPECT_EQ(T().Position(), vec3(10, 0, 0));
    EXPECT_FALSE(h.IsActive());
    // Further frames must not run the completion a second time.
    Frames(5, 0.25);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweensTest, DefaultEaseIsOutQuad) {
    tweens->LocalMove(T(), {0, 0, 4}, 1.0);
    Frames(1, 0.5);
    // OutQuad at 0.5 gives 0.75, and 0.75 * 4 = 3; a linear ease would give 2.
    EXPECT_NEAR(T().localPosition.z, 3.0f, 1e-5f);
}

TEST_F(TweensTest, SpeedBasedDurationIsDistanceOverSpeedMeasuredAtStart) {
    struct Case {
        const char* name;
        std::function<TweenHandle(Engine::Tweens&, Engine::Transform&)> make;
        int frames;
    };
    const Case cases[] = {
        {"move 12 units at 12/s",
         [](auto& tw, auto& t) {
             return tw.Move(t, {0, 0, 12}, 12);
         },
         120},
        {"moved halfway before start",
         [](auto& tw, auto& t) {
             // Moving the target before the first frame leaves 6 units, and 6 / 12 = 0.5 s is 60
             // frames. A distance measured at creation would give 120.
             TweenHandle h = tw.Move(t, {0, 0, 12}, 12);
             t.SetPosition({0, 0, 6});
             return h;
         },
         60},
        {"local x counts only x",
         [](auto& tw, auto& t) {
             // The y and z offsets are there to show that they add nothing: only the 6 units along
             // x count.
             t.localPosition = {0, 5, -3};
             return tw.LocalMoveX(t, 6, 12);
         },
         60},
        {"path length 3 + 4 at 7/s",
         [](auto& tw, auto& t) {
             // The length follows the path, 3 + 4 = 7 units in one second, not the straight
             // distance of 5.
             return tw.Path(t, {{3, 0, 0}, {3, 4, 0}}, 7);
         },
         120},
        {"rotate 90 degrees at 180/s",
         [](auto& tw, auto& t) {
             return tw.Rotate(t, {0, 90, 0}, 180);
         },
         60},
        {"value 0 to 30 at 60/s",
         [](auto& tw, auto&) {
             // The value is shared by both lambdas because they run long after this function has
             // returned.
             auto value = std::make_shared<float>(0.0f);
             return tw.Float([value] { return *value; }, [value](float v) { *value = v; }, 30, 60);
         },
         60},
    };
    for (const Case& c : cases) {
        T().localPosition = vec3(0.0f);
        T().localRotation = glm::quat(1, 0, 0, 0);
        // From here on the last number given to each tween is read as units per second instead of
        // seconds.
        TweenHandle h = c.make(*tweens, T()).SetSpeedBased();
        EXPECT_EQ(FramesUntilEnded(h), c.frames) << c.name;
    }
}

TEST_F(TweensTest, EulerRotationTakesTheShorterWayThroughZero) {
    struct Case {
        float startYaw, endYaw, halfwayYaw;
        bool local;
    };
    Engine::GameObject* parent = world.CreateObject("Turntable");
    // The parent is turned so that the seat's local and world yaw differ by 90 degrees. Mixing up
    // the two would show in the local case.
    parent->transform.SetEulerAngles({0, 90, 0});
    Engine::GameObject* seat = world.CreateObject("Seat", &parent->transform);
    // From 270 to -45 the plain difference is -315, but the shorter way is +45, so halfway is
    // 292.5. From 0 to 200 it is -160, so halfway is -80, which is 280.
    for (const Case& c : {Case{350, 10, 0, false}, Case{10, 350, 0, false}, Case{270, -45, 292.5f, false},
                          Case{0, 200, 280, false}, Case{350, 10, 0, true}}) {
        Engine::Transform& t = c.local ? seat->transform : T();
        auto yaw = [&] { return c.local ? t.LocalEulerAngles().y : t.EulerAngles().y; };
        if (c.local)
            t.SetLocalEulerAngles({0, c.startYaw, 0});
        else
            t.SetEulerAngles({0, c.startYaw, 0});
        TweenHandle h =
            c.local ? tweens->LocalRotate(t, {0, c.endYaw, 0}, 1.0) : tweens->Rotate(t, {0, c.endYaw, 0}, 1.0);
        h.SetEase(Ease::Linear);
        Frames(1, 0.25);
        // remainder folds the difference into -180 to 180: from 350 to 10 it turns -340 into 20,
        // and a quarter of the way is 355.
        const float quarter = c.startYaw + std::remainder(c.endYaw - c.startYaw, 360.0f) * 0.25f;
        EXPECT_LT(AngleApart(yaw(), quarter), 1e-3f) << c.startYaw << " to " << c.endYaw;
        Frames(1, 0.25);
        EXPECT_LT(AngleApart(yaw(), c.halfwayYaw), 1e-3f) << c.startYaw << " to " << c.endYaw;
        Frames(2, 0.25);
        EXPECT_LT(AngleApart(yaw(), c.endYaw), 1e-3f) << c.startYaw << " to " << c.endYaw;
        EXPECT_FALSE(h.IsActive());
    }
}

TEST_F(TweensTest, RotateToQuaternionSlerpsAndClampsAnOvershootingEase) {
    const glm::quat end = Engine::Transform::FromEuler({0, 90, 0});
    tweens->RotateQuaternion(T(), end, 1.0).SetEase(Ease::Linear);
    Frames(1, 0.5);
    EXPECT_LT(RotationApart(T().Rotation(), Engine::Transform::FromEuler({0, 45, 0})), 1e-3f);
    Frames(1, 0.5);
    EXPECT_LT(RotationApart(T().Rotation(), end), 1e-3f);

    // The first tween has ended by now, so it cannot fight the second over the rotation.
    T().SetRotation(glm::quat(1, 0, 0, 0));
    tweens->RotateQuaternion(T(), end, 1.0).SetEase(Ease::OutBack);
    // Four steps stop at 0.8, where the ease gives about 1.046. Without the clamp the car would
    // stand some 4 degrees beyond the end.
    Frames(4, 0.2);  // OutBack(0.8) is past 1
    EXPECT_LT(RotationApart(T().Rotation(), end), 1e-3f);
}

TEST_F(TweensTest, LookAtTurnsTowardsThePointAsSeenAtStart) {
    // The point lies to the side along x, a turn of 90 degrees, so half the time gives a yaw of
    // 45.
    tweens->LookAt(T(), {5, 0, 0}, 1.0).SetEase(Ease::Linear);
    Frames(1, 0.5);
    EXPECT_LT(AngleApart(T().EulerAngles().y, 45), 1e-3f);
    Frames(1, 0.5);
    ExpectNear(T().Forward(), {1, 0, 0});
}

TEST_F(TweensTest, ScaleAndValueTweensReachTheirEnds) {
    float width = 100.0f;
    tweens->Scale(T(), {2, 3, 4}, 1.0).SetEase(Ease::Linear);
    tweens->Float([&] { return width; }, [&](float v) { width = v; }, 300.0f, 1.0).SetEase(Ease::Linear);
    // Set after the scale tween was made and before any frame. The x move therefore runs from 1 to
    // -20, with -9.5 halfway, and must leave y and z alone.
    T().localPosition = {1, 2, 3};
    tweens->LocalMoveX(T(), -20, 1.0).SetEase(Ease::Linear);
    Frames(1, 0.5);
    ExpectNear(T().localScale, {1.5f, 2, 2.5f});
    EXPECT_FLOAT_EQ(width, 200.0f);
    ExpectNear(T().localPosition, {-9.5f, 2, 3});
    Frames(1, 0.5);
    EXPECT_EQ(T().localScale, vec3(2, 3, 4));
    EXPECT_EQ(width, 300.0f);
    EXPECT_EQ(T().localPosition, vec3(-20, 2, 3));
}

TEST_F(TweensTest, PathWaypointZeroIsTheStartWhenItDiffersFromTheFirstPoint) {
    struct Case {
        const char* name;
        vec3 start;
        std::vector<vec3> waypoints;
    };
    const Case cases[] = {
        {"start apart", {0, 0, 0}, {{1, 0, 0}, {2, 0, 0}}},
        {"start on the first point", {0, 0, 0}, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}},
    };
    for (const Case& c : cases) {
        // Puts the car back, as the previous case left it at the end of its path.
        T().SetPosition(c.start);
        std::vector<std::pair<int, int>> reported;  // (index, frame)
        int frame = 0;
        TweenHandle h = tweens->Path(T(), c.waypoints, 1.0).SetEase(Ease::Linear).OnWaypointChange([&](int i) {
            reported.emplace_back(i, frame);
        });
        while (h.IsActive()) {
            ++frame;
            world.Process(0.1);
        }
        // Both paths are 2 units long and report three indexes, because the start is added as a
        // point only when it differs from the first waypoint. At 0.1 per frame the middle is
        // reached in frame 5 and the end in frame 10.
        EXPECT_EQ(reported, (std::vector<std::pair<int, int>>{{0, 1}, {1, 5}, {2, 10}})) << c.name;
    }
}

TEST_F(TweensTest, WaypointsSkippedInOneFrameAreEachReportedInOrder) {
    std::vector<std::string> events;
    tweens->Path(T(), {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}, {6, 0, 0}}, 1.0)
        .SetEase(Ease::Linear)
        .OnWaypointChange([&](int i) { events.push_back(std::to_string(i)); })
        .OnComplete([&] { events.push_back("done"); });
    Frames(1, 0.5);
    // With the start as index 0 the path has seven points. Half of its 6 units passes 1, 2 and 3
    // in one frame, and each must be reported.
    EXPECT_EQ(events, (std::vector<std::string>{"0", "1", "2", "3"}));
    Frames(1, 0.5);
    EXPECT_EQ(events, (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6", "done"}));

    events.clear();
    T().SetPosition({0, 0, 0});
    tweens->Path(T(), {{0, 0, 1}, {0, 0, 2}}, 0.05)
        .OnWaypointChange([&](int i) { events.push_back(std::to_string(i)); })
        .OnComplete([&] { events.push_back("done"); });
    // A single frame of 0.1 outlasts the whole 0.05 s, so the completion must still come after the
    // last waypoint.
    Frames(1, 0.1);
    EXPECT_EQ(events, (std::vector<std::string>{"0", "1", "2", "done"}));
}

TEST_F(TweensTest, LinearPathMovesAtConstantSpeedAlongItsLength) {
    // Segments of length 1 and 3: at constant speed the corner comes after a quarter of the time.
    tweens->Path(T(), {{1, 0, 0}, {1, 3, 0}}, 4.0).SetEase(Ease::Linear);
    for (int frame = 1; frame <= 8; ++frame) {
        Frames(1, 0.5);
        // The path is 4 units long and takes 4 seconds, so each frame covers 0.5 and the corner is
        // reached at frame 2.
        const float travelled = 0.5f * frame;
        const vec3 expected = travelled <= 1 ? vec3(travelled, 0, 0) : vec3(1, travelled - 1, 0);
        ExpectNear(T().Position(), expected);
    }
}

TEST_F(TweensTest, CatmullRomPathCurvesThroughItsPointsAtNearlyConstantSpeed) {
    std::vector<vec3> atWaypoint;
    tweens->Path(T(), {{0, 0, 5}, {5, 0, 5}, {5, 0, 10}}, 1.0, PathType::CatmullRom)
        .SetEase(Ease::Linear)
        .OnWaypointChange([&](int) { atWaypoint.push_back(T().Position()); });
    std::vector<float> steps;
    vec3 previous = T().Position();
    bool leftTheStraightLines = false;
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        const vec3 p = T().Position();
        steps.push_back(glm::length(p - previous));
        previous = p;
        // A straight line between the second and third points would keep z at 5, so a z further
        // off while x is between them proves a curve.
        if (p.x > 0.2f && p.x < 4.8f && std::abs(p.z - 5) > 0.2f) leftTheStraightLines = true;
    }
    EXPECT_EQ(T().Position(), vec3(5, 0, 10));
    EXPECT_TRUE(leftTheStraightLines);
    // Three points were given; the fourth report is the car's start, added as index 0.
    ASSERT_EQ(atWaypoint.size(), 4u);
    // A waypoint is reported in the frame that passes it, when the car may already be beyond. A
    // frame covers at least 15 / 120 = 0.125 units, hence the wide tolerance.
    ExpectNear(atWaypoint[1], {0, 0, 5}, 0.15f);
    ExpectNear(atWaypoint[2], {5, 0, 5}, 0.15f);
    // The curve leaves its first point with zero tangent (the control point before it is the
    // second point), which ten samples per segment cannot follow within the first sample.
    const std::size_t firstSampleFrames = 2;
    // The average distance per frame is the measure of constant speed; each later step may differ
    // from it by a tenth.
    float mean = 0;
    for (float s : steps) mean += s / steps.size();
    for (std::size_t i = firstSampleFrames; i < steps.size(); ++i)
        EXPECT_NEAR(steps[i], mean, 0.1f * mean) << "frame " << i + 1;
}

TEST_F(TweensTest, ShakesEndExactlyAtTheirStartValues) {
    T().SetLocalEulerAngles({10, 30, 0});
    T().localScale = {1, 2, 1};
    const glm::quat startRotation = T().localRotation;
    const vec3 startScale = T().localScale;
    TweenHandle rotation = tweens->ShakeRotation(T(), 0.5, {0, 0, 20}, 10, 90, true).SetEase(Ease::InBounce);
    TweenHandle scale = tweens->ShakeScale(T(), 0.4, {0.5f, 0.5f, 0.5f}, 10, 90, false);
    float largestTurn = 0, largestStretch = 0;
    // Goes on until the longer shake has ended, so the shorter one also has frames in which it
    // could disturb the scale after its end.
    while (rotation.IsActive() || scale.IsActive()) {
        Frames(1);
        largestTurn = std::max(largestTurn, RotationApart(T().localRotation, startRotation));
        largestStretch = std::max(largestStretch, glm::length(T().localScale - startScale));
    }
    // The lower bounds prove that something moved; without them, shakes that did nothing would
    // pass the equality checks below.
    EXPECT_GT(largestTurn, 1.0f);
    // The strength of 20 degrees is the limit, with a little room for rounding.
    EXPECT_LE(largestTurn, 20.01f);
    EXPECT_GT(largestStretch, 0.05f);
    // Exact equality needs the start value itself put back, not an offset that has shrunk close to
    // zero.
    EXPECT_EQ(T().localRotation, startRotation);
    EXPECT_EQ(T().localScale, startScale);
}

TEST_F(TweensTest, PauseFreezesAndPlayGoesOn) {
    int completed = 0;
    TweenHandle h = tweens->Move(T(), {4, 0, 0}, 1.0).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    Frames(1, 0.25);
    h.Pause();
    // These frames would have finished the move. The car stays at x = 1, and after Play the two
    // next quarters bring it to 3.
    Frames(3, 0.25);
    ExpectNear(T().Position(), {1, 0, 0});
    // A paused tween still exists, so it counts as active although it is not playing.
    EXPECT_TRUE(h.IsActive());
    EXPECT_FALSE(h.IsPlaying());
    h.Play();
    EXPECT_TRUE(h.IsPlaying());
    Frames(2, 0.25);
    ExpectNear(T().Position(), {3, 0, 0});
    Frames(1, 0.25);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweensTest, KillStopsWithoutCompletingUnlessAskedTo) {
    int completed = 0;
    TweenHandle h = tweens->Move(T(), {4, 0, 0}, 1.0).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    Frames(1, 0.25);
    h.Kill();
    EXPECT_FALSE(h.IsActive());
    Frames(4, 0.25);
    ExpectNear(T().Position(), {1, 0, 0});
    EXPECT_EQ(completed, 0);
    // Asking for completion on a tween that was already killed must do nothing.
    h.Kill(true);
    EXPECT_EQ(completed, 0);

    TweenHandle finished = tweens->Move(T(), {9, 0, 0}, 1.0).OnComplete([&] { ++completed; });
    // Killed with completion before its first frame, the tween jumps to its end and runs the
    // callback at once.
    finished.Kill(true);
    EXPECT_EQ(T().Position(), vec3(9, 0, 0));
    EXPECT_EQ(completed, 1);
    Frames(4, 0.25);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweensTest, ZeroDurationJumpsToTheEndOnTheFirstUpdate) {
    int completed = 0;
    tweens->Move(T(), {3, 0, 0}, 0.0).OnComplete([&] { ++completed; });
    // Even with no duration nothing happens at creation; the jump waits for the next update.
    EXPECT_EQ(T().Position(), vec3(0, 0, 0));
    Frames(1);
    EXPECT_EQ(T().Position(), vec3(3, 0, 0));
    EXPECT_EQ(completed, 1);
}

TEST_F(TweensTest, DelayPostponesTheStartAndItsStartValue) {
    tweens->Move(T(), {15, 0, 0}, 0.5).SetEase(Ease::Linear).SetDelay(0.5);
    Frames(1, 0.25);
    EXPECT_EQ(T().Position(), vec3(0, 0, 0));
    // Moved while the delay is running, so the start is 5. The second frame only uses up the
    // delay, and the third is halfway, at 10.
    T().SetPosition({5, 0, 0});
    Frames(1, 0.25);
    ExpectNear(T().Position(), {5, 0, 0});
    Frames(1, 0.25);
    ExpectNear(T().Position(), {10, 0, 0});
}

TEST_F(TweensTest, DestroyedTargetOrOwnerStopsTheTweenSilently) {
    Engine::GameObject* manager = world.CreateObject("Manager");
    Owner* owner = manager->AddComponent<Owner>();
    Engine::GameObject* bus = world.CreateObject("Bus");
    int completed = 0;
    TweenHandle onCar = tweens->Move(T(), {4, 0, 0}, 1.0).OnComplete([&] { ++completed; });
    // The bus stays alive here and only the owner's object is destroyed, so this tween covers the
    // owner and the first one covers the target.
    TweenHandle ownedByManager =
        tweens->Move(bus->transform, {4, 0, 0}, 1.0).SetOwner(*owner).OnComplete([&] { ++completed; });
    Frames(1);
    world.Destroy(car);
    world.Destroy(manager);
    // Taken after the destruction, so the equal count below shows that dropping the tweens logs
    // nothing.
    const std::size_t mark = Engine::Log::Count();
    Frames(200);
    EXPECT_FALSE(onCar.IsActive());
    EXPECT_FALSE(ownedByManager.IsActive());
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(Engine::Log::Count(), mark);
    EXPECT_EQ(tweens->ActiveCount(), 0u);
}

TEST_F(TweensTest, KillAllReachesEveryTweenOfTheTargetOnly) {
    Engine::GameObject* bus = world.CreateObject("Bus");
    TweenHandle a = tweens->Move(T(), {4, 0, 0}, 1.0);
    TweenHandle b = tweens->ShakeRotation(T(), 1.0, {0, 0, 5});
    float value = 0;
    // A value tween has no transform of its own; SetTarget ties it to the car so that KillAll can
    // find it.
    TweenHandle c = tweens->Float([&] { return value; }, [&](float v) { value = v; }, 1, 1.0).SetTarget(T());
    TweenHandle other = tweens->Move(bus->transform, {4, 0, 0}, 1.0);
    Frames(1);
    tweens->KillAll(T());
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
    EXPECT_FALSE(c.IsActive());
    EXPECT_TRUE(other.IsActive());
}

TEST_F(TweensTest, AnOldHandleNeverReachesTheRecordsNextTween) {
    TweenHandle old = tweens->Move(T(), {1, 0, 0}, 0.0);
    // The first tween ends during these frames, which leaves its record free for the next one.
    Frames(2);
    TweenHandle fresh = tweens->Move(T(), {5, 0, 0}, 1.0);
    EXPECT_EQ(old.Get() == nullptr, true);
    // Calls through the ended handle must have no effect on the new tween, even where both use the
    // same record.
    old.Kill();
    old.Pause();
    EXPECT_TRUE(fresh.IsPlaying());
    EXPECT_FALSE(old == fresh);
}

TEST_F(TweensTest, TweensUpdateInCreationOrderAndNewOnesWaitForTheNextFrame) {
    std::vector<std::string> order;
    // The setter notes the tween's name at each update, so the list shows who was updated and in
    // which order.
    auto make = [&](const std::string& name, double duration) {
        auto value = std::make_shared<float>(0.0f);
        return tweens->Float([value] { return *value; },
                             [value, name, &order](float v) {
                                 *value = v;
                                 order.push_back(name);
                             },
                             1, duration);
    };
    TweenHandle a = make("a", 1.0);
    make("b", 1.0);
    // This one ends in its first frame and creates "d" in the middle of the update, so "d" must
    // not appear until the frame after.
    make("c", 0.0).OnComplete([&] { make("d", 1.0); });
    Frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
    order.clear();
    a.Kill();
    make("e", 1.0);
    Frames(1);
    // Here "a" was killed and "c" has ended. "d" comes before "e" because it was created earlier,
    // during the previous frame.
    EXPECT_EQ(order, (std::vector<std::string>{"b", "d", "e"}));
}

TEST_F(TweensTest, AnErrorInACompletionIsLoggedNamingTheOwner) {
    Owner* owner = car->AddComponent<Owner>();
    // The exception must not escape from the frame; it becomes one log line with the object's
    // name, the callback and the message.
    tweens->Move(T(), {1, 0, 0}, 0.0).SetOwner(*owner).OnComplete([] { throw std::runtime_error("no slot"); });
    const std::size_t mark = Engine::Log::Count();
    Frames(1);
    const std::vector<std::string> lines = Engine::Log::Since(mark);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Car"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("OnComplete"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("no slot"), std::string::npos) << lines[0];
}

TEST_F(TweensTest, DelayedCallRunsOnceAfterItsDelay) {
    int oneSecond = 0, zero = 0;
    tweens->DelayedCall(1.0, [&] { ++oneSecond; });
    tweens->DelayedCall(0.0, [&] { ++zero; });
    Frames(1);
    EXPECT_EQ(zero, 1);
    // Together with the frame before, this makes 119 of the 120 frames in a second, so the call is
    // still one frame away.
    Frames(118);
    EXPECT_EQ(oneSecond, 0);
    Frames(1);
    EXPECT_EQ(oneSecond, 1);
    Frames(240);
    EXPECT_EQ(oneSecond, 1);
    EXPECT_EQ(zero, 1);
}

TEST_F(TweensTest, KilledDelayedCallNeverRuns) {
    int ran = 0;
    TweenHandle h = tweens->DelayedCall(0.5, [&] { ++ran; });
    // Only 10 of the 60 frames in the delay have passed when the call is killed.
    Frames(10);
    h.Kill();
    Frames(120);
    EXPECT_EQ(ran, 0);
}

TEST_F(TweensTest, DelayedCallIsDroppedWithItsOwnersObject) {
    Owner* owner = car->AddComponent<Owner>();
    int owned = 0, free = 0;
    tweens->DelayedCall(
        1.0, [&] { ++owned; }, owner);
    // Without an owner the call depends on no object and still runs after the car is gone.
    tweens->DelayedCall(1.0, [&] { ++free; });
    // Halfway through the delay, so both calls are still pending when the car is destroyed.
    Frames(60);
    world.Destroy(car);
    Frames(120);
    EXPECT_EQ(owned, 0);
    EXPECT_EQ(free, 1);
}

TEST_F(TweensTest, SceneChangeDropsTheOldScenesPendingCalls) {
    Owner* vehicle = car->AddComponent<Owner>();
    Engine::GameObject* keeper = world.CreateObject("Keeper");
    Owner* survivor = keeper->AddComponent<Owner>();
    // Only the keeper is carried over; the car belongs to the scene being replaced and goes with
    // it.
    world.DontDestroyOnLoad(keeper);
    std::vector<std::string> ran;
    tweens->DelayedCall(
        1.0, [&] { ran.push_back("departure"); }, vehicle);
    tweens->DelayedCall(
        1.0, [&] { ran.push_back("keeper"); }, survivor);
    Frames(60);
    ASSERT_TRUE(world.LoadSceneFileNow(LUMO_TEST_FIXTURES "/engine/tween/NextScene.json").empty());
    const std::size_t mark = Engine::Log::Count();
    Frames(120);
    // Both calls were due after 120 frames, 60 of them before the scene change, so just the one
    // whose owner survived has run.
    EXPECT_EQ(ran, std::vector<std::string>{"keeper"});
    EXPECT_EQ(Engine::Log::Count(), mark);
}

}  // namespace
