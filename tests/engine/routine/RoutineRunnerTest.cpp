/*
 * Starts C++20 coroutines on a component and checks when their steps resume and what ends them.
 * Starting runs the body at once up to its first wait; later steps run while the world processes
 * frames, so the tests start a routine, step some frames and read the list of steps it wrote.
 * Routines end by returning, throwing, being stopped, or when their object is hidden or destroyed.
 * A counter held as a local inside some of them shows whether the coroutine's frame was really
 * destroyed.
 */
#include "engine/routine/RoutineRunner.h"

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr double Frame = 1.0 / 120.0;

// Counts how many of its frames' locals are alive, to see frames being destroyed.
struct LiveCounter {
    // Keeps a reference, so the counted int must outlive the coroutine frame that holds this
    // local.
    explicit LiveCounter(int& n) : count(n) { ++count; }
    ~LiveCounter() { --count; }
    int& count;
};

// Offers one routine for each behaviour under test. The routines write to steps as they go, so the
// list shows how far a body got.
class Walker : public Engine::Component {
public:
    std::vector<std::string> steps;
    int liveFrames = 0;
    // Read by StopsItself. The test can only set it once StartCoroutine has returned, which is why
    // that routine waits a frame before using it.
    Engine::RoutineHandle self;

    Engine::Routine TwoWaits(double first, double second) {
        LiveCounter alive(liveFrames);
        steps.push_back("begin");
        co_await Engine::WaitForSeconds(first);
        steps.push_back("after first");
        co_await Engine::WaitForSeconds(second);
        steps.push_back("end");
    }

    // Writes its entry before each wait, so "frame 0" appears inside the starting call and the
    // routine ends one frame after its last entry.
    Engine::Routine Frames(int count) {
        for (int i = 0; i < count; ++i) {
            steps.push_back("frame " + std::to_string(i));
            co_await Engine::NextFrame();
        }
    }

    Engine::Routine Immediate() {
        steps.push_back("only");
        // Without this the function would not be a coroutine, since it has no wait.
        co_return;
    }

    Engine::Routine Failing() {
        steps.push_back("before");
        // Waiting first moves the throw into a later frame, out of the starting call.
        co_await Engine::NextFrame();
        throw std::runtime_error("wheel fell off");
    }

    Engine::Routine StopsItself() {
        LiveCounter alive(liveFrames);
        co_await Engine::NextFrame();
        steps.push_back("stopping");
        // Stopping does not cut the body off here: it runs on to the next wait and ends there, so
        // the last entry must never be written.
        Engine::StopCoroutine(*this, self);
        co_await Engine::NextFrame();
        steps.push_back("still running");
    }

    Engine::Routine HidesOwnObject() {
        LiveCounter alive(liveFrames);
        co_await Engine::NextFrame();
        gameObject->SetActive(false);
        // Written after the object is hidden, to show that the body still runs on to its next
        // wait.
        steps.push_back("hid");
        co_await Engine::NextFrame();
        steps.push_back("still running");
    }
};

class RoutineRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetEcho(false);
        object = world.CreateObject("Car");
        walker = object->AddComponent<Walker>();
    }
    void Frames(int n, double dt = Frame) {
        for (int i = 0; i < n; ++i) world.Process(dt);
    }

    Engine::World world;
    // The world creates both objects, so neither pointer may be used once the object is destroyed.
    Engine::GameObject* object = nullptr;
    Walker* walker = nullptr;
};

TEST_F(RoutineRunnerTest, FirstStepRunsInsideTheStartingCall) {
    Engine::RoutineHandle h = Engine::StartCoroutine(*walker, walker->TwoWaits(1.0, 1.0));
    EXPECT_EQ(walker->steps, std::vector<std::string>{"begin"});
    EXPECT_TRUE(h.IsSet());
    EXPECT_TRUE(h.Running());
}

TEST_F(RoutineRunnerTest, ZeroWaitAndNextFrameResumeOnTheNextFrame) {
    // A wait of zero still costs a frame, so the two waits take two.
    Engine::StartCoroutine(*walker, walker->TwoWaits(0.0, 0.0));
    Frames(1);
    EXPECT_EQ(walker->steps.back(), "after first");
    Frames(1);
    EXPECT_EQ(walker->steps.back(), "end");

    walker->steps.clear();
    Engine::StartCoroutine(*walker, walker->Frames(3));
    EXPECT_EQ(walker->steps.size(), 1u);
    Frames(2);
    EXPECT_EQ(walker->steps, (std::vector<std::string>{"frame 0", "frame 1", "frame 2"}));
}

