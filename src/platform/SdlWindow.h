#pragma once

#include "render/ShaderProgram.h"

#include <glm/glm.hpp>
#include <string>

struct SDL_Window;

namespace Engine {

/// How the game window is opened.
struct WindowSettings {
    /// Caption of the window.
    std::string title = "Lumo Park";
    /// Size in screen points (portrait by default).
    int width = 540;
    int height = 960;
    /// Open a hidden window (used with SDL's offscreen video driver for captures).
    bool hidden = false;
    /// Skip the GLES 3.0 attempt and ask for desktop GL 3.3 core at once.
    bool forceCore = false;
};

/// The game's SDL window and its GL context.
///
/// Asks for an OpenGL ES 3.0 context first, the API the phone and web builds use, and falls
/// back to desktop OpenGL 3.3 core (same shaders behind another version line) when the driver
/// offers no ES. The window is resizable and high-DPI aware: drawing happens in drawable pixels,
/// which may be more than the window's points. Swaps wait for the display when vsync is
/// available. SDL's video subsystem must be initialised first.
class SdlWindow {
public:
    SdlWindow() = default;
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    /// Opens the window and context; false and `error` set when neither context kind works.
    bool Open(const WindowSettings& settings, std::string& error);
    /// The dialect of the context that was created.
    GlDialect Dialect() const { return dialect; }
    /// "OpenGL ES 3.0" or "OpenGL 3.3 core", plus the driver's version string.
    const std::string& Description() const { return description; }
    /// True when swaps wait for the display's refresh.
    bool Vsync() const { return vsync; }
    /// Size of the drawable in pixels.
    glm::ivec2 DrawableSize() const;
    /// Size of the window in screen points (what mouse events are measured in).
    glm::ivec2 WindowSize() const;
    /// Shows the frame just drawn.
    void Swap();
    /// The SDL window (for event filtering by window id).
    SDL_Window* Handle() const { return window; }
    /// GL entry point lookup through SDL.
    static void* GetProcAddress(const char* name);

private:
    bool TryOpen(const WindowSettings& settings, bool es, std::string& error);
    void Close();

    SDL_Window* window = nullptr;
    void* context = nullptr;
    GlDialect dialect = GlDialect::Es30;
    std::string description;
    bool vsync = false;
};

}  // namespace Engine
