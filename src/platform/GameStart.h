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

/// The start sequence the desktop shell (GameApp) and the browser shell (WebApp) share: the font,
/// the drawing surface and the renderer, the world with the shell's own parts, its sound, and the
/// first scene. The shells differ only in the steps they hand in.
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

    /// Runs the steps in order into `renderer` and `world`; false with `error` set at the first
    /// step that fails (the error lines of a broken first scene joined by newlines).
    static bool Run(const Steps& steps, std::unique_ptr<Renderer>& renderer, std::unique_ptr<World>& world,
                    std::string& error);
};

}  // namespace Engine
