#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>

namespace Engine {

/// What the game's frames cost, summed over windows of about one second; the desktop and the
/// browser shells keep one each.
///
/// A frame's interval is the step it was given (the display's pace in a window or a page, or
/// slower when the game cannot keep up; the fixed step offscreen); update is the world's frame
/// and render the time spent issuing its GL calls. The last full window is kept for the page
/// probe and, with the `--stats` option, printed as one line.
class FrameTimes {
public:
    /// Figures of one window.
    struct Window {
        int frames = 0;
        double seconds = 0.0, update = 0.0, render = 0.0;
        int drawCalls = 0;
        std::int64_t triangles = 0;
    };

    /// Adds one frame; true when it completed a window (now in `Last()`).
    bool Add(double interval, double update, double render, int drawCalls, std::int64_t triangles);
    /// The last full window (empty before the first one completes).
    const Window& Last() const { return last; }
    /// Frames counted since the start.
    std::int64_t Total() const { return total; }
    /// The last window as JSON: frames, average frame, update and render milliseconds, draw calls
    /// and triangles of its last frame.
    nlohmann::json ToJson() const;
    /// The last window as one line ("stats: 60 frames in 1.00 s, frame 16.67 ms, ...").
    std::string Line() const;

private:
    Window current, last;
    std::int64_t total = 0;
};

}  // namespace Engine
