// How long a world can go without frames: the quiet span each kind of pending work leaves.

#include "engine/effects/ParticleEffect.h"
#include "engine/input/PointerInput.h"
#include "engine/log/Log.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"

#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace Engine {
namespace {

constexpr double kFrame = 1.0 / 120.0;
// The quiet span of a world with nothing scheduled.
constexpr double kForever = std::numeric_limits<double>::infinity();

class Waiter : public Component {
public:
    Routine Wait(double seconds) { co_await WaitForSeconds(seconds); }
    // Asks for the next frame without end, so a world running it has no quiet span.
    Routine Frames() {
        for (;;) co_await NextFrame();
    }
};

// One kind of pending work: setUp creates it in a running world, and quiet is the span expected
// afterwards.
struct Case {
    const char* what;
    std::function<void(World&, Waiter&, Transform&)> setUp;
    /// The quiet span one frame after the set-up (right after it for work of the next frame).
    double quiet;
    // Set for work that the next frame would use up, such as a queued event or a pending Start;
    // the span is then read before that frame runs.
    bool beforeFrame = false;
};

TEST(WorldQuietTest, EachKindOfPendingWorkLeavesItsQuietSpan) {
    const Case cases[] = {
        {"nothing scheduled", [](World&, Waiter&, Transform&) {}, kForever},
        {"a routine waiting 2 s", [](World&, Waiter& w, Transform&) { StartCoroutine(w, w.Wait(2.0)); }, 2.0 - kFrame},
        {"a routine stepping every frame", [](World&, Waiter& w, Transform&) { StartCoroutine(w, w.Frames()); }, 0.0},
        {"a running move",
         [](World& world, Waiter&, Transform& t) { world.System<Tweens>().Move(t, glm::vec3(1.0f), 1.0); }, 0.0},
        {"a paused move",
         [](World& world, Waiter&, Transform& t) { world.System<Tweens>().Move(t, glm::vec3(1.0f), 1.0).Pause(); },
         kForever},
        {"a move delayed by 0.5 s",
         [](World& world, Waiter&, Transform& t) {
             world.System<Tweens>().Move(t, glm::vec3(1.0f), 1.0).SetDelay(0.5);
         },
         0.5 - kFrame},
        {"a delayed call in 1.5 s",
         [](World& world, Waiter& w, Transform&) {
             world.System<Tweens>().DelayedCall(
                 1.5, [] {}, &w);
         },
         1.5 - kFrame},
        {"the earliest of a delayed call and a routine",
         [](World& world, Waiter& w, Transform&) {
             // The shorter wait decides: the call is due in 3 s and the routine in 1.25 s, so
             // after one frame 1.25 - 1/120 s are left.
             world.System<Tweens>().DelayedCall(
                 3.0, [] {}, &w);
             StartCoroutine(w, w.Wait(1.25));
         },
         1.25 - kFrame},
        {"a playing particle effect",
         [](World& world, Waiter&, Transform&) { world.CreateObject("Hit")->AddComponent<ParticleEffect>(); }, 0.0},
        {"a queued pointer event",
         [](World& world, Waiter&, Transform&) { world.System<PointerInput>().Press(glm::vec2(10.0f)); }, 0.0, true},
        {"a component waiting for its start",
         [](World& world, Waiter&, Transform&) { world.CreateObject("Late")->AddComponent<Waiter>(); }, 0.0, true},
    };
    Log::SetEcho(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world per case keeps pending work from one case out of the next one's span.
        World world;
        GameObject* car = world.CreateObject("Car");
        auto* waiter = car->AddComponent<Waiter>();
        // The first frame gives the waiter its Start. A component still waiting for it would hold
        // the span at 0, as the last case shows, and hide the work under test.
        world.Process(kFrame);
        c.setUp(world, *waiter, car->transform);
        if (!c.beforeFrame) world.Process(kFrame);
        // The difference of two infinities is not a number, so an endless span is compared by
        // equality and the others within a tolerance.
        if (c.quiet == kForever)
            EXPECT_EQ(world.QuietFor(), kForever);
        else
            EXPECT_NEAR(world.QuietFor(), c.quiet, 1e-9);
    }
}

TEST(WorldQuietTest, TheQuietSpanShrinksAsTimePassesAndEndsWhenTheWaitIsDue) {
    World world;
    auto* waiter = world.CreateObject("Car")->AddComponent<Waiter>();
    world.Process(kFrame);
    StartCoroutine(*waiter, waiter->Wait(1.0));
    // The wait counts from the moment the routine starts, with no frame in between, so the full
    // second is left.
    EXPECT_NEAR(world.QuietFor(), 1.0, 1e-9);
    // One long frame counts by its length, not as a single step: 1.0 - 0.75 leaves 0.25.
    world.Process(0.75);
    EXPECT_NEAR(world.QuietFor(), 0.25, 1e-9);
    // 0.75 and 0.25 add up to exactly 1.0 in binary, so the wait falls due in this very frame, the
    // routine ends, and nothing is scheduled any more.
    world.Process(0.25);
    EXPECT_EQ(world.System<RoutineRunner>().RunningCount(), 0u);
    EXPECT_EQ(world.QuietFor(), kForever);
}

}  // namespace
}  // namespace Engine
