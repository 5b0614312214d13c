// One Contacts step with 60 moving box colliders among 100 (a full car park: vehicles, borders,
// slots), and the number of heap allocations such a step makes in steady state (it should be
// none). Also one ray cast over the same colliders, as a tap or a vehicle's front check does.

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/setup/EngineSetup.h"
#include "support/AllocationCounter.h"
#include "support/BenchMain.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>

namespace {

constexpr double Frame = 1.0 / 120.0;

// Counts the contacts it hears, so reporting is part of the measured work.
struct Listener : Engine::Component {
    long long heard = 0;
    void OnTriggerEnter(Engine::Collider&) override { ++heard; }
};

// 60 vehicles packed in a 10 × 6 grid, turned a little each, with 40 static colliders around
// them: four borders, 16 slots and 20 queue markers.
struct CarPark {
    Engine::World world;
    Engine::Physics& physics = world.System<Engine::Physics>();
    std::vector<Engine::GameObject*> vehicles;
    std::vector<Listener*> listeners;

    Engine::GameObject* Box(const char* name, glm::vec3 position, glm::vec3 size, float yaw = 0.0f) {
        Engine::GameObject* o = world.CreateObject(name);
        o->transform.localPosition = position;
        o->transform.SetEulerAngles({0, yaw, 0});
        o->AddComponent<Engine::BoxCollider>()->size = size;
        listeners.push_back(o->AddComponent<Listener>());
        return o;
    }

    CarPark() {
        Box("Border", {-16, 0, 0}, {1, 2, 40});
        Box("Border", {16, 0, 0}, {1, 2, 40});
        Box("Down", {0, 0, -20}, {32, 2, 1});
        Box("Upborder", {0, 0, 20}, {32, 2, 1});
        for (int i = 0; i < 16; ++i) Box("Slot", {-15.0f + 2.0f * i, 0, 24}, {1.5f, 1, 3});
        for (int i = 0; i < 20; ++i) Box("QueuePoint", {-15.0f + 1.5f * i, 0, 28}, {0.5f, 1, 0.5f});
        for (int row = 0; row < 6; ++row)
            for (int col = 0; col < 10; ++col) {
                Engine::GameObject* v = Box("Vehicle", {-13.5f + 3.0f * col, 0, -15.0f + 5.0f * row}, {1.8f, 1, 3.8f},
                                            static_cast<float>((row * 10 + col) % 7) * 5.0f);
                v->AddComponent<Engine::Rigidbody>();
                vehicles.push_back(v);
            }
    }

    // Every vehicle sways sideways; with `reach` above the gaps, neighbours touch and part again
    // every few frames, so contacts keep starting.
    void Move(long long frame, float reach) {
        for (std::size_t i = 0; i < vehicles.size(); ++i) {
            const float phase = static_cast<float>(frame) * 0.2f + static_cast<float>(i);
            vehicles[i]->transform.localPosition.x =
                -13.5f + 3.0f * static_cast<float>(i % 10) + reach * std::sin(phase);
        }
    }

    long long Heard() const {
        long long n = 0;
        for (const Listener* l : listeners) n += l->heard;
        return n;
    }
};

void RunContacts(benchmark::State& state, float reach) {
    CarPark park;
    long long frame = 0;
    // Warm-up frames size the scratch buffers.
    for (; frame < 240; ++frame) {
        park.Move(frame, reach);
        park.physics.Process(Frame);
    }
    const long long heardBefore = park.Heard();
    const long long before = Bench::AllocationCounter::Count();
    for (auto _ : state) {
        park.Move(frame++, reach);
        park.physics.Process(Frame);
    }
    const long long allocations = Bench::AllocationCounter::Count() - before;
    state.counters["colliders"] = 100;
    state.counters["contacts_per_step"] =
        benchmark::Counter(static_cast<double>(park.Heard() - heardBefore) / 2.0, benchmark::Counter::kAvgIterations);
    Bench::AllocationCounter::Report(state, allocations, "allocs_per_step");
}

// Vehicles sway without touching: the usual frame.
void BM_ContactsStep60Moving100(benchmark::State& state) { RunContacts(state, 0.4f); }
BENCHMARK(BM_ContactsStep60Moving100);

// Vehicles bump their neighbours all the time: many contacts start and end every step.
void BM_ContactsStep60MovingBumping(benchmark::State& state) { RunContacts(state, 1.0f); }
BENCHMARK(BM_ContactsStep60MovingBumping);

void BM_Raycast100(benchmark::State& state) {
    CarPark park;
    park.physics.Process(Frame);
    Engine::RaycastHit hit;
    long long hits = 0;
    for (auto _ : state) {
        // From the first vehicle straight ahead, as the front check does.
        hits += park.physics.Raycast(park.vehicles[0]->transform.Position(), {0, 0, 1}, hit);
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_Raycast100);

}  // namespace

void SetUpBench() {
    Engine::RegisterEngineComponents();
    Engine::InstallEngineSystems();
}
