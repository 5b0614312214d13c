#pragma once

#include "engine/routine/Coroutine.h"

#include <exception>

namespace Engine {

/// A timed routine: the return type of a component method written as a coroutine.
///
/// ```
/// Engine::Routine Vehicle::Depart() {
///     co_await Engine::WaitForSeconds(1.0);
///     co_await Engine::NextFrame();
/// }
/// ```
/// Calling such a method only creates the routine, suspended before its first statement; it runs
/// once handed to `StartCoroutine`, whose call runs it up to its first wait. A Routine owns its
/// coroutine frame and is move-only; a routine that was never started is simply discarded.
class Routine {
public:
    /// What a suspended routine waits for before its next step.
    struct Wait {
        /// True for "the next frame"; false for a wait of `seconds` game seconds.
        bool nextFrame = true;
        /// Game seconds to wait (0 resumes on the next frame).
        double seconds = 0.0;
    };

    /// The coroutine promise: remembers the pending wait and an error that escaped a step.
    struct promise_type {
        /// The wait the routine asked for at its last suspension.
        Wait wait;
        /// An error that escaped the last step, raised again by the runner.
        std::exception_ptr error;

        /// Hands the frame to the Routine returned to the caller.
        Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
        /// Routines start suspended, so that the runner runs the first step.
        coro::suspend_always initial_suspend() noexcept { return {}; }
        /// Finished routines stay suspended until the runner destroys them.
        coro::suspend_always final_suspend() noexcept { return {}; }
        /// Routines return nothing.
        void return_void() noexcept {}
        /// Keeps an escaping error for the runner to log.
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };

    /// The coroutine handle type.
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    /// Takes over the frame of `other`.
    Routine(Routine&& other) noexcept : handle(other.handle) { other.handle = nullptr; }
    /// Destroys the own frame and takes over the frame of `other`.
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    /// Destroys the frame if it is still owned.
    ~Routine();

    /// True when the routine holds a coroutine frame.
    bool Valid() const { return static_cast<bool>(handle); }
    /// Gives up ownership of the frame (the runner takes it).
    Handle Release() noexcept;

private:
    explicit Routine(Handle h) : handle(h) {}
    Handle handle;
};

/// Awaitable that suspends a routine for a number of game seconds; 0 resumes on the next frame.
struct WaitForSeconds {
    /// Game seconds to wait.
    double seconds;

    /// Creates a wait of `s` game seconds (negative counts as 0).
    explicit WaitForSeconds(double s) : seconds(s < 0.0 ? 0.0 : s) {}
    /// Never ready at once: even a zero wait lasts until the next frame.
    bool await_ready() const noexcept { return false; }
    /// Records the wait in the routine's promise.
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = Routine::Wait{false, seconds}; }
    /// Nothing to hand back.
    void await_resume() const noexcept {}
};

/// Awaitable that suspends a routine until the next frame.
struct NextFrame {
    /// Never ready at once.
    bool await_ready() const noexcept { return false; }
    /// Records the wait in the routine's promise.
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = Routine::Wait{true, 0.0}; }
    /// Nothing to hand back.
    void await_resume() const noexcept {}
};

}  // namespace Engine
