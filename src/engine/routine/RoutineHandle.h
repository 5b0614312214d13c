#pragma once

#include <memory>

namespace Engine {

/// Shared record of whether one started routine is still running.
struct RoutineState {
    /// True until the routine finishes, fails or is stopped.
    bool running = true;
};

/// A small value naming one started routine, for `StopCoroutine` and for asking whether it runs.
///
/// A default-constructed handle is empty. A handle stays valid after its routine ended (it then
/// reports not running) and after the runner is gone; copies name the same routine.
class RoutineHandle {
public:
    RoutineHandle() = default;
    /// Names the routine whose shared record is `state`.
    explicit RoutineHandle(std::shared_ptr<RoutineState> state) : state(std::move(state)) {}

    /// True when the handle names a routine at all (running or not).
    bool IsSet() const { return state != nullptr; }
    /// True while the named routine has not yet finished, failed or been stopped.
    bool Running() const { return state && state->running; }
    /// Forgets the routine (the handle becomes empty; the routine goes on).
    void Reset() { state.reset(); }

    /// The shared record (used by the runner).
    const std::shared_ptr<RoutineState>& State() const { return state; }

    friend bool operator==(const RoutineHandle& a, const RoutineHandle& b) { return a.state == b.state; }

private:
    std::shared_ptr<RoutineState> state;
};

}  // namespace Engine
