// The floor FrameBench is measured against: the same screens' shapes, gathered once from the
// settled game, drawn every frame with one instanced call per shape and nothing else (no world
// frame, no shadows, no labels or screen layers, plain lighting), into a framebuffer with the
// game's sample count that is then copied to the window, presented and waited for.

#include "engine/camera/Camera.h"
#include "engine/scene/World.h"
#include "platform/SdlWindow.h"
#include "render/GlApi.h"
#include "render/GpuMesh.h"
#include "render/MeshBuilder.h"
#include "render/ProceduralAnimation.h"
#include "render/RenderTarget.h"
#include "render/Renderer.h"
#include "render/SceneDrawList.h"
#include "render/ShaderProgram.h"
#include "support/SettledGame.h"

#include <array>
#include <benchmark/benchmark.h>
#include <ctime>
#include <iostream>
#include <memory>
#include <vector>

namespace {

constexpr const char* kVertex = R"(
in vec3 aPosition;
in vec3 aNormal;
in vec4 aModel0;
in vec4 aModel1;
in vec4 aModel2;
in vec4 aModel3;
in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vColor = vec4(aColor.rgb * (0.7 + 0.3 * normalize(mat3(model) * aNormal).y), aColor.a);
    gl_Position = uViewProj * (model * vec4(aPosition, 1.0));
}
)";

constexpr const char* kFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

struct Instance {
    glm::vec4 model[4];
    glm::vec4 color;
};

double CpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

void Floor(benchmark::State& state, Bench::SettledGame::Screen screen) {
    Engine::GameApp& app = Bench::SettledGame::Open(screen);
    Engine::World& world = app.GetWorld();
    Engine::SceneDrawList scene;
    scene.Build(world, world.GetSystem<Engine::ProceduralAnimation>());
    if (!scene.camera) {
        state.SkipWithError("the screen has no camera");
        return;
    }
    Engine::GlApi gl;
    std::string error;
    Engine::ShaderProgram program;
    if (!gl.Load(&Engine::SdlWindow::GetProcAddress, error) ||
        !program.Build(gl, app.Window().Dialect(), "floor", kVertex, kFragment,
                       {{0, "aPosition"},
                        {1, "aNormal"},
                        {2, "aModel0"},
                        {3, "aModel1"},
                        {4, "aModel2"},
                        {5, "aModel3"},
                        {6, "aColor"}},
                       error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<Engine::GpuMesh::InstanceAttribute> layout;
    for (Engine::GLuint i = 0; i < 4; ++i)
        layout.push_back({2 + i, 4, offsetof(Instance, model) + i * sizeof(glm::vec4)});
    layout.push_back({6, 4, offsetof(Instance, color)});
    std::array<std::unique_ptr<Engine::GpuMesh>, Engine::SceneDrawList::kMeshKinds> meshes;
    std::array<std::vector<Instance>, Engine::SceneDrawList::kMeshKinds> instances;
    for (std::size_t k = 0; k < meshes.size(); ++k) {
        meshes[k] = std::make_unique<Engine::GpuMesh>();
        meshes[k]->Create(gl, Engine::MeshBuilder::Build(static_cast<Engine::MeshKind>(k)), sizeof(Instance),
                          layout.data(), layout.size());
        for (const auto* group : {&scene.opaque[k], &scene.translucent[k]})
            for (const Engine::MeshInstance& m : *group)
                instances[k].push_back({{m.model[0], m.model[1], m.model[2], m.model[3]}, m.color});
    }
    Engine::RenderTarget target;
    const glm::ivec2 size = app.Window().DrawableSize();
    target.Resize(gl, app.Window().Dialect(), size, app.GetRenderer().Samples());
    const glm::mat4 viewProj = scene.camera->ProjectionMatrix(static_cast<float>(size.x) / static_cast<float>(size.y)) *
                               scene.camera->ViewMatrix();
    gl.ResetCounters();
    const double main0 = CpuSeconds(CLOCK_THREAD_CPUTIME_ID), process0 = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    for (auto _ : state) {
        target.Bind();
        gl.ClearColor(0.5f, 0.7f, 0.9f, 1.0f);
        gl.Clear(Engine::Gl::kColorBufferBit | Engine::Gl::kDepthBufferBit);
        gl.Enable(Engine::Gl::kDepthTest);
        gl.Enable(Engine::Gl::kCullFace);
        gl.CullFace(Engine::Gl::kBack);
        gl.FrontFace(glm::determinant(viewProj) > 0.0f ? Engine::Gl::kCw : Engine::Gl::kCcw);
        program.Use();
        program.Set("uViewProj", viewProj);
        for (std::size_t k = 0; k < meshes.size(); ++k)
            if (!instances[k].empty()) meshes[k]->DrawInstanced(instances[k].data(), instances[k].size());
        target.BlitToWindow();
        app.Window().Swap();
        gl.Finish();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["main_ms"] = 1000.0 * (CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - main0) / frames;
    state.counters["process_ms"] = 1000.0 * (CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - process0) / frames;
    state.counters["draw_calls"] = static_cast<double>(gl.DrawCalls()) / frames;
    state.counters["triangles"] = static_cast<double>(gl.Triangles()) / frames;
    state.counters["samples"] = target.Samples();
}

void BM_LargestLevelFloor(benchmark::State& state) { Floor(state, Bench::SettledGame::Screen::LargestLevel); }
BENCHMARK(BM_LargestLevelFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MapFloor(benchmark::State& state) { Floor(state, Bench::SettledGame::Screen::Map); }
BENCHMARK(BM_MapFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
