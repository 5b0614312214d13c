// Frames of the crowd fixture (40 vehicles of six parts, 240 walking figures, a screen layer):
// the CPU cost of gathering the scene, of a drawn frame as submitted, and of a drawn frame
// waited for, with the draw calls and triangles of a frame. Runs offscreen (SDL's offscreen
// video driver unless another is chosen).

#include "engine/scene/World.h"
#include "engine/setup/EngineSetup.h"
#include "game/setup/GameSetup.h"
#include "platform/GameApp.h"
#include "platform/SdlWindow.h"
#include "render/ProceduralAnimation.h"
#include "render/RenderSetup.h"
#include "render/Renderer.h"
#include "render/SceneDrawList.h"
#include "support/BenchMain.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <iostream>
#include <memory>

namespace {

constexpr double kFrame = 1.0 / 120.0;

/// One game showing the crowd, opened on first use and kept for every benchmark.
Engine::GameApp* Crowd() {
    static std::unique_ptr<Engine::GameApp> app = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        Engine::GameOptions options;
        options.common.assetsDir = LUMO_BENCH_FIXTURES "/render";
        options.common.sceneFile = LUMO_BENCH_FIXTURES "/render/scenes/crowd.json";
        options.offscreen = true;
        auto a = std::make_unique<Engine::GameApp>(options);
        std::string error;
        if (!a->Start(error)) {
            std::cerr << "RenderBench: " << error << "\n";
            std::exit(1);
        }
        return a;
    }();
    return app.get();
}

void BM_CrowdGather(benchmark::State& state) {
    Engine::World& world = Crowd()->GetWorld();
    Engine::SceneDrawList list;
    for (auto _ : state) {
        world.Process(kFrame);
        list.Build(world, world.GetSystem<Engine::ProceduralAnimation>());
        benchmark::DoNotOptimize(list.InstanceCount());
    }
    state.counters["instances"] = static_cast<double>(list.InstanceCount());
    state.counters["shadows"] = static_cast<double>(list.shadows.size());
}
BENCHMARK(BM_CrowdGather)->Unit(benchmark::kMicrosecond);

void Frame(benchmark::State& state, bool wait) {
    Engine::GameApp* app = Crowd();
    Engine::World& world = app->GetWorld();
    auto finish = reinterpret_cast<void (*)()>(Engine::SdlWindow::GetProcAddress("glFinish"));
    Engine::FrameStats stats;
    for (auto _ : state) {
        world.Process(kFrame);
        stats = app->GetRenderer().Render(world, app->Window().DrawableSize());
        if (wait) finish();
    }
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["triangles"] = static_cast<double>(stats.triangles);
    state.counters["instances"] = static_cast<double>(stats.instances);
}

void BM_CrowdFrameSubmitted(benchmark::State& state) { Frame(state, false); }
BENCHMARK(BM_CrowdFrameSubmitted)->Unit(benchmark::kMillisecond);

void BM_CrowdFrameFinished(benchmark::State& state) { Frame(state, true); }
BENCHMARK(BM_CrowdFrameFinished)->Unit(benchmark::kMillisecond);

}  // namespace

void SetUpBench() {
    Engine::RegisterEngineComponents();
    Lumo::RegisterGameComponents();
    Engine::InstallEngineSystems();
    Lumo::InstallGameSystems();
    Engine::InstallRenderSystems();
}
