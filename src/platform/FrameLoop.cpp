#include "platform/FrameLoop.h"

#include "engine/driver/FramePacer.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <string>

namespace Engine {

namespace {

/// SDL's performance counter; waits in whole milliseconds, rounded up so a wait never ends early.
///
/// The desktop drivers block in the window system until an event or the time is up. SDL's
/// offscreen and dummy drivers cannot block and SDL would poll them every millisecond; they have
/// no input of their own, so there the clock checks for events every `kPollMs` instead.
class SdlClock : public FrameLoop::Clock {
public:
    static constexpr int kPollMs = 10;

    double Now() override { return static_cast<double>(SDL_GetPerformanceCounter()) / ticks; }

    bool WaitForEvent(double until) override {
        for (;;) {
            const int ms = std::isinf(until) ? kPollMs : Milliseconds(until);
            if (ms <= 0) return false;
            if (!blocks) {
                if (SDL_PollEvent(nullptr) == 1) return true;
                SDL_Delay(static_cast<Uint32>(std::min(ms, kPollMs)));
            } else if (std::isinf(until) ? SDL_WaitEvent(nullptr) == 1 : SDL_WaitEventTimeout(nullptr, ms) == 1) {
                return true;
            }
        }
    }

    void SleepUntil(double until) override {
        for (int ms = Milliseconds(until); ms > 0; ms = Milliseconds(until)) SDL_Delay(static_cast<Uint32>(ms));
    }

private:
    int Milliseconds(double until) {
        const double left = until - Now();
        return left > 0.0 ? static_cast<int>(std::ceil(left * 1000.0)) : 0;
    }

    const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
    const bool blocks = [] {
        const char* driver = SDL_GetCurrentVideoDriver();
        const std::string name = driver ? driver : "";
        return name != "offscreen" && name != "dummy";
    }();
};

}  // namespace

void FrameLoop::RunRealTime(const Frame& frame, const std::function<double()>& quietFor,
                            const std::function<int()>& targetRate) {
    SdlClock clock;
    RunRealTime(frame, quietFor, targetRate, clock);
}

void FrameLoop::RunRealTime(const Frame& frame, const std::function<double()>& quietFor,
                            const std::function<int()>& targetRate, Clock& clock) {
    FramePacer pacer;
    pacer.Start(clock.Now());
    for (;;) {
        if (!frame(pacer.Step(clock.Now()))) return;
        const int rate = targetRate();
        pacer.Done(clock.Now(), quietFor(), 1.0 / (rate > 0 ? rate : 120));
        double until = pacer.DueAt();
        // Input ends a quiet sleep; its frame still keeps to the pace.
        if (pacer.Idle() && clock.WaitForEvent(until)) until = pacer.PacedAt();
        clock.SleepUntil(until);
    }
}

void FrameLoop::RunFixed(double dt, const Frame& frame) {
    while (frame(dt)) {
    }
}

}  // namespace Engine
