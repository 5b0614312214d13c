#pragma once

#include "engine/scene/World.h"
#include "render/GlApi.h"
#include "render/ShaderProgram.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Engine {

class AudioOutput;
class Renderer;

/// The start sequence the desktop shell (GameApp) and the browser shell (WebApp) share: the
/// drawing surface with the font, the renderer, the world with the shell's own parts, its sound,
/// and the first scene. The shells differ only in the steps they hand in. The desktop runs the
/// sequence at once; the browser runs one step per animation frame, so the page paints between
/// them, and builds the renderer again after a lost context.
class GameStart {
public:
    /// What one shell brings to the sequence.
    struct Steps {
        /// The font to draw text with, as FontLocator::Find takes it.
        std::string font;
        /// Opens the window or canvas and its GL context and tells the GL dialect it speaks; false
        /// and the error set when it cannot.
        std::function<bool(GlDialect& dialect, std::string& error)> openSurface;
        /// Looks GL's entry points up once the surface is open.
        GlProcLoader glLoader = nullptr;
        /// Names the surface for the error line when drawing cannot be set up ("WebGL 2").
        std::function<std::string()> surfaceName;
        /// The name of the GL renderer under the context, for a surface whose GL hides it (WebGL
        /// calls itself "WebKit WebGL"); each renderer built (after a lost context too) takes it
        /// in place of GL_RENDERER (Renderer::UseDriverName). Left empty, GL's own name is used.
        std::function<std::string()> driverName;
        /// The samples per pixel for each renderer built (after a lost context too); left empty,
        /// or returning none, the renderer chooses from its driver's name.
        std::function<std::optional<int>()> samples;
        /// Whether each renderer built draws single-sampled frames straight into the surface's
        /// framebuffer (Renderer::SetDrawToWindow): only for a surface with depth and alpha,
        /// whose captures are read before the swap.
        bool drawToWindow = false;
        /// The seed for the game's random draws, when one was asked for.
        std::optional<std::uint64_t> seed;
        /// Where the world reads its assets and keeps its settings.
        WorldOptions world;
        /// The shell's own parts of the new world: settings backend, input bridge, probes.
        std::function<void(World& world)> attach;
        /// Opens the sound output, or returns null with the reason set (the game then plays silent,
        /// with one log line); left empty, the world keeps its silent output without a line.
        std::function<std::unique_ptr<AudioOutput>(std::string& error)> openSound;
        /// A scene file to start on instead of build index 0.
        std::string sceneFile;
    };

    /// The steps, in order.
    enum class Step { Surface, Renderer, World, Sound, Scene };
    /// Number of steps.
    static constexpr int kSteps = 5;
    /// The step's name as the page's loading bar and timings show it ("context", "renderer", ...).
    static const char* NameOf(Step step);

    /// A sequence over `steps`, writing into `renderer` and `world`, which must outlive it.
    GameStart(Steps steps, std::unique_ptr<Renderer>& renderer, std::unique_ptr<World>& world);

    /// Runs one step; false with `error` set when it fails (the error lines of a broken first
    /// scene joined by newlines).
    bool Run(Step step, std::string& error);
    /// Runs every step in order, stopping at the first that fails.
    bool RunAll(std::string& error);
    /// Builds the renderer again on the open surface (after a lost context); false with `error`
    /// set, and no renderer, when it fails.
    bool RebuildRenderer(std::string& error);
    /// The World step in parts (kWorldParts, from 0 in order; the first makes a new world, the
    /// last attaches the shell's parts), for the browser to spread over turns.
    void BuildWorld(int part);
    /// Number of BuildWorld parts.
    static constexpr int kWorldParts = World::kBuildParts;
    /// The Renderer step in parts (Renderer::kInitParts, from 0 in order; the first makes a new
    /// renderer), for the browser to spread over frames; false with `error` set, and no renderer,
    /// when it fails.
    bool BuildRenderer(int part, std::string& error);

private:
    Steps steps;
    std::unique_ptr<Renderer>& renderer;
    std::unique_ptr<World>& world;
    std::string fontFile;
    GlDialect dialect = GlDialect::Es30;
};

}  // namespace Engine
