#pragma once

#include <functional>

namespace Engine {

/// Calls the game's frame function once per frame until it asks to stop.
///
/// The real-time loop paces frames on the wall clock with a FramePacer: no faster than the
/// target rate (the display's vsync may hold it slower), and not at all while the world is
/// quiet, when it sleeps until the quiet span ends or an event arrives (an event's frame then
/// comes at the pace's next time). It never spins: every wait is a sleep. The fixed loop steps
/// by a constant time without waiting, for captures and tests. A web build runs the same pacer
/// from the browser's animation-frame callback; the frame function stays the same.
class FrameLoop {
public:
    /// One frame of `dt` seconds; returns false to stop.
    using Frame = std::function<bool(double dt)>;

    /// The wall clock and the event queue the real-time loop waits on.
    class Clock {
    public:
        virtual ~Clock() = default;
        /// Wall-clock seconds.
        virtual double Now() = 0;
        /// Sleeps until `until` (infinity: no bound) or until an event is waiting, whichever
        /// comes first, leaving the event queued; true for an event.
        virtual bool WaitForEvent(double until) = 0;
        /// Sleeps until `until`, whatever arrives.
        virtual void SleepUntil(double until) = 0;
    };

    /// Runs `frame` on wall-clock time from SDL's counter and event queue; `quietFor()` gives,
    /// after each frame, the seconds in which no frame is needed (World::QuietFor) and
    /// `targetRate()` frames per second (0 or less: 120).
    static void RunRealTime(const Frame& frame, const std::function<double()>& quietFor,
                            const std::function<int()>& targetRate);
    /// The same on `clock`.
    static void RunRealTime(const Frame& frame, const std::function<double()>& quietFor,
                            const std::function<int()>& targetRate, Clock& clock);
    /// Runs `frame` with a constant `dt`.
    static void RunFixed(double dt, const Frame& frame);
};

}  // namespace Engine