TEST_F(RoutineRunnerTest, WaitEndsOnTheFirstFrameAfterItElapsed) {
    struct Case {
        double wait;
        double dt;
        int framesUntilResumed;
    };
    // A wait ends on the first frame whose summed time reaches it: 0.25 at 0.1 per frame goes 0.1,
    // 0.2, 0.3 and ends on the third, while 0.5 at 0.25 ends exactly on the second. 1/120 has no
    // exact binary form, so 120 of them may sum to slightly less than 1.0, and the wait must end
    // on frame 120 all the same.
    for (const Case& c : {Case{1.0, Frame, 120}, Case{0.25, 0.1, 3}, Case{0.5, 0.25, 2}, Case{0.001, 0.1, 1}}) {
        walker->steps.clear();
        Engine::RoutineHandle h = Engine::StartCoroutine(*walker, walker->TwoWaits(c.wait, 10.0));
        // Stops one frame short, to show that the wait does not end early either.
        Frames(c.framesUntilResumed - 1, c.dt);
        EXPECT_EQ(walker->steps.back(), "begin") << "wait " << c.wait;
        Frames(1, c.dt);
        EXPECT_EQ(walker->steps.back(), "after first") << "wait " << c.wait;
        // The routine is still in its 10 second wait. Stopping it keeps it out of the next case,
        // which shares the same steps list.
        Engine::StopCoroutine(*walker, h);
    }
}

TEST_F(RoutineRunnerTest, StopByHandleEndsOnlyThatRoutineAndReleasesItsFrame) {
    auto& runner = world.System<Engine::RoutineRunner>();
    Engine::RoutineHandle first = runner.StartCoroutine(*walker, walker->TwoWaits(0.0, 0.0));
    Engine::RoutineHandle second = runner.StartCoroutine(*walker, walker->Frames(5));
    EXPECT_EQ(walker->liveFrames, 1);
    runner.StopCoroutine(first);
    EXPECT_FALSE(first.Running());
    EXPECT_TRUE(second.Running());
    // The frame is destroyed inside the stop call, with no world step needed.
    EXPECT_EQ(walker->liveFrames, 0);
    walker->steps.clear();
    Frames(3);
    EXPECT_EQ(walker->steps, (std::vector<std::string>{"frame 1", "frame 2", "frame 3"}));
    // An empty handle and one already stopped are both accepted and change nothing.
    runner.StopCoroutine(Engine::RoutineHandle());
    runner.StopCoroutine(first);
    // The second routine has written frames 0 to 3 of 5, so it is still running.
    EXPECT_EQ(runner.RunningCount(), 1u);
}

TEST_F(RoutineRunnerTest, StopAllEndsEveryRoutineOfTheComponent) {
    // Sits on the same object, so its routine surviving shows that the stop goes by component and
    // not by object.
    Walker* other = object->AddComponent<Walker>();
    Engine::RoutineHandle a = Engine::StartCoroutine(*walker, walker->Frames(5));
    Engine::RoutineHandle b = Engine::StartCoroutine(*walker, walker->Frames(5));
    Engine::RoutineHandle c = Engine::StartCoroutine(*other, other->Frames(5));
    Engine::StopAllCoroutines(*walker);
    EXPECT_FALSE(a.Running());
    EXPECT_FALSE(b.Running());
    EXPECT_TRUE(c.Running());
}

TEST_F(RoutineRunnerTest, RoutineThatReturnsInItsFirstStepIsNotRunning) {
    Engine::RoutineHandle h = Engine::StartCoroutine(*walker, walker->Immediate());
    EXPECT_EQ(walker->steps, std::vector<std::string>{"only"});
    // A set handle means that the start was accepted; Running tells whether the routine still has
    // steps to come.
    EXPECT_TRUE(h.IsSet());
    EXPECT_FALSE(h.Running());
    EXPECT_EQ(world.System<Engine::RoutineRunner>().RunningCount(), 0u);
}

TEST_F(RoutineRunnerTest, DeactivationEndsTheObjectsRoutinesForGood) {
    // Hiding the parent must reach the child's routines too.
    Engine::GameObject* child = world.CreateObject("Seat", &object->transform);
    Walker* seated = child->AddComponent<Walker>();
    Engine::RoutineHandle own = Engine::StartCoroutine(*walker, walker->TwoWaits(0.0, 0.0));
    Engine::RoutineHandle below = Engine::StartCoroutine(*seated, seated->Frames(5));
    object->SetActive(false);
    EXPECT_FALSE(own.Running());
    EXPECT_FALSE(below.Running());
    EXPECT_EQ(walker->liveFrames, 0);
    // Showing the object again brings nothing back: three more frames add no steps.
    object->SetActive(true);
    Frames(3);
    EXPECT_EQ(walker->steps, std::vector<std::string>{"begin"});
    EXPECT_EQ(seated->steps, std::vector<std::string>{"frame 0"});
}

