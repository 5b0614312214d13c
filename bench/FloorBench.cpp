// The floor FrameBench is measured against: the same screens' shapes and screen-layer quads,
// gathered once from the settled game, drawn every frame with one instanced call per shape and
// one call per texture the quads sample (the glyphs, each sprite picture or atlas, none for plain
// colours), and nothing else: no world frame, no shadows, no world labels, plain lighting, no
// rounded corners or clipping, quads in any order. They go into a framebuffer with the game's
// sample count that is then copied to the window, presented and waited for.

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
#include "render/SpriteAtlas.h"
#include "render/TextureCache.h"
#include "render/UiDrawList.h"
#include "support/CpuTime.h"
#include "support/SettledGame.h"

#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_transform.hpp>
#include <iostream>
#include <memory>
#include <vector>

namespace {

// The instance's model matrix arrives as four column attributes, since an attribute holds at most
// a vec4. The light depends only on how far the turned normal points up: a face looking up gets
// 0.7 + 0.3 = 1.0 of its colour, a side 0.7 and a face looking down 0.4. Alpha passes through
// unchanged.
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

/// Screen quads: premultiplied colour, the same at a quad's corners, times the texture, or the
/// colour alone.
constexpr const char* kQuadVertex = R"(
in vec3 aPosition;
in vec2 aUv;
in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUv;
flat out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = vec4(aColor.rgb * aColor.a, aColor.a);
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

// The vertex shader has already multiplied the colour by its alpha, so the texture must hold
// premultiplied texels too, or the blend in Draw gives wrong edges.
constexpr const char* kQuadFragment = R"(
in vec2 vUv;
flat in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = vColor * texture(uTexture, vUv);
}
)";

// Linked with the same vertex shader as the textured quads, so one vertex layout serves both
// programs.
constexpr const char* kSolidFragment = R"(
in vec2 vUv;
flat in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

/// The canvases' quads in one vertex buffer, their indices grouped by the texture they sample
/// (0: plain colour), one group per draw.
class ScreenQuads {
public:
    // Needs a loaded `api` and a current context, as it creates the GL objects here. The draw list
    // is local: only the vertices, grouped indices and texture names outlive the constructor.
    ScreenQuads(Engine::GlApi& api, const Engine::SceneDrawList& scene, const Engine::FontFace& font, glm::vec2 size)
        : gl(api), glyphs(font) {
        textures.Init(gl);
        Engine::UiDrawList ui;
        ui.Begin(&font, &glyphs, &sprites);
        for (const Engine::Canvas* canvas : scene.canvases) ui.AddCanvas(*canvas, size);
        // Taken after the last canvas is added: the atlas is copied to GL once, and a glyph placed
        // in it later would be missing from the texture.
        const Engine::GLuint glyphTexture = UploadGlyphs();
        // A batch counts indices, six to a quad: first 12 and count 18 visit 12, 18 and 24. The
        // quad's first vertex decides the mode for all six.
        for (const Engine::UiBatch& b : ui.Batches())
            for (std::uint32_t q = b.first; q < b.first + b.count; q += 6) {
                const float mode = ui.Vertices()[ui.Indices()[q]].mode.x;
                // The mode is tested before the batch's texture, so glyphs and plain colours leave
                // a batch even if it has a picture. A picture quad without a texture samples
                // White() and stays out of group 0.
                const Engine::GLuint texture = mode == Engine::UiDrawList::kGlyph   ? glyphTexture
                                               : mode == Engine::UiDrawList::kSolid ? 0
                                               : b.texture                          ? textures.Get(*b.texture)
                                                                                    : textures.White();
                // Groups stand in order of first use and quads keep their order only within a
                // group, so overlapping quads with different textures may stack differently than
                // in the canvases.
                auto group =
                    std::find_if(groups.begin(), groups.end(), [&](const Group& g) { return g.texture == texture; });
                if (group == groups.end()) group = groups.insert(groups.end(), {texture, {}});
                group->indices.insert(group->indices.end(), ui.Indices().begin() + q, ui.Indices().begin() + q + 6);
            }
        gl.GenVertexArrays(1, &vao);
        // Bound before the buffers are set up, because the vertex array records the attribute
        // pointers and the index buffer binding that Draw relies on.
        gl.BindVertexArray(vao);
        Engine::GLuint buffers[2];
        gl.GenBuffers(2, buffers);
        vertexBuffer = buffers[0];
        indexBuffer = buffers[1];
        gl.BindBuffer(Engine::Gl::kArrayBuffer, vertexBuffer);
        gl.BufferData(Engine::Gl::kArrayBuffer,
                      static_cast<Engine::GLsizeiptr>(ui.Vertices().size() * sizeof(Engine::UiVertex)),
                      ui.Vertices().data(), Engine::Gl::kStaticDraw);
        std::vector<std::uint32_t> indices;
        for (Group& g : groups) {
            // Counted in indices, not bytes: groups of 12 and 30 indices start at 0 and 12.
            g.first = indices.size();
            indices.insert(indices.end(), g.indices.begin(), g.indices.end());
        }
        gl.BindBuffer(Engine::Gl::kElementArrayBuffer, indexBuffer);
        gl.BufferData(Engine::Gl::kElementArrayBuffer,
                      static_cast<Engine::GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                      Engine::Gl::kStaticDraw);
        // Each pointer refers to the array buffer bound at the time of the call, so vertexBuffer
        // must still be bound. The locations must match quadAttributes in Floor.
        auto attribute = [&](Engine::GLuint location, Engine::GLint floats, std::size_t offset) {
            gl.EnableVertexAttribArray(location);
            gl.VertexAttribPointer(location, floats, Engine::Gl::kFloat, 0, sizeof(Engine::UiVertex),
                                   reinterpret_cast<const void*>(offset));
        };
        attribute(0, 3, offsetof(Engine::UiVertex, position));
        attribute(1, 2, offsetof(Engine::UiVertex, uv));
        attribute(2, 4, offsetof(Engine::UiVertex, color));
        // Unbound so that later index buffer bindings can't change this vertex array.
        gl.BindVertexArray(0);
    }
    // The destructor deletes the GL names, so a copy would delete them twice.
    ScreenQuads(const ScreenQuads&) = delete;
    ScreenQuads& operator=(const ScreenQuads&) = delete;
    // Needs the context current and `gl` alive; Floor declares `gl` before the quads, so it
    // outlives them.
    ~ScreenQuads() {
        gl.DeleteVertexArrays(1, &vao);
        const Engine::GLuint buffers[2] = {vertexBuffer, indexBuffer};
        gl.DeleteBuffers(2, buffers);
        gl.DeleteTextures(1, &glyphTexture);
    }

