#include "platform/FrameLoop.h"

#include <SDL.h>

#include <algorithm>

namespace Engine {

void FrameLoop::RunRealTime(const Frame& frame, const std::function<int()>& targetRate) {
    const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
    auto now = [&] { return static_cast<double>(SDL_GetPerformanceCounter()) / ticks; };
    double last = now();
    double deadline = last;
    double dt = 1.0 / 120.0;
    for (;;) {
        if (!frame(dt)) return;
        int rate = targetRate();
        if (rate <= 0) rate = 120;
        // Frames are due at a steady pace; a late frame moves the pace on instead of rushing.
        deadline = std::max(deadline + 1.0 / rate, now() - 0.5 / rate);
        double remaining = deadline - now();
        if (remaining > 0.002) SDL_Delay(static_cast<Uint32>((remaining - 0.001) * 1000.0));
        while (now() < deadline) {
        }
        const double t = now();
        dt = std::min(t - last, kMaxStep);
        last = t;
    }
}

void FrameLoop::RunFixed(double dt, const Frame& frame) {
    while (frame(dt)) {
    }
}

}  // namespace Engine
