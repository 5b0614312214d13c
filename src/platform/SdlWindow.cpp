/*
 * Creates the SDL window together with its GL context, and owns both until Close. Open runs
 * TryOpen for ES first and then for desktop core; a failed attempt cleans up after itself, so the
 * next one starts with neither window nor context. The size queries and Swap use the window
 * directly and need a successful Open before them.
 */
#include "platform/SdlWindow.h"

#include <SDL.h>

namespace Engine {

SdlWindow::~SdlWindow() { Close(); }

// The context goes before the window it was made for. Clearing both pointers lets the destructor
// call this again after a failed attempt has already closed.
void SdlWindow::Close() {
    if (context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
    if (window) SDL_DestroyWindow(window);
    context = nullptr;
    window = nullptr;
}

void* SdlWindow::GetProcAddress(const char* name) { return SDL_GL_GetProcAddress(name); }

bool SdlWindow::TryOpen(const WindowSettings& settings, bool es, std::string& error) {
    // Attributes outlive an attempt, so the core try would otherwise start from the ES settings.
    // They must be set before the window is created, because SDL picks its pixel format from them.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // Alpha and depth as the renderer's own framebuffer has them, so that without multisampling
    // it can draw straight into the window's (Renderer::SetDrawToWindow).
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                              settings.height, flags);
    if (!window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    context = SDL_GL_CreateContext(window);
    if (!context) {
        error = std::string(es ? "no OpenGL ES 3.0 context: " : "no OpenGL 3.3 core context: ") + SDL_GetError();
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(window, static_cast<SDL_GLContext>(context));
    dialect = es ? GlDialect::Es30 : GlDialect::Core33;
    // Looked up only now because the version query needs a current context. When the lookup or the
    // query gives null, the description says "unknown driver".
    auto getString = reinterpret_cast<const unsigned char* (*)(unsigned)>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* version = getString ? getString(Gl::kVersion) : nullptr;
    description = std::string(es ? "OpenGL ES 3.0" : "OpenGL 3.3 core") + " (" +
                  (version ? reinterpret_cast<const char*>(version) : "unknown driver") + ")";
    // SDL answers 0 when it accepts the interval; otherwise swaps are asked not to wait.
    vsync = SDL_GL_SetSwapInterval(1) == 0;
    if (!vsync) SDL_GL_SetSwapInterval(0);
    return true;
}

bool SdlWindow::Open(const WindowSettings& settings, std::string& error) {
    std::string esError;
    if (!settings.forceCore && TryOpen(settings, true, esError)) return true;
    if (TryOpen(settings, false, error)) return true;
    // With both attempts failed, the message names both reasons; esError stays empty when
    // forceCore skipped the first.
    if (!esError.empty()) error = esError + "; " + error;
    return false;
}

glm::ivec2 SdlWindow::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    return {w, h};
}

glm::ivec2 SdlWindow::WindowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    return {w, h};
}

void SdlWindow::Swap() { SDL_GL_SwapWindow(window); }

}  // namespace Engine