    /// Draws every group with `textured` or, for plain colours, `solid`, blended over the picture.
    void Draw(Engine::ShaderProgram& textured, Engine::ShaderProgram& solid, const glm::mat4& matrix) {
        if (groups.empty()) return;
        gl.BindVertexArray(vao);
        // The quads lie over the whole picture whatever depth the meshes left, and show whichever
        // way they wind. Floor turns both tests on again each frame.
        gl.Disable(Engine::Gl::kDepthTest);
        gl.Disable(Engine::Gl::kCullFace);
        gl.Enable(Engine::Gl::kBlend);
        // Suits premultiplied colours: red at alpha 0.5 arrives as (0.5, 0, 0, 0.5) and is added
        // to half of what is there.
        gl.BlendFunc(Engine::Gl::kOne, Engine::Gl::kOneMinusSrcAlpha);
        gl.ActiveTexture(Engine::Gl::kTexture0);
        for (const Group& g : groups) {
            Engine::ShaderProgram& program = g.texture ? textured : solid;
            program.Use();
            program.Set("uMatrix", matrix);
            if (g.texture) {
                program.Set("uTexture", 0);
                gl.BindTexture(Engine::Gl::kTexture2D, g.texture);
            }
            // The last argument is a byte offset into the bound index buffer: a first of 12
            // becomes 48.
            gl.DrawElements(Engine::Gl::kTriangles, static_cast<Engine::GLsizei>(g.indices.size()),
                            Engine::Gl::kUnsignedInt, reinterpret_cast<const void*>(g.first * sizeof(std::uint32_t)));
        }
        // Floor doesn't set blending itself, so leaving it on would blend the next frame's meshes.
        gl.Disable(Engine::Gl::kBlend);
        gl.BindVertexArray(0);
    }

private:
    // `first` is valid only once all quads are grouped and the lists are joined; Draw then needs
    // just the size of `indices`.
    struct Group {
        Engine::GLuint texture = 0;
        std::vector<std::uint32_t> indices;
        std::size_t first = 0;
    };
    /// The glyph atlas as premultiplied white of the glyphs' coverage.
    Engine::GLuint UploadGlyphs() {
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(glyphs.Size()) * glyphs.Size() * 4, 0);
        // Coverage goes into all four channels: 128 becomes (128, 128, 128, 128), which is white
        // at about half alpha, premultiplied.
        for (std::size_t i = 0; i < glyphs.Pixels().size(); ++i)
            std::fill_n(rgba.begin() + static_cast<std::ptrdiff_t>(4 * i), 4, glyphs.Pixels()[i]);
        gl.GenTextures(1, &glyphTexture);
        gl.BindTexture(Engine::Gl::kTexture2D, glyphTexture);
        // Only level 0 is uploaded, and GL's default minifying filter expects mipmaps; without
        // this the texture would be incomplete.
        gl.TexParameteri(Engine::Gl::kTexture2D, Engine::Gl::kTextureMinFilter,
                         static_cast<Engine::GLint>(Engine::Gl::kLinear));
        gl.TexParameteri(Engine::Gl::kTexture2D, Engine::Gl::kTextureMagFilter,
                         static_cast<Engine::GLint>(Engine::Gl::kLinear));
        gl.TexImage2D(Engine::Gl::kTexture2D, 0, static_cast<Engine::GLint>(Engine::Gl::kRgba8), glyphs.Size(),
                      glyphs.Size(), 0, Engine::Gl::kRgba, Engine::Gl::kUnsignedByte, rgba.data());
        return glyphTexture;
    }

    Engine::GlApi& gl;
    Engine::GlyphAtlas glyphs;
    Engine::SpriteAtlas sprites;
    Engine::TextureCache textures;
    std::vector<Group> groups;
    Engine::GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0, glyphTexture = 0;
};

