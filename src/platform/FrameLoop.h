#pragma once

#include <functional>

namespace Engine {

/// Calls the game's frame function once per frame until it asks to stop.
///
/// The real-time loop measures each frame's length on the wall clock (clamped to 0.1 s so a
/// stall does not jump the game ahead) and, when the display's vsync does not already hold the
/// pace, waits so that frames come no faster than the target rate. The fixed loop steps by a
/// constant time without waiting, for captures and tests. A web build replaces this class with
/// the browser's animation-frame callback; the frame function stays the same.
class FrameLoop {
public:
    /// One frame of `dt` seconds; returns false to stop.
    using Frame = std::function<bool(double dt)>;
    /// The longest step passed to a frame.
    static constexpr double kMaxStep = 0.1;

    /// Runs `frame` on wall-clock time; `targetRate()` gives frames per second (0 or less: 120).
    static void RunRealTime(const Frame& frame, const std::function<int()>& targetRate);
    /// Runs `frame` with a constant `dt`.
    static void RunFixed(double dt, const Frame& frame);
};

}  // namespace Engine
