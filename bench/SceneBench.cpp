// Loading a generated level-sized scene, and one headless frame over it: every car carries a box
// collider and a third of them a rigid body, so the frame's contact pass has a level's work to do.

#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/setup/EngineSetup.h"
#include "support/BenchMain.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <unistd.h>

namespace {

// A component with a few fields of the usual kinds, so loading does the work a level's does.
class BenchVehicle : public Engine::Component {
public:
    int seats = 0;
    float speed = 0.0f;
    glm::vec4 color{1.0f};
    Engine::Ref<Engine::GameObject> front;
    std::vector<Engine::Ref<Engine::Transform>> seatPoints;
    bool started = false;

    static void DeclareFields(Engine::Fields<BenchVehicle>& f) {
        f.Add("seats", &BenchVehicle::seats)
            .Add("speed", &BenchVehicle::speed)
            .Add("color", &BenchVehicle::color)
            .Add("front", &BenchVehicle::front)
            .Add("seatPoints", &BenchVehicle::seatPoints);
    }
    void Start() override { started = true; }
};

class BenchMarker : public Engine::Component {
public:
    std::string label;
    static void DeclareFields(Engine::Fields<BenchMarker>& f) { f.Add("label", &BenchMarker::label); }
};

constexpr int kRows = 30;
constexpr int kCarsPerRow = 9;  // 30 rows + 270 cars = 300 objects

// 30 rows of 9 cars; every car has its own components, a collider, and references within its row.
nlohmann::json GeneratedScene() {
    nlohmann::json rows = nlohmann::json::array();
    for (int r = 0; r < kRows; ++r) {
        nlohmann::json cars = nlohmann::json::array();
        for (int c = 0; c < kCarsPerRow; ++c) {
            const std::string front = c > 0 ? "../Car#" + std::to_string(c - 1) : ".";
            nlohmann::json components = {{{"type", "BenchVehicle"},
                                          {"seats", 2 + c % 3},
                                          {"speed", 35.0},
                                          {"color", "#FF8800FF"},
                                          {"front", {{"ref", front}}},
                                          {"seatPoints", {{{"ref", "."}}, {{"ref", front}}}}},
                                         {{"type", "BenchMarker"}, {"label", "row " + std::to_string(r)}},
                                         {{"type", "BoxCollider"}, {"size", {1.5, 1.0, 2.5}}}};
            if (c % 3 == 0) components.push_back({{"type", "Rigidbody"}});
            cars.push_back({{"name", "Car"},
                            {"position", {c * 2.0, 0.0, r * 3.0}},
                            {"rotation", {0.0, c * 10.0, 0.0}},
                            {"components", components}});
        }
        rows.push_back({{"name", "Row_" + std::to_string(r)}, {"children", cars}});
    }
    return {{"format", "lumopark-scene"}, {"version", 1}, {"name", "Bench"}, {"objects", rows}};
}

// Writes the generated scene once into a temporary folder that goes when the process ends.
class SceneFile {
public:
    SceneFile() {
        std::string pattern = (std::filesystem::temp_directory_path() / "lumo-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        dir = pattern;
        path = dir + "/bench.json";
        std::ofstream(path) << GeneratedScene().dump();
    }
    ~SceneFile() { std::filesystem::remove_all(dir); }
    std::string dir;
    std::string path;
};

const SceneFile& File() {
    static SceneFile file;
    return file;
}

void LoadOrAbort(benchmark::State& state, Engine::World& world) {
    if (!world.LoadSceneFileNow(File().path).empty()) state.SkipWithError("the generated scene did not load");
}

// Reads, checks, builds and wakes the 300 objects, replacing the previous copy each time.
void BM_LoadScene300(benchmark::State& state) {
    Engine::Log::SetEcho(false);
    Engine::World world;
    for (auto _ : state) {
        LoadOrAbort(state, world);
        benchmark::DoNotOptimize(world.Roots().data());
    }
    state.counters["objects"] = static_cast<double>(kRows * (kCarsPerRow + 1));
}
BENCHMARK(BM_LoadScene300)->Unit(benchmark::kMillisecond);

// One headless frame of 1/120 s with the 300 objects started.
void BM_Frame300(benchmark::State& state) {
    Engine::Log::SetEcho(false);
    Engine::World world;
    LoadOrAbort(state, world);
    world.Process(1.0 / 120.0);
    for (auto _ : state) world.Process(1.0 / 120.0);
}
BENCHMARK(BM_Frame300)->Unit(benchmark::kMicrosecond);

}  // namespace

void SetUpBench() {
    Engine::RegisterEngineComponents();
    Engine::InstallEngineSystems();
    Engine::ComponentRegistry::Register<BenchVehicle>("BenchVehicle");
    Engine::ComponentRegistry::Register<BenchMarker>("BenchMarker");
}