// Read by GL as raw floats: the matrix columns at bytes 0, 16, 32 and 48, the colour at 64. The
// layout in Floor must follow any change here.
struct Instance {
    glm::vec4 model[4];
    glm::vec4 color;
};

// Gathers the scene and uploads its quads before the loop, so the measured part only replays the
// same data; the world isn't stepped in between.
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
    Engine::ShaderProgram program, quadProgram, solidProgram;
    const std::vector<std::pair<Engine::GLuint, const char*>> quadAttributes = {
        {0, "aPosition"}, {1, "aUv"}, {2, "aColor"}};
    // The order matters: the programs are built through `gl`, so it must load first. The chain
    // stops at the first failure, whose message `error` then holds.
    if (!gl.Load(&Engine::SdlWindow::GetProcAddress, error) ||
        !quadProgram.Build(gl, app.Window().Dialect(), "floor quads", kQuadVertex, kQuadFragment, quadAttributes,
                           error) ||
        !solidProgram.Build(gl, app.Window().Dialect(), "floor solids", kQuadVertex, kSolidFragment, quadAttributes,
                            error) ||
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
    // Locations 0 and 1 belong to the mesh's own position and normal, so the matrix columns take 2
    // to 5 and the colour 6, as bound for `program` above.
    std::vector<Engine::GpuMesh::InstanceAttribute> layout;
    for (Engine::GLuint i = 0; i < 4; ++i)
        layout.push_back({2 + i, 4, offsetof(Instance, model) + i * sizeof(glm::vec4)});
    layout.push_back({6, 4, offsetof(Instance, color)});
    std::array<std::unique_ptr<Engine::GpuMesh>, Engine::SceneDrawList::kMeshKinds> meshes;
    std::array<std::vector<Instance>, Engine::SceneDrawList::kMeshKinds> instances;
    // `k` is the MeshKind throughout. Opaque and translucent instances share one list, opaque
    // first, so a shape costs one call.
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
    target.Resize(gl, size, app.GetRenderer().Samples());
    ScreenQuads quads(gl, scene, app.GetRenderer().Font(), glm::vec2(target.Size()));
    const glm::mat4 screenMatrix =
        glm::ortho(0.0f, static_cast<float>(size.x), 0.0f, static_cast<float>(size.y), -1.0f, 1.0f);
    // The casts keep the aspect ratio a fraction: 540 / 960 is 0.5625, but 0 in integers.
    const glm::mat4 viewProj = scene.camera->ProjectionMatrix(static_cast<float>(size.x) / static_cast<float>(size.y)) *
                               scene.camera->ViewMatrix();
    // Drops what the setup counted, so the totals divided by the frames below cover the loop
    // alone.
    gl.ResetCounters();
    const Bench::CpuTime cpu;
    for (auto _ : state) {
        target.Bind();
        gl.ClearColor(0.5f, 0.7f, 0.9f, 1.0f);
        gl.Clear(Engine::Gl::kColorBufferBit | Engine::Gl::kDepthBufferBit);
        gl.Enable(Engine::Gl::kDepthTest);
        gl.Enable(Engine::Gl::kCullFace);
        gl.CullFace(Engine::Gl::kBack);
        // A usual projection times view has a negative determinant, as clip space flips z. A
        // positive one means the view is mirrored, which reverses the winding, so clockwise faces
        // become the front.
        gl.FrontFace(glm::determinant(viewProj) > 0.0f ? Engine::Gl::kCw : Engine::Gl::kCcw);
        program.Use();
        program.Set("uViewProj", viewProj);
        for (std::size_t k = 0; k < meshes.size(); ++k)
            if (!instances[k].empty()) meshes[k]->DrawInstanced(instances[k].data(), instances[k].size());
        quads.Draw(quadProgram, solidProgram, screenMatrix);
        target.BlitToWindow();
        app.Window().Swap();
        // Waits for the drawing inside the timed loop; otherwise an iteration could end with its
        // work still queued.
        gl.Finish();
    }
    cpu.ReportPerIteration(state);
    const double frames = static_cast<double>(state.iterations());
    state.counters["draw_calls"] = static_cast<double>(gl.DrawCalls()) / frames;
    state.counters["triangles"] = static_cast<double>(gl.Triangles()) / frames;
    state.counters["samples"] = target.Samples();
}

void BM_LargestLevelFloor(benchmark::State& state) { Floor(state, Bench::SettledGame::Screen::LargestLevel); }
// Judged by wall-clock time, since the main thread's CPU time would leave out the wait in Finish
// and work on other threads.
BENCHMARK(BM_LargestLevelFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MapFloor(benchmark::State& state) { Floor(state, Bench::SettledGame::Screen::Map); }
BENCHMARK(BM_MapFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
