/*
 * Turns a world's scene tree into GL draw calls, and can spread both the set-up and the first
 * frame's work over many short steps. Set-up loads GL, hands the shaders to the driver early and
 * asks for the link results last, which opens the gate that Render and Prepare test. A frame
 * builds the scene list, sizes the framebuffer, draws shapes and shadows, then fills and draws one
 * shared UI list twice: first for labels in the world, then for canvases. Prepare walks the same
 * path piece by piece, with its progress kept in member counters between calls. GL state carries
 * over from one pass to the next, so the order of the passes matters.
 */
#include "render/Renderer.h"

#include "engine/camera/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "render/MeshBuilder.h"
#include "render/ProceduralAnimation.h"
#include "render/RenderShaders.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

namespace Engine {

namespace {

// A matrix takes one location per column, so the model matrix fills 2 to 5, the normal matrix 6 to
// 8, and the colour follows at 9. The blob and UI names reuse low numbers because they belong to
// other programs and vertex arrays.
enum Attribute : GLuint {
    kPosition = 0,
    kNormal = 1,
    kModel0 = 2,
    kNormal0 = 6,
    kColor = 9,
    kBlobA = 2,
    kBlobB = 3,
    kUiPosition = 0,
    kUiUv = 1,
    kUiColor = 2,
    kUiShape = 3,
    kUiMode = 4,
};

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char above 127 can give.
std::string Lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

}  // namespace

Renderer::Renderer() = default;

// uiVao stays zero until SetUpAtlas generates it along with the two buffers and the glyph texture,
// so this one test covers all four. The GL context must still be current here.
Renderer::~Renderer() {
    // The buffers exist from the meshes part on, whether or not the programs linked.
    if (!uiVao) return;
    gl.DeleteVertexArrays(1, &uiVao);
    GLuint buffers[2] = {uiVertexBuffer, uiIndexBuffer};
    gl.DeleteBuffers(2, buffers);
    gl.DeleteTextures(1, &glyphTexture);
}

// Looks for a known name anywhere in the lowered text, so the search words must themselves be
// lower case. An empty name matches none and counts as hardware.
bool Renderer::IsSoftware(const std::string& name) {
    const std::string lower = Lowered(name);
    for (const char* software : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader"})
        if (lower.find(software) != std::string::npos) return true;
    return false;
}

int Renderer::SamplesFor(const std::string& name) { return IsSoftware(name) ? 1 : kHardwareSamples; }

bool Renderer::ExpandsInstancesFor(const std::string& name) {
    return Lowered(name).find("swiftshader") != std::string::npos;
}

// Overwrites both the sample count and the drawing mode, so a forced value set before this call is
// lost. BuildMeshes also reads the stored name when it sets up the textures, so a replacement name
// affects that choice only if given before part 2.
void Renderer::UseDriverName(const std::string& name) {
    rendererName = name;
    samples = SamplesFor(name);
    SetExpandInstances(ExpandsInstancesFor(name));
}

// Part 0 of Init gets here through UseDriverName, before part 2 initialises the texture cache, so
// the cache has to accept this setting before its own Init.
void Renderer::SetExpandInstances(bool expand) {
    expandInstances = expand;
    textures.SetNearestMip(expand);
}

// Stops at the first part that fails. `ready` then stays false, so Render returns empty statistics
// and Prepare returns false without drawing.
bool Renderer::Init(GlProcLoader loader, GlDialect dialect, const std::string& fontFile, std::string& error) {
    for (int part = 0; part < kInitParts; ++part)
        if (!InitPart(part, loader, dialect, fontFile, error)) return false;
    return true;
}

const char* Renderer::InitPartName(int part) {
    static constexpr const char* kNames[kInitParts] = {"font", "programs", "meshes", "glyph atlas", "programs linked"};
    return part >= 0 && part < kInitParts ? kNames[part] : "?";
}

// Later parts lean on earlier ones: each of them needs the GL entry points from part 0, and the
// glyph atlas in part 3 needs the loaded font.
bool Renderer::InitPart(int part, GlProcLoader loader, GlDialect dialect, const std::string& fontFile,
                        std::string& error) {
    if (part == 0) {
        if (!font.Load(fontFile, error) || !gl.Load(loader, error)) return false;
        const GLubyte* name = gl.GetString(Gl::kRenderer);
        // GetString can return null, from which a std::string must not be built; the empty name
        // then selects the hardware settings.
        UseDriverName(name ? reinterpret_cast<const char*>(name) : "");
        return true;
    }
    if (part == 1) {
        BeginPrograms(dialect);
        return true;
    }
    if (part == 2) {
        BuildMeshes();
        // Mesa's software rasteriser runs glGenerateMipmap as a draw whose shaders it first
        // compiles, over a quarter of the start; MipChain makes the same bytes without.
        textures.Init(gl, &sprites, rendererName.find("llvmpipe") != std::string::npos);
        return true;
    }
    if (part == 3) return SetUpAtlas(error);
    if (!FinishPrograms(error)) return false;
    ready = true;
    return true;
}

bool Renderer::SetUpAtlas(std::string& error) {
    atlas = std::make_unique<GlyphAtlas>(font);

    gl.GenTextures(1, &glyphTexture);
    gl.BindTexture(Gl::kTexture2D, glyphTexture);
    gl.TexParameteri(Gl::kTexture2D, Gl::kTextureMinFilter, static_cast<GLint>(Gl::kLinear));
    gl.TexParameteri(Gl::kTexture2D, Gl::kTextureMagFilter, static_cast<GLint>(Gl::kLinear));
    gl.TexParameteri(Gl::kTexture2D, Gl::kTextureWrapS, static_cast<GLint>(Gl::kClampToEdge));
    gl.TexParameteri(Gl::kTexture2D, Gl::kTextureWrapT, static_cast<GLint>(Gl::kClampToEdge));
    // Draws upload only the rows glyphs were rasterised into, so the texture starts as zero as the
    // new atlas. WebGL zeroes a texture made without pixels, which saves the page a copy of 4 MB;
    // a native driver leaves it undefined.
#ifdef __EMSCRIPTEN__
    const std::vector<std::uint8_t> zeros;
#else
    const std::vector<std::uint8_t> zeros(static_cast<std::size_t>(atlas->Size()) * atlas->Size(), 0);
#endif
    // A null pointer makes GL allocate the texture without reading any pixels. The format holds
    // one byte per texel, which is why the zeros number Size times Size.
    gl.TexImage2D(Gl::kTexture2D, 0, static_cast<GLint>(Gl::kR8), atlas->Size(), atlas->Size(), 0, Gl::kRed,
                  Gl::kUnsignedByte, zeros.empty() ? nullptr : zeros.data());

    gl.GenVertexArrays(1, &uiVao);
    gl.BindVertexArray(uiVao);
    gl.GenBuffers(1, &uiVertexBuffer);
    gl.GenBuffers(1, &uiIndexBuffer);
    gl.BindBuffer(Gl::kArrayBuffer, uiVertexBuffer);
    // The vertex array records the index buffer bound while it is itself bound, so this must come
    // after BindVertexArray.
    gl.BindBuffer(Gl::kElementArrayBuffer, uiIndexBuffer);
    // VertexAttribPointer remembers the buffer bound to the array target at the time of the call,
    // so uiVertexBuffer must be bound already. The offset travels as a pointer but counts bytes
    // from the start of that buffer.
    auto attribute = [&](GLuint location, GLint floats, std::size_t offset) {
        gl.EnableVertexAttribArray(location);
        gl.VertexAttribPointer(location, floats, Gl::kFloat, 0, sizeof(UiVertex),
                               reinterpret_cast<const void*>(offset));
    };
    attribute(kUiPosition, 3, offsetof(UiVertex, position));
    attribute(kUiUv, 2, offsetof(UiVertex, uv));
    attribute(kUiColor, 4, offsetof(UiVertex, color));
    attribute(kUiShape, 4, offsetof(UiVertex, shape));
    attribute(kUiMode, 2, offsetof(UiVertex, mode));
    gl.BindVertexArray(0);
    // GL keeps an error until it is asked for, so this can also report one raised by a call in an
    // earlier part.
    if (GLenum e = gl.GetError(); e != Gl::kNoError) {
        error = "GL error " + std::to_string(e) + " while setting up the renderer";
        return false;
    }
    return true;
}

// Only starts the work; FinishPrograms collects the results. Variants are made by putting a prefix
// in front of shared source, and those of one family get the same attribute table, so one vertex
// array serves them all.
void Renderer::BeginPrograms(GlDialect dialect) {
    using namespace RenderShaders;
    const std::vector<std::pair<GLuint, const char*>> mesh = {
        {kPosition, "aPosition"},   {kNormal, "aNormal"},     {kModel0, "aModel0"},   {kModel0 + 1, "aModel1"},
        {kModel0 + 2, "aModel2"},   {kModel0 + 3, "aModel3"}, {kNormal0, "aNormal0"}, {kNormal0 + 1, "aNormal1"},
        {kNormal0 + 2, "aNormal2"}, {kColor, "aColor"}};
    meshProgram.Begin(gl, dialect, "mesh", kMeshVertex, kMeshFragment, mesh);
    // The prefix goes in front of both stages, since what the vertex stage hands over must match
    // what the fragment stage takes.
    meshFlatProgram.Begin(gl, dialect, "mesh flat", std::string(kMeshFlat) + kMeshVertex,
                          std::string(kMeshFlat) + kMeshFragment, mesh);
    shadowProgram.Begin(gl, dialect, "shadow", kShadowVertex, kShadowFragment,
                        {{kPosition, "aPosition"}, {kBlobA, "aBlobA"}, {kBlobB, "aBlobB"}});
    shadowApplyProgram.Begin(gl, dialect, "shadow apply", kShadowVertex, kShadowApplyFragment,
                             {{kPosition, "aPosition"}, {kBlobA, "aBlobA"}, {kBlobB, "aBlobB"}});
    const std::vector<std::pair<GLuint, const char*>> ui = {
        {kUiPosition, "aPosition"}, {kUiUv, "aUv"}, {kUiColor, "aColor"}, {kUiShape, "aShape"}, {kUiMode, "aMode"}};
    uiSolidProgram.Begin(gl, dialect, "ui", kUiVertex, kUiFragment, ui);
    uiSpriteProgram.Begin(gl, dialect, "ui sprites", kUiVertex, std::string(kUiSprites) + kUiFragment, ui);
    uiGlyphProgram.Begin(gl, dialect, "ui glyphs", kUiVertex, std::string(kUiGlyphs) + kUiFragment, ui);
    uiRoundedProgram.Begin(gl, dialect, "ui rounded", kUiVertex, std::string(kUiRounded) + kUiFragment, ui);
}

// Returns at the first program that fails, leaving the ones after it unfinished and `error`
// describing that one.
bool Renderer::FinishPrograms(std::string& error) {
    for (ShaderProgram* program : {&meshProgram, &meshFlatProgram, &shadowProgram, &shadowApplyProgram, &uiSolidProgram,
                                   &uiSpriteProgram, &uiGlyphProgram, &uiRoundedProgram})
        if (!program->Finish(error)) return false;
    return true;
}

void Renderer::BuildMeshes() {
    std::vector<GpuMesh::InstanceAttribute> shape;
    // One entry per matrix column. For i = 2 the location is 4 and the offset is 32 bytes into
    // `model`, as a vec4 takes 16.
    for (GLuint i = 0; i < 4; ++i)
        shape.push_back({kModel0 + i, 4, offsetof(InstanceRecord, model) + i * sizeof(glm::vec4)});
    for (GLuint i = 0; i < 3; ++i)
        shape.push_back({kNormal0 + i, 3, offsetof(InstanceRecord, normal) + i * sizeof(glm::vec3)});
    shape.push_back({kColor, 4, offsetof(InstanceRecord, color)});
    // The index doubles as the MeshKind value, so the kinds must run from 0 without gaps. The
    // boxes, the flat flags and the scene's groups are looked up by the same index.
    for (std::size_t k = 0; k < SceneDrawList::kMeshKinds; ++k) {
        const MeshData mesh = MeshBuilder::Build(static_cast<MeshKind>(k));
        meshBoxes[k] = Backdrop::BoxOf(mesh);
        flatFaced[k] = MeshBuilder::FlatFaced(mesh);
        meshes[k] = std::make_unique<GpuMesh>();
        meshes[k]->Create(gl, mesh, sizeof(InstanceRecord), shape.data(), shape.size());
    }
    const GpuMesh::InstanceAttribute blob[2] = {{kBlobA, 4, offsetof(BlobRecord, a)},
                                                {kBlobB, 4, offsetof(BlobRecord, b)}};
    blobMesh = std::make_unique<GpuMesh>();
    blobMesh->Create(gl, MeshBuilder::Plane(), sizeof(BlobRecord), blob, 2);
}

// Sends only the changed rows, with `end` exclusive. If rows 10 to 13 changed, first is 10 and end
// is 14, so four rows go up, read from byte 10 * Size. It must run after the lists are built,
// because laying out text is what adds glyphs.
void Renderer::UploadGlyphs() {
    if (!atlas->Dirty()) return;
    const auto [first, end] = atlas->DirtyRows();
    gl.BindTexture(Gl::kTexture2D, glyphTexture);
    // Rows are packed one byte per texel. GL's default alignment of four would expect padding
    // after each row whenever the width is not a multiple of four.
    gl.PixelStorei(Gl::kUnpackAlignment, 1);
    gl.TexSubImage2D(Gl::kTexture2D, 0, 0, first, atlas->Size(), end - first, Gl::kRed, Gl::kUnsignedByte,
                     atlas->Pixels().data() + static_cast<std::size_t>(first) * atlas->Size());
    atlas->MarkUploaded();
}

void Renderer::DrawShapes(const std::array<std::vector<MeshInstance>, SceneDrawList::kMeshKinds>& groups,
                          const glm::mat4& viewProj, std::optional<std::size_t> skippedPlane) {
    const glm::vec3 toLight = Backdrop::ToLight(scene.light);
    // Uniforms belong to a program, so both need them. meshProgram comes last and is therefore the
    // one left in use, which `inUse` below assumes; changing the order here means changing that
    // too.
    for (ShaderProgram* program : {&meshFlatProgram, &meshProgram}) {
        program->Use();
        program->Set("uViewProj", viewProj);
        program->Set("uToLight", toLight);
        program->Set("uLightColor", scene.light.lightColor);
        program->Set("uAmbient", scene.light.ambientColor);
    }
    const ShaderProgram* inUse = &meshProgram;
    for (std::size_t k = 0; k < SceneDrawList::kMeshKinds; ++k) {
        const auto& group = groups[k];
        if (group.empty()) continue;
        const bool skips = k == static_cast<std::size_t>(MeshKind::Plane) && skippedPlane;
        // The skipped plane is the whole group, so there would be no records left to draw.
        if (skips && group.size() == 1) continue;
        records.resize(group.size() - (skips ? 1 : 0));
        // `at` advances only for instances that are kept, closing the gap. With three planes and
        // index 1 skipped, records has two entries, filled from planes 0 and 2.
        for (std::size_t i = 0, at = 0; i < group.size(); ++i) {
            if (skips && i == *skippedPlane) continue;
            const MeshInstance& m = group[i];
            InstanceRecord& r = records[at++];
            for (int c = 0; c < 4; ++c) r.model[c] = m.model[c];
            // The inverse transpose keeps normals perpendicular under uneven scale: scaling x by 2
            // turns the normal (1, 1, 0) into (0.5, 1, 0). It needs a matrix that can be inverted,
            // and it does not keep the length at one.
            const glm::mat3 normal = glm::inverseTranspose(glm::mat3(m.model));
            for (int c = 0; c < 3; ++c) r.normal[c] = normal[c];
            r.color = m.color;
        }
        const ShaderProgram* program = flatFaced[k] ? &meshFlatProgram : &meshProgram;
        if (program != inUse) {
            program->Use();
            inUse = program;
        }
        if (expandInstances)
            meshes[k]->DrawExpanded(records.data(), records.size());
        else
            meshes[k]->DrawInstanced(records.data(), records.size());
    }
}

// Expects the depth test left on by DrawWorld, so patches behind a shape stay hidden. Both passes
// draw the same records at the same height and therefore cover the same pixels.
void Renderer::DrawShadows(const glm::mat4& viewProj) {
    if (scene.shadows.empty()) return;
    blobs.resize(scene.shadows.size());
    for (std::size_t i = 0; i < blobs.size(); ++i) {
        const ShadowBlob& s = scene.shadows[i];
        blobs[i].a = glm::vec4(s.center, s.axisX);
        blobs[i].b = glm::vec4(s.axisZ, s.strength, 0.0f);
    }
    // The opaque pass left alpha at one. The light each patch lets through goes into alpha,
    // keeping the darkest where several overlap.
    gl.ColorMask(0, 0, 0, 1);
    gl.Enable(Gl::kBlend);
    // The minimum ignores the blend factors, so none are set for this pass. Patches letting 0.6
    // and 0.8 of the light through leave 0.6 in alpha where they overlap.
    gl.BlendEquationSeparate(Gl::kFuncAdd, Gl::kMin);
    gl.DepthMask(0);
    shadowProgram.Use();
    shadowProgram.Set("uViewProj", viewProj);
    // The small lift keeps the patches from fighting with a ground surface at the same depth.
    shadowProgram.Set("uGround", scene.light.groundHeight + 0.01f);
    DrawBlobs();

    // Over the same patches: multiply the picture by that light and make alpha opaque again, so
    // the next patch over a pixel multiplies it by one.
    gl.ColorMask(1, 1, 1, 1);
    gl.BlendEquationSeparate(Gl::kFuncAdd, Gl::kFuncAdd);
    // Colour becomes the old colour times the stored alpha, and alpha is replaced by the shader's.
    // A pixel of 0.5 with alpha 0.6 turns into 0.3 with alpha one, so a second patch leaves it at
    // 0.3.
    gl.BlendFuncSeparate(Gl::kZero, Gl::kDstAlpha, Gl::kOne, Gl::kZero);
    shadowApplyProgram.Use();
    shadowApplyProgram.Set("uViewProj", viewProj);
    shadowApplyProgram.Set("uGround", scene.light.groundHeight + 0.01f);
    DrawBlobs();
    gl.DepthMask(1);
    gl.Disable(Gl::kBlend);
}

void Renderer::DrawBlobs() {
    if (expandInstances)
        blobMesh->DrawExpanded(blobs.data(), blobs.size());
    else
        blobMesh->DrawInstanced(blobs.data(), blobs.size());
}

glm::vec2 Renderer::SizeFrame(glm::ivec2 drawableSize) {
    if (DrawsToWindow()) {
        // A window of zero size counts as one pixel, which keeps the aspect ratio in ViewProj from
        // dividing by zero.
        windowSize = glm::max(drawableSize, glm::ivec2(1));
        return glm::vec2(windowSize);
    }
    target.Resize(gl, drawableSize, samples);
    return glm::vec2(target.Size());
}

// Draws whatever `ui` holds at the moment, so the list must be complete before the call and must
// not be restarted until it returns.
void Renderer::DrawUi(const glm::mat4& matrix, bool depthTested) {
    if (ui.Indices().empty()) return;
    UploadGlyphs();
    gl.BindVertexArray(uiVao);
    gl.BindBuffer(Gl::kArrayBuffer, uiVertexBuffer);
    gl.BindBuffer(Gl::kElementArrayBuffer, uiIndexBuffer);
    const auto& v = ui.Vertices();
    const auto& i = ui.Indices();
    // Capacities count elements, not bytes, and grow to twice the need: 100 vertices reserve room
    // for 200, and the buffer is next reallocated when a list exceeds 200.
    if (v.size() > uiVertexCapacity) {
        uiVertexCapacity = v.size() * 2;
        gl.BufferData(Gl::kArrayBuffer, static_cast<GLsizeiptr>(uiVertexCapacity * sizeof(UiVertex)), nullptr,
                      Gl::kStreamDraw);
    }
    if (i.size() > uiIndexCapacity) {
        uiIndexCapacity = i.size() * 2;
        gl.BufferData(Gl::kElementArrayBuffer, static_cast<GLsizeiptr>(uiIndexCapacity * sizeof(std::uint32_t)),
                      nullptr, Gl::kStreamDraw);
    }
    gl.BufferSubData(Gl::kArrayBuffer, 0, static_cast<GLsizeiptr>(v.size() * sizeof(UiVertex)), v.data());
    gl.BufferSubData(Gl::kElementArrayBuffer, 0, static_cast<GLsizeiptr>(i.size() * sizeof(std::uint32_t)), i.data());

    for (ShaderProgram* program : {&uiSolidProgram, &uiSpriteProgram, &uiGlyphProgram, &uiRoundedProgram}) {
        program->Use();
        program->Set("uMatrix", matrix);
        program->Set("uTexture", 0);
    }
    // The loop above ends with the rounded program in use, so this must name whichever program
    // comes last there.
    const ShaderProgram* inUse = &uiRoundedProgram;
    gl.ActiveTexture(Gl::kTexture0);
    gl.Enable(Gl::kBlend);
    gl.BlendEquationSeparate(Gl::kFuncAdd, Gl::kFuncAdd);
    // Source colour is added unscaled, so the shaders must supply it already multiplied by alpha.
    // The framebuffer's own alpha is left as it was.
    gl.BlendFuncSeparate(Gl::kOne, Gl::kOneMinusSrcAlpha, Gl::kZero, Gl::kOne);
    // Quads may be hidden by the scene but never write depth, so among themselves the order of the
    // batches decides what is on top.
    gl.DepthMask(0);
    if (depthTested)
        gl.Enable(Gl::kDepthTest);
    else
        gl.Disable(Gl::kDepthTest);
    for (const UiBatch& b : ui.Batches()) {
        if (b.count == 0) continue;
        // Rounded wins over the other two flags, yet the texture below is chosen without regard to
        // it. A rounded batch with a picture thus runs the rounded program with that picture
        // bound.
        const ShaderProgram* program = b.rounded   ? &uiRoundedProgram
                                       : b.glyphs  ? &uiGlyphProgram
                                       : b.texture ? &uiSpriteProgram
                                                   : &uiSolidProgram;
        if (program != inUse) {
            program->Use();
            inUse = program;
        }
        gl.BindTexture(Gl::kTexture2D, b.glyphs    ? glyphTexture
                                       : b.texture ? textures.Get(*b.texture)
                                                   : textures.White());
        if (b.clipped) {
            gl.Enable(Gl::kScissorTest);
            gl.Scissor(b.clip.x, b.clip.y, b.clip.z, b.clip.w);
        } else {
            gl.Disable(Gl::kScissorTest);
        }
        // `first` counts indices while GL wants a byte offset: 6 becomes 24.
        gl.DrawElements(Gl::kTriangles, static_cast<GLsizei>(b.count), Gl::kUnsignedInt,
                        reinterpret_cast<const void*>(static_cast<std::uintptr_t>(b.first) * sizeof(std::uint32_t)));
    }
    // Clears and framebuffer copies obey the scissor, so one left on would cut both the copy to
    // the window and the next frame's clear.
    gl.Disable(Gl::kScissorTest);
    gl.Disable(Gl::kBlend);
    gl.DepthMask(1);
    gl.Enable(Gl::kDepthTest);
    gl.BindVertexArray(0);
}

void Renderer::ListWorldUi(glm::vec2 size) {
    ui.Begin(&font, atlas.get());
    const float tanHalf = std::tan(glm::radians(scene.camera->fieldOfView) * 0.5f);
    const glm::vec3 eye = scene.camera->transform->Position();
    for (const WorldLabel& label : scene.labels) {
        // Roughly how many pixels one size unit covers where the label stands.
        float unit = 0.01f * glm::length(glm::vec3(label.model[1]));
        float pixelsPerWorld =
            scene.camera->orthographic
                ? size.y / (2.0f * scene.camera->orthographicSize)
                : size.y / (2.0f * std::max(glm::length(glm::vec3(label.model[3]) - eye), 0.1f) * tanHalf);
        // Worked through for a height of 1000, a 90 degree field of view and a label 5 away:
        // tanHalf is 1, giving 1000 / (2 * 5 * 1) = 100 pixels per world unit, and an unscaled
        // label's unit of 0.01 makes that 1. The floor of 0.1 on the distance avoids dividing by
        // zero at the eye. An orthographic camera ignores distance.
        ui.AddWorldLabel(label, unit * pixelsPerWorld);
    }
    for (const WorldSprite& sprite : scene.sprites) ui.AddWorldSprite(sprite);
}

void Renderer::ListCanvases(glm::vec2 size) {
    ui.Begin(&font, atlas.get(), &sprites);
    for (const Canvas* canvas : scene.canvases) ui.AddCanvas(*canvas, size);
}

// Called after each list is built, since the next one reuses `ui`. The search keeps a picture
// shown by several batches from being queued twice.
void Renderer::GatherUnloaded() {
    for (const UiBatch& b : ui.Batches())
        if (b.texture && !textures.Holds(*b.texture) &&
            std::find(unloaded.begin(), unloaded.end(), *b.texture) == unloaded.end())
            unloaded.push_back(*b.texture);
}

// Each call does the first piece still outstanding and returns, so the order of the blocks is the
// order of the work. Later pieces reuse the scene built by the first call and do not look at the
// world again. The call that returns false also resets the counters, so calling once more starts a
// new round.
bool Renderer::Prepare(World& world, glm::ivec2 drawableSize) {
    if (!ready) return false;
    // The lists are three pieces: the scene's, the world's labels and sprites, the canvases'.
    if (listed < 3) {
        const glm::vec2 size = SizeFrame(drawableSize);
        if (listed == 0) scene.Build(world, world.GetSystem<ProceduralAnimation>());
        if (listed == 1 && scene.camera) {
            ListWorldUi(size);
            GatherUnloaded();
        }
        if (listed == 2) {
            ListCanvases(size);
            GatherUnloaded();
        }
        // Counted even when there is no camera and the labels were skipped, so the sequence still
        // moves on.
        ++listed;
        return true;
    }
    if (!unloaded.empty()) {
        // Each piece of a picture's loading (TextureCache::Decode) is a step, then its texture.
        if (!textures.Decode(unloaded.back())) {
            textures.Get(unloaded.back());
            unloaded.pop_back();
        }
        return true;
    }
    // The copies' buffers of each mesh the frame draws, grown a mesh a step (the shadows' last).
    while (expandInstances && reserved <= SceneDrawList::kMeshKinds)
        if (ReserveCopies(reserved++)) return true;
    // The frame drawn where nobody sees it, into a target of one pixel: its world, then its
    // interface. The draw code's first run (a browser compiles each function at its first call)
    // and the driver's first draws of it are then done before the frame that counts.
    if (rehearsed < 2) {
        if (!rehearsal) {
            rehearsal = std::make_unique<RenderTarget>();
            rehearsal->Resize(gl, glm::ivec2(1), 1);
        }
        rehearsal->Bind();
        // This is the real frame's size although the bound target has one pixel, so text and
        // canvases are laid out just as Render will lay them out.
        const glm::vec2 size = SizeFrame(drawableSize);
        FrameStats unused;
        if (rehearsed++ == 0)
            DrawWorld(size);
        else
            DrawInterface(size, unused);
        return true;
    }
    rehearsal.reset();
    UploadGlyphs();
    // Nothing is left for the frame to cut from the picture decoded last, if any.
    textures.EndFrame();
    listed = 0;
    reserved = 0;
    rehearsed = 0;
    return false;
}

// The index one past the last mesh kind stands for the shadow patches, which is why Prepare counts
// up to and including kMeshKinds.
bool Renderer::ReserveCopies(std::size_t mesh) {
    if (mesh == SceneDrawList::kMeshKinds) return blobMesh->ReserveExpanded(scene.shadows.size());
    // In the order Render draws them: the opaque ones first.
    const bool opaque = meshes[mesh]->ReserveExpanded(scene.opaque[mesh].size());
    // Stored in its own variable so that both calls run; joining them directly with || would skip
    // this one whenever the opaque call grew the buffer.
    const bool translucent = meshes[mesh]->ReserveExpanded(scene.translucent[mesh].size());
    return opaque || translucent;
}

FrameStats Renderer::Render(World& world, glm::ivec2 drawableSize) {
    FrameStats stats;
    if (!ready) return stats;
    // Reset before any drawing and read after the copy to the window, so the statistics cover this
    // frame alone.
    gl.ResetCounters();
    scene.Build(world, world.GetSystem<ProceduralAnimation>());
    const glm::vec2 size = SizeFrame(drawableSize);
    if (DrawsToWindow()) {
        gl.BindFramebuffer(Gl::kFramebuffer, 0);
        gl.Viewport(0, 0, windowSize.x, windowSize.y);
    } else {
        target.Bind();
    }
    DrawWorld(size);
    DrawInterface(size, stats);
    if (!DrawsToWindow()) target.BlitToWindow();
    textures.EndFrame();
    stats.drawCalls = gl.DrawCalls();
    stats.triangles = gl.Triangles();
    return stats;
}

// The identity serves a scene without a camera, because DrawWorld asks for the matrix before it
// checks for one.
glm::mat4 Renderer::ViewProj(glm::vec2 size) const {
    return scene.camera ? scene.camera->ProjectionMatrix(size.x / size.y) * scene.camera->ViewMatrix()
                        : glm::mat4(1.0f);
}

void Renderer::DrawWorld(glm::vec2 size) {
    glm::vec4 sky = scene.light.clearColor;
    const glm::mat4 viewProj = ViewProj(size);
    // A software rasteriser spends a pass over every pixel on the ground plane under everything.
    std::optional<std::size_t> backdrop;
    if (scene.camera && expandInstances) backdrop = Backdrop::Find(scene, viewProj, meshBoxes);
    if (backdrop) {
        const MeshInstance& plane = scene.opaque[static_cast<std::size_t>(MeshKind::Plane)][*backdrop];
        // Lit with a normal pointing straight up, so that the cleared pixels take the colour of
        // the ground plane that DrawShapes then leaves out.
        sky = glm::vec4(Backdrop::Lit(plane.color, glm::vec3(0.0f, 1.0f, 0.0f), scene.light), 1.0f);
    }
    // Clear obeys both write masks, so they are opened first. Alpha is cleared to one because the
    // shadow passes start from that value.
    gl.ColorMask(1, 1, 1, 1);
    gl.DepthMask(1);
    gl.ClearColor(sky.x, sky.y, sky.z, 1.0f);
    gl.Clear(Gl::kColorBufferBit | Gl::kDepthBufferBit);
    if (!scene.camera) return;

    gl.Enable(Gl::kDepthTest);
    gl.DepthFunc(Gl::kLequal);
    // Shapes run counter-clockwise seen from outside; whether that is clockwise on screen
    // depends on the handedness of the camera's matrices.
    gl.Enable(Gl::kCullFace);
    gl.CullFace(Gl::kBack);
    // A right-handed projection mirrors z, as diag(1, 1, -1, 1) does with determinant -1, and
    // keeps counter-clockwise fronts; a positive determinant means they appear clockwise.
    gl.FrontFace(glm::determinant(viewProj) > 0.0f ? Gl::kCw : Gl::kCcw);
    DrawShapes(scene.opaque, viewProj, backdrop);
    // Culling stays off for the rest of the frame, so translucent shapes show their back faces and
    // patches and quads may face either way.
    gl.Disable(Gl::kCullFace);
    DrawShadows(viewProj);
    gl.Enable(Gl::kBlend);
    // Sets only the factors; the additive equation is the one DrawShadows restores before it
    // returns.
    gl.BlendFuncSeparate(Gl::kOne, Gl::kOneMinusSrcAlpha, Gl::kZero, Gl::kOne);
    gl.DepthMask(0);
    // The backdrop index refers to the opaque planes, so it must not be applied to this list.
    DrawShapes(scene.translucent, viewProj, std::nullopt);
    gl.DepthMask(1);
    gl.Disable(Gl::kBlend);
}

// The world's quads are drawn and counted before ListCanvases restarts the shared list; swapping
// those steps would lose them.
void Renderer::DrawInterface(glm::vec2 size, FrameStats& stats) {
    if (scene.camera) {
        ListWorldUi(size);
        DrawUi(ViewProj(size), true);
        stats.instances = scene.InstanceCount();
        stats.uiQuads += ui.QuadCount();
    }
    ListCanvases(size);
    // Maps one unit to one pixel with the origin at the lower left, and skips the depth test so
    // canvases cover the world.
    DrawUi(glm::ortho(0.0f, size.x, 0.0f, size.y, -1.0f, 1.0f), false);
    stats.uiQuads += ui.QuadCount();
}

}  // namespace Engine
