// The real-time loop on a made-up clock: a quiet world gets no frames, and its routines and
// delayed calls still come due at the same game and real times as with a frame every 1/120 s.

#include "platform/FrameLoop.h"

#include "engine/log/Log.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace Engine {
namespace {

constexpr double kFrame = 1.0 / 120.0;

/// A clock that jumps to the end of every wait, and an event queue with events at given times.
class MadeUpClock : public FrameLoop::Clock {
public:
    std::vector<double> events;
    double now = 0.0;
    int waits = 0;

    double Now() override { return now; }
    bool WaitForEvent(double until) override {
        ++waits;
        auto next = std::find_if(events.begin(), events.end(), [&](double t) { return t <= until; });
        if (next != events.end()) {
            now = std::max(now, *next);
            events.erase(next);
            return true;
        }
        if (std::isinf(until)) return false;
        now = std::max(now, until);
        return false;
    }
    void SleepUntil(double until) override {
        ++waits;
        now = std::max(now, until);
    }
};

/// Starts a routine that waits 2 s and a delayed call of 3 s, and notes when each comes due.
class Timers : public Component {
public:
    double routineAt = -1.0, callAt = -1.0;
    void Start() override {
        StartCoroutine(*this, Wait());
        GetWorld().System<Tweens>().DelayedCall(
            3.0, [this] { callAt = GetWorld().RealTime(); }, this);
    }
    Routine Wait() {
        co_await WaitForSeconds(2.0);
        routineAt = GetWorld().Time();
    }
};

struct Outcome {
    double routineAt, callAt;
    int frames;
};

/// Runs a fresh world with Timers for `seconds` of wall time on the real-time loop.
Outcome RealTime(MadeUpClock& clock, double seconds) {
    World world;
    auto* timers = world.CreateObject("Timers")->AddComponent<Timers>();
    int frames = 0;
    FrameLoop::RunRealTime(
        [&](double dt) {
            if (clock.now >= seconds) return false;
            world.Process(dt);
            ++frames;
            return true;
        },
        [&] { return std::min(world.QuietFor(), seconds - world.Time()); }, [] { return 120; }, clock);
    return {timers->routineAt, timers->callAt, frames};
}

TEST(FrameLoopTest, AQuietWorldSleepsAndItsTimersComeDueAsWithEveryFrameDrawn) {
    Log::SetEcho(false);
    World steady;
    auto* timers = steady.CreateObject("Timers")->AddComponent<Timers>();
    for (int i = 0; i < 5 * 120; ++i) steady.Process(kFrame);
    ASSERT_GT(timers->routineAt, 0.0);
    ASSERT_GT(timers->callAt, 0.0);

    MadeUpClock clock;
    const Outcome idle = RealTime(clock, 5.0);
    EXPECT_NEAR(idle.routineAt, timers->routineAt, 1e-9);
    EXPECT_NEAR(idle.callAt, timers->callAt, 1e-9);
    // The first frame, one as each timer comes due, and one at the end: no frames between.
    EXPECT_LE(idle.frames, 5);
    EXPECT_LE(clock.waits, 2 * idle.frames + 2);
}

TEST(FrameLoopTest, InputWakesAQuietLoopWithoutMovingItsTimers) {
    Log::SetEcho(false);
    MadeUpClock clock;
    clock.events = {0.5, 1.2, 2.6};
    const Outcome run = RealTime(clock, 5.0);
    EXPECT_NEAR(run.routineAt, kFrame + 2.0, 1e-9);
    EXPECT_NEAR(run.callAt, kFrame + 3.0, 1e-9);
    EXPECT_LE(run.frames, 8);
}

TEST(FrameLoopTest, ABusyWorldKeepsThePaceAndAStallDoesNotJumpTheGameAhead) {
    MadeUpClock clock;
    std::vector<double> steps;
    FrameLoop::RunRealTime(
        [&](double dt) {
            steps.push_back(dt);
            // The third frame takes a whole second.
            if (steps.size() == 3) clock.now += 1.0;
            return steps.size() < 6;
        },
        [] { return 0.0; }, [] { return 60; }, clock);
    ASSERT_EQ(steps.size(), 6u);
    EXPECT_NEAR(steps[0], kFrame, 1e-12);
    EXPECT_NEAR(steps[1], 1.0 / 60.0, 1e-12);
    EXPECT_NEAR(steps[3], 0.1, 1e-12);
    EXPECT_NEAR(steps[5], 1.0 / 60.0, 1e-12);
}

}  // namespace
}  // namespace Engine