TEST_F(RoutineRunnerTest, HidingItsOwnObjectEndsTheRunningRoutineAtItsWait) {
    Engine::RoutineHandle h = Engine::StartCoroutine(*walker, walker->HidesOwnObject());
    Frames(1);
    EXPECT_FALSE(h.Running());
    // The routine was hidden from within its own step, so its frame could only be destroyed once
    // the body had reached its wait.
    EXPECT_EQ(walker->liveFrames, 0);
    object->SetActive(true);
    Frames(2);
    EXPECT_EQ(walker->steps, std::vector<std::string>{"hid"});
}

TEST_F(RoutineRunnerTest, StoppingItselfEndsTheRoutineAtItsWait) {
    walker->self = Engine::StartCoroutine(*walker, walker->StopsItself());
    // This frame resumes the routine, which stops itself and then ends at its second wait.
    Frames(1);
    EXPECT_FALSE(walker->self.Running());
    EXPECT_EQ(walker->liveFrames, 0);
    Frames(2);
    EXPECT_EQ(walker->steps, std::vector<std::string>{"stopping"});
}

TEST_F(RoutineRunnerTest, DestructionEndsTheRoutines) {
    Engine::RoutineHandle h = Engine::StartCoroutine(*walker, walker->TwoWaits(0.5, 0.5));
    // From here on the test uses only the handle and the runner, not the destroyed object or its
    // component.
    world.Destroy(object);
    Frames(1);
    EXPECT_FALSE(h.Running());
    EXPECT_EQ(world.System<Engine::RoutineRunner>().RunningCount(), 0u);
}

TEST_F(RoutineRunnerTest, AnErrorEscapingAStepIsLoggedAndEndsTheRoutine) {
    // The fixture does not clear the log, so the test counts from this mark.
    const std::size_t mark = Engine::Log::Count();
    Engine::RoutineHandle h = Engine::StartCoroutine(*walker, walker->Failing());
    Frames(1);
    EXPECT_FALSE(h.Running());
    const std::vector<std::string> lines = Engine::Log::Since(mark);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Car"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("wheel fell off"), std::string::npos) << lines[0];
    Frames(2);
    // Two more frames add no second line, so the failed routine is not resumed.
    EXPECT_EQ(Engine::Log::Count(), mark + 1);
}

TEST_F(RoutineRunnerTest, StartingOnAHiddenObjectRunsNothingAndSaysSo) {
    object->SetActive(false);
    const std::size_t mark = Engine::Log::Count();
    // Calling Frames(3) builds the routine without running any of it. The start is then refused,
    // so not even "frame 0" is written, the handle stays unset and one line goes to the log.
    Engine::RoutineHandle h = Engine::StartCoroutine(*walker, walker->Frames(3));
    EXPECT_FALSE(h.IsSet());
    EXPECT_TRUE(walker->steps.empty());
    EXPECT_EQ(Engine::Log::Count(), mark + 1);
}

TEST_F(RoutineRunnerTest, RoutinesStartedInsideAStepWaitForTheNextFrame) {
    // Outer starts Inner from within its own step, while the runner is busy resuming routines.
    struct Chain : Engine::Component {
        std::vector<std::string> steps;
        Engine::Routine Inner() {
            steps.push_back("inner 1");
            co_await Engine::NextFrame();
            steps.push_back("inner 2");
        }
        Engine::Routine Outer() {
            co_await Engine::NextFrame();
            steps.push_back("outer");
            // Inner runs its first step right here, nested in Outer's, which puts "inner 1"
            // between Outer's two entries.
            Engine::StartCoroutine(*this, Inner());
            steps.push_back("outer after start");
        }
    };
    Chain* chain = object->AddComponent<Chain>();
    Engine::StartCoroutine(*chain, chain->Outer());
    // Inner began its wait during this frame, so it must not be resumed in the same pass; "inner
    // 2" comes only with the next frame.
    Frames(1);
    EXPECT_EQ(chain->steps, (std::vector<std::string>{"outer", "inner 1", "outer after start"}));
    Frames(1);
    EXPECT_EQ(chain->steps.back(), "inner 2");
}

}  // namespace
