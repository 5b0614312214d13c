// Whole frames of the largest level and of the map at 540 × 960, offscreen, once settled and drawn
// once: a world frame, drawing, presenting and waiting for the picture. Reports main-thread and
// whole-process CPU per frame (the process's figure includes the GL driver's threads, which do the
// rasterising on a software renderer), draw calls, triangles and heap allocations per frame; and
// the cores the settled level keeps busy over 5 s of the real-time loop.

#include "engine/driver/SimDriver.h"
#include "engine/scene/World.h"
#include "platform/FrameLoop.h"
#include "platform/SdlWindow.h"
#include "render/Renderer.h"
#include "support/AllocationCounter.h"
#include "support/CpuTime.h"
#include "support/SettledGame.h"

#include <SDL.h>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace {

void Frames(benchmark::State& state, Bench::SettledGame::Screen screen) {
    Engine::GameApp& app = Bench::SettledGame::Open(screen);
    Engine::World& world = app.GetWorld();
    auto finish = reinterpret_cast<void (*)()>(Engine::SdlWindow::GetProcAddress("glFinish"));
    // The first frame loads the screen's pictures and rasterises its glyphs; the settled frames
    // after it are measured.
    Engine::FrameStats stats = app.GetRenderer().Render(world, app.Window().DrawableSize());
    app.Window().Swap();
    finish();
    const Bench::CpuTime cpu;
    const long long allocations0 = Bench::AllocationCounter::Count();
    for (auto _ : state) {
        world.Process(Engine::SimDriver::kFrame);
        stats = app.GetRenderer().Render(world, app.Window().DrawableSize());
        app.Window().Swap();
        finish();
    }
    const long long allocations = Bench::AllocationCounter::Count() - allocations0;
    cpu.ReportPerIteration(state);
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["triangles"] = static_cast<double>(stats.triangles);
    state.counters["samples"] = app.GetRenderer().Samples();
    Bench::AllocationCounter::Report(state, allocations, "allocations_per_frame");
}

void BM_LargestLevelFrame(benchmark::State& state) { Frames(state, Bench::SettledGame::Screen::LargestLevel); }
BENCHMARK(BM_LargestLevelFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MapFrame(benchmark::State& state) { Frames(state, Bench::SettledGame::Screen::Map); }
BENCHMARK(BM_MapFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

/// The real-time loop over 5 s of the settled level, already drawn once: the cores it keeps busy
/// and the frames it draws.
void BM_LargestLevelIdle(benchmark::State& state) {
    Engine::GameApp& app = Bench::SettledGame::Open(Bench::SettledGame::Screen::LargestLevel);
    app.Frame(Engine::SimDriver::kFrame);
    constexpr double kSeconds = 5.0;
    const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
    auto now = [&] { return static_cast<double>(SDL_GetPerformanceCounter()) / ticks; };
    for (auto _ : state) {
        int frames = 0;
        const double start = now(), end = start + kSeconds, process0 = Bench::CpuTime::Process();
        // The loop measures a quiet span from the frame's start, as game time stands there.
        double frameStart = start;
        Engine::FrameLoop::RunRealTime(
            [&](double dt) {
                frameStart = now();
                if (frameStart >= end) return false;
                ++frames;
                return app.Frame(dt);
            },
            [&] { return std::min(app.QuietFor(), std::max(end - frameStart, 0.0)); }, [] { return 120; });
        const double wall = now() - start;
        state.counters["cores"] = (Bench::CpuTime::Process() - process0) / wall;
        state.counters["frames"] = frames;
    }
}
BENCHMARK(BM_LargestLevelIdle)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
