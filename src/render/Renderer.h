#pragma once

#include "render/Backdrop.h"
#include "render/FontFace.h"
#include "render/GlApi.h"
#include "render/GlyphAtlas.h"
#include "render/GpuMesh.h"
#include "render/RenderTarget.h"
#include "render/SceneDrawList.h"
#include "render/ShaderProgram.h"
#include "render/SpriteAtlas.h"
#include "render/TextureCache.h"
#include "render/UiDrawList.h"

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

class World;

/// What one frame cost the GPU side.
struct FrameStats {
    /// Draw calls issued.
    int drawCalls = 0;
    /// Triangles submitted.
    std::int64_t triangles = 0;
    /// Shape instances drawn.
    std::size_t instances = 0;
    /// UI and label quads drawn.
    std::size_t uiQuads = 0;
};

/// Draws a world's scene tree with GL (ES 3.0 or 3.3 core): shapes, shadows, labels and canvases.
///
/// A frame is drawn into an own framebuffer in this order: clear to the scene's sky colour;
/// opaque shapes, one instanced draw per primitive kind; the blob shadows, twice over their own
/// patches only: once leaving the light each lets through in the alpha channel (the darkest
/// where several overlap, so they do not stack), once multiplying the picture by it and setting
/// alpha back to one (shadows only fall where the ground shows); translucent shapes; world
/// labels (depth-tested); the canvases bottom-most first. Then it is copied to the window. The renderer reads the tree
/// and never changes it; the one exception is the animation system's consumption of triggers.
class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Samples per pixel on a GPU (edges without stair steps).
    static constexpr int kHardwareSamples = 4;

    /// True when the GL renderer named `rendererName` (GL_RENDERER) rasterises on the CPU: Mesa's
    /// llvmpipe, softpipe and swrast, SwiftShader.
    static bool IsSoftware(const std::string& rendererName);
    /// Samples per pixel that suit the GL renderer named `rendererName`: one on a software
    /// rasteriser, where every sample is CPU time, else kHardwareSamples.
    static int SamplesFor(const std::string& rendererName);
    /// True when shapes and shadows are best drawn as expanded copies (GpuMesh::DrawExpanded) on
    /// the GL renderer named `rendererName`, and the rest as SetExpandInstances says: on
    /// SwiftShader, which sets up each instance of an instanced draw as a draw of its own.
    /// Measured: a third less of its time per frame on the tutorial, while Mesa's llvmpipe draws
    /// instances as fast as copies, and a GPU faster.
    static bool ExpandsInstancesFor(const std::string& rendererName);

    /// Loads GL through `loader`, builds the programs and meshes and reads the font at
    /// `fontFile`; false and `error` set when any of it fails. The sample count and the way
    /// instances are drawn follow the driver's renderer (UseDriverName) until forced.
    bool Init(GlProcLoader loader, GlDialect dialect, const std::string& fontFile, std::string& error);
    /// Init's parts, for a shell that spreads them over frames: the font and GL's entry points;
    /// the programs handed to the driver to compile and link; the meshes and textures; the
    /// glyph atlas; the programs' link results. Asking for a result waits for the driver's
    /// work, so a browser, whose GPU process compiles meanwhile, runs other steps in between.
    static constexpr int kInitParts = 5;
    /// The part's name as a start-up timing shows it ("font", "mesh program", ...).
    static const char* InitPartName(int part);
    /// Runs part `part` of Init; the parts run once each, from 0 in order, with the same
    /// arguments. False and `error` set when it fails.
    bool InitPart(int part, GlProcLoader loader, GlDialect dialect, const std::string& fontFile, std::string& error);
    /// Takes `name` as the GL renderer under the context, as GL_RENDERER gives it after the
    /// first part of Init, or as a shell knows it when GL's own name hides it (WebGL calls itself
    /// "WebKit WebGL"): the sample count (SamplesFor) and the drawing of instances
    /// (ExpandsInstancesFor) follow it.
    void UseDriverName(const std::string& name);
    /// Asks for `count` samples per pixel from the next frame on (1: no multisampling).
    void SetSamples(int count) { samples = count; }
    /// Draws as suits SwiftShader (true) or any other renderer (false) from now on. SwiftShader's
    /// way: shapes and shadows as expanded copies, pictures sampled from their nearest mipmap
    /// level, and the ground under everything (Backdrop) as the clear colour instead of a pass
    /// over every pixel; the others draw instances and blend two mipmap levels.
    void SetExpandInstances(bool expand);
    /// True while drawing as suits SwiftShader (SetExpandInstances).
    bool ExpandsInstances() const { return expandInstances; }
    /// Draws single-sampled frames straight into the window's framebuffer instead of a target
    /// copied there (false at first). Only for a window whose framebuffer has depth and alpha
    /// (the shadows keep their darkness in alpha): the browser's canvas, where the copy costs a
    /// software rasteriser a pass over every pixel, and the desktop window, where llvmpipe runs
    /// the copy as a draw whose shaders it compiles first. Captures then read the window before
    /// the swap.
    void SetDrawToWindow(bool direct) { drawToWindow = direct; }
    /// Samples per pixel asked for.
    int Samples() const { return samples; }
    /// The GL renderer's name as UseDriverName last took it.
    const std::string& RendererName() const { return rendererName; }
    /// Draws `world` at `drawableSize` pixels and copies it to the window's framebuffer.
    FrameStats Render(World& world, glm::ivec2 drawableSize);
    /// Readies, one piece per call, what a frame of `world` at `drawableSize` would draw, for a
    /// shell that spreads a first frame's work over frames: the frame buffer and the scene's lists;
    /// the world's labels and sprites; the canvases' lists (laying their text out and rasterising
    /// its glyphs); each sprite picture it shows that is not loaded yet; while drawing expanded
    /// copies, the copies' buffers of each mesh that needs them larger; the frame's world, then
    /// its interface, drawn into a target of one pixel that nobody sees (the draw code's and the
    /// driver's first run); the glyphs' upload. True while pieces remain. Draws nothing the
    /// window shows; a Render of the same picture then finds it all done.
    bool Prepare(World& world, glm::ivec2 drawableSize);
    /// The last frame's pixels, RGBA rows from the top; read them before the window shows the
    /// frame.
    std::vector<std::uint8_t> Capture() const {
        return DrawsToWindow() ? RenderTarget::ReadFramebuffer(gl, 0, windowSize) : target.ReadPixels();
    }
    /// Size of the last frame.
    glm::ivec2 FrameSize() const { return DrawsToWindow() ? windowSize : target.Size(); }
    /// The font in use.
    const FontFace& Font() const { return font; }
    /// What the last frame gathered from the tree.
    const SceneDrawList& DrawList() const { return scene; }

