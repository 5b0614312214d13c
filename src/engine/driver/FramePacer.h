#pragma once

namespace Engine {

/// When a real-time frame loop runs its next frame and how long that frame's step is, so that a
/// quiet world costs nothing between frames and its timers still come due on time.
///
/// Times are wall-clock seconds passed in by the loop. After each frame the loop reports the
/// world's quiet span (World::QuietFor, measured at the frame's start on the wall clock, which is
/// where game time stands) and the frame interval of its target rate. The next frame is due at
/// the later of the paced time (one interval after the previous due time; a late frame moves the
/// pace on instead of rushing) and the end of the quiet span; a quiet span without end leaves the
/// loop waiting for input alone. A frame's step is the wall time since the previous frame's
/// start, at most `kMaxStep` past the quiet span, so a stall does not jump the game ahead but
/// a planned sleep counts in full: a routine or delayed call due at the end of the span sees its
/// time reached in the frame that ends the sleep, neither early nor a frame late.
class FramePacer {
public:
    /// The longest step beyond the quiet span.
    static constexpr double kMaxStep = 0.1;
    /// The step of the first frame.
    static constexpr double kFirstStep = 1.0 / 120.0;

    /// Starts the clock at `now`; the first frame is due at once.
    void Start(double now);
    /// The step of the frame starting at `now`, which becomes the previous frame's start.
    double Step(double now);
    /// Reports the frame that started at the last Step and ended at `now`: the world is quiet for
    /// `quiet` seconds from that start (0: busy) and frames come at most every `interval` seconds
    /// (0: as often as the caller asks, as under a browser's animation frames).
    void Done(double now, double quiet, double interval);
    /// Wall time at which the next frame is due (infinity: only input wakes the loop).
    double DueAt() const { return due; }
    /// Wall time of the next frame by the pace alone: when a frame that input asks for is due.
    double PacedAt() const { return paced; }
    /// True when the next frame waits for the quiet span rather than for the pace alone.
    bool Idle() const { return quiet > 0.0; }

private:
    double last = 0.0;
    double paced = 0.0;
    double due = 0.0;
    double quiet = 0.0;
    bool started = false;
};

}  // namespace Engine
