#pragma once

#include <glm/glm.hpp>
#include <string>

namespace Engine {

/// The page's canvas and its WebGL 2 context, opened through emscripten's html5.h.
///
/// The page's style sheet decides the canvas's size on the page (the whole viewport, as a
/// portrait column on a landscape screen); `Fit` keeps the drawing buffer at that size times the
/// screen's pixel ratio, capped at 2 so a phone's fill rate stays sane. The context has no
/// alpha, depth or multisampling of its own: the renderer draws into its own framebuffer with
/// those and copies the frame here, and an opaque canvas keeps the renderer's alpha channel
/// (where it keeps the shadows) out of the page's compositing.
///
/// A phone takes the GPU context away when the page goes to the background (or the GPU is
/// reset); the canvas asks the browser for it back, and once it returns `TakeRestored` says so
/// once, with the context current and its extensions enabled again: every GL object of the old
/// context is gone and the renderer must build its own anew.
class WebCanvas {
public:
    /// The highest pixel ratio the drawing buffer follows.
    static constexpr double kMaxPixelRatio = 2.0;

    /// The canvas found by the CSS selector `selector`.
    explicit WebCanvas(std::string selector = "#canvas");
    ~WebCanvas();
    WebCanvas(const WebCanvas&) = delete;
    WebCanvas& operator=(const WebCanvas&) = delete;

    /// Sizes the drawing buffer and creates the WebGL 2 context; false and `error` set when the
    /// browser offers none.
    bool Open(std::string& error);
    /// Follows the canvas's size on the page; true when the drawing buffer changed size.
    bool Fit();
    /// Size of the drawing buffer in pixels.
    glm::ivec2 DrawableSize() const { return drawable; }
    /// Size of the canvas on the page in CSS pixels.
    glm::dvec2 CssSize() const { return css; }
    /// The CSS selector of the canvas.
    const std::string& Selector() const { return selector; }
    /// "WebGL 2" and the browser's renderer string.
    const std::string& Description() const { return description; }
    /// The renderer under WebGL as the browser's debug extension names it, else WebGL's own
    /// renderer string.
    const std::string& GpuName() const { return gpuName; }
    /// True from the moment the browser took the context away until it gives it back.
    bool Lost() const { return lost; }
    /// True once after the browser gave a lost context back: the context is current again, empty.
    bool TakeRestored();
    /// GL entry point lookup for the renderer.
    static void* GetProcAddress(const char* name);

private:
    std::string selector;
    int context = 0;
    glm::ivec2 drawable{0};
    glm::dvec2 css{0.0};
    double ratio = 1.0;
    std::string description;
    std::string gpuName;
    bool lost = false;
    bool restored = false;
};

}  // namespace Engine