private:
    /// One shape instance as the mesh shader reads it.
    struct InstanceRecord {
        glm::vec4 model[4];
        glm::vec3 normal[3];
        glm::vec4 color;
    };
    /// One shadow patch as the shadow shader reads it.
    struct BlobRecord {
        glm::vec4 a;
        glm::vec4 b;
    };

    void BeginPrograms(GlDialect dialect);
    bool FinishPrograms(std::string& error);
    bool SetUpAtlas(std::string& error);
    void BuildMeshes();
    /// Draws `groups`, leaving out the plane of index `skippedPlane` when given.
    void DrawShapes(const std::array<std::vector<MeshInstance>, SceneDrawList::kMeshKinds>& groups,
                    const glm::mat4& viewProj, std::optional<std::size_t> skippedPlane);
    void DrawShadows(const glm::mat4& viewProj);
    void DrawBlobs();
    bool DrawsToWindow() const { return drawToWindow && samples == 1; }
    // Sizes the target for a frame at `drawableSize` (the window's framebuffer needs nothing);
    // returns the frame's size.
    glm::vec2 SizeFrame(glm::ivec2 drawableSize);
    void DrawUi(const glm::mat4& matrix, bool depthTested);
    /// The camera's view and projection for a frame of `size` pixels (scene built).
    glm::mat4 ViewProj(glm::vec2 size) const;
    /// The frame's clear and its shapes and shadows, into the framebuffer bound (scene built).
    void DrawWorld(glm::vec2 size);
    /// The world's labels and sprites and the canvases over it, counted into `stats`.
    void DrawInterface(glm::vec2 size, FrameStats& stats);
    void UploadGlyphs();
    /// The world's labels and sprites into `ui`, for a frame of `size` pixels (scene built).
    void ListWorldUi(glm::vec2 size);
    /// The canvases into `ui`.
    void ListCanvases(glm::vec2 size);
    /// Adds the textures of `ui`'s batches that are not loaded to `unloaded`.
    void GatherUnloaded();
    /// Grows the expanded copies' buffers of mesh `mesh` (kMeshKinds: the shadows') to the
    /// listed frame's numbers; true when they grew.
    bool ReserveCopies(std::size_t mesh);

    GlApi gl;
    /// The shapes' programs: colour interpolated, and flat for meshes with one normal per triangle.
    ShaderProgram meshProgram, meshFlatProgram, shadowProgram, shadowApplyProgram;
    /// The UI's programs, one for each thing a batch samples and one for batches with rounded quads.
    ShaderProgram uiSolidProgram, uiSpriteProgram, uiGlyphProgram, uiRoundedProgram;
    std::array<std::unique_ptr<GpuMesh>, SceneDrawList::kMeshKinds> meshes;
    std::unique_ptr<GpuMesh> blobMesh;
    Backdrop::Boxes meshBoxes{};
    /// Which meshes the flat program draws (MeshBuilder::FlatFaced).
    std::array<bool, SceneDrawList::kMeshKinds> flatFaced{};
    GLuint uiVao = 0, uiVertexBuffer = 0, uiIndexBuffer = 0, glyphTexture = 0;
    std::size_t uiVertexCapacity = 0, uiIndexCapacity = 0;
    RenderTarget target;
    TextureCache textures;
    SpriteAtlas sprites;
    FontFace font;
    std::unique_ptr<GlyphAtlas> atlas;
    SceneDrawList scene;
    UiDrawList ui;
    std::vector<InstanceRecord> records;
    std::vector<BlobRecord> blobs;
    /// Prepare's pictures still to load; `listed` counts its lists' pieces made (of three);
    /// the next mesh whose copies it readies; the parts of the frame it drew into `rehearsal`.
    std::vector<std::string> unloaded;
    int listed = 0;
    std::size_t reserved = 0;
    int rehearsed = 0;
    std::unique_ptr<RenderTarget> rehearsal;
    int samples = kHardwareSamples;
    bool expandInstances = false;
    bool drawToWindow = false;
    glm::ivec2 windowSize{0};
    std::string rendererName;
    bool ready = false;
};

}  // namespace Engine
