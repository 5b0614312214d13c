#include "platform/FrameLoop.h"

#include <SDL.h>

#include <algorithm>

namespace Engine {

void FrameLoop::RunRealTime(const Frame& frame, const std::function<int()>& targetRate) {
    const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    double dt = 1.0 / 120.0;
    for (;;) {
        const Uint64 start = SDL_GetPerformanceCounter();
        if (!frame(dt)) return;
        int rate = targetRate();
        if (rate <= 0) rate = 120;
        const double budget = 1.0 / rate;
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) / ticks;
        if (spent < budget) {
            const auto wait = static_cast<Uint32>((budget - spent) * 1000.0);
            if (wait > 0) SDL_Delay(wait);
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        dt = std::min(static_cast<double>(now - last) / ticks, kMaxStep);
        last = now;
    }
}

void FrameLoop::RunFixed(double dt, const Frame& frame) {
    while (frame(dt)) {
    }
}

}  // namespace Engine
