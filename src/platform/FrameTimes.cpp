/*
 * Sums frame timings into windows of at least one second and reports the last full window as JSON
 * or text, so the figures hold still while the next window fills.
 */
#include "platform/FrameTimes.h"

#include <cstdio>

namespace Engine {

bool FrameTimes::Add(double interval, double update, double render, int drawCalls, std::int64_t triangles) {
    ++total;
    Window& w = current;
    ++w.frames;
    w.seconds += interval;
    w.update += update;
    w.render += render;
    // Counts are those of the latest frame, not sums.
    w.drawCalls = drawCalls;
    w.triangles = triangles;
    // At 0.016 s a frame, the 63rd frame closes the window with 1.008 s.
    if (w.seconds < 1.0) return false;
    last = w;
    current = Window{};
    return true;
}

nlohmann::json FrameTimes::ToJson() const {
    // Before the first full window this divides by 1, so the averages are 0.
    const double n = last.frames > 0 ? last.frames : 1;
    return {{"frames", last.frames},
            {"seconds", last.seconds},
            {"frameMs", 1000.0 * last.seconds / n},
            {"updateMs", 1000.0 * last.update / n},
            {"renderMs", 1000.0 * last.render / n},
            {"drawCalls", last.drawCalls},
            {"triangles", last.triangles}};
}

std::string FrameTimes::Line() const {
    const double n = last.frames > 0 ? last.frames : 1;
    char line[200];
    std::snprintf(line, sizeof line,
                  "stats: %d frames in %.2f s, frame %.2f ms, update %.3f ms, render %.3f ms, %d draw calls, %lld "
                  "triangles",
                  last.frames, last.seconds, 1000.0 * last.seconds / n, 1000.0 * last.update / n,
                  1000.0 * last.render / n, last.drawCalls, static_cast<long long>(last.triangles));
    return line;
}

}  // namespace Engine
