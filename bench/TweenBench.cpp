// One frame with 300 running tweens of every kind the game uses, and the number of heap
// allocations such a frame makes once everything has started (it should be none).

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/setup/EngineSetup.h"
#include "engine/tween/Tweens.h"
#include "support/AllocationCounter.h"
#include "support/BenchMain.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr double Frame = 1.0 / 120.0;
// Long enough that no tween ends while the benchmark runs.
constexpr double Forever = 1.0e5;

struct Owner : Engine::Component {};

// 300 tweens on 300 objects, plus 50 pending delayed calls, all past their first update.
struct Scene {
    Engine::World world;
    Engine::Tweens& tweens = world.System<Engine::Tweens>();
    int completions = 0;

    Scene() {
        for (int i = 0; i < 300; ++i) {
            Engine::GameObject* car = world.CreateObject("Car");
            Engine::Transform& t = car->transform;
            const float f = static_cast<float>(i);
            t.SetPosition({f, 0, -f});
            auto done = [this] { ++completions; };
            switch (i % 6) {
                case 0:
                    tweens.Move(t, {f, 0, 100}, Forever).SetEase(Engine::Ease::InQuad).OnComplete(done);
                    break;
                case 1:
                    tweens.LocalMoveX(t, -1.0e6f, 12).SetSpeedBased();
                    break;
                case 2:
                    tweens.Rotate(t, {0, 350, 0}, Forever).SetEase(Engine::Ease::OutBack);
                    break;
                case 3:
                    tweens
                        .Path(t, {{f, 0, 5}, {f + 5, 0, 5}, {f + 5, 0, 10}, {f, 0, 20}}, Forever,
                              Engine::PathType::CatmullRom)
                        .OnWaypointChange([this](int) { ++completions; });
                    break;
                case 4:
                    tweens.ShakeRotation(t, 1000.0, {0, 0, 2}, 10, 90, true).SetEase(Engine::Ease::InBounce);
                    break;
                case 5: {
                    Owner* owner = car->AddComponent<Owner>();
                    tweens.RotateQuaternion(t, Engine::Transform::FromEuler({0, 90, 0}), Forever).SetOwner(*owner);
                    tweens.DelayedCall(Forever, done, owner);
                    break;
                }
            }
        }
        // First updates read start values and build path tables and shake offsets.
        for (int i = 0; i < 3; ++i) world.Process(Frame);
    }
};

// Builds the scene, then runs one `step` of it per iteration; reports the tweens still active and
// the allocations per step.
template <typename Step>
void Frames(benchmark::State& state, Step step) {
    Scene scene;
    const long long before = Bench::AllocationCounter::Count();
    for (auto _ : state) step(scene);
    const long long allocations = Bench::AllocationCounter::Count() - before;
    state.counters["active"] = static_cast<double>(scene.tweens.ActiveCount());
    Bench::AllocationCounter::Report(state, allocations, "allocs_per_frame");
}

void BM_TweenSystemFrame300(benchmark::State& state) {
    Frames(state, [](Scene& scene) { scene.tweens.Process(Frame); });
}
BENCHMARK(BM_TweenSystemFrame300);

void BM_WorldFrame300Tweens(benchmark::State& state) {
    Frames(state, [](Scene& scene) { scene.world.Process(Frame); });
}
BENCHMARK(BM_WorldFrame300Tweens);

}  // namespace

void SetUpBench() {
    Engine::RegisterEngineComponents();
    Engine::InstallEngineSystems();
}
