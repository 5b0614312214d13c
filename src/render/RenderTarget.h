#pragma once

#include "render/GlApi.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace Engine {

/// The framebuffer a frame is drawn into before it is copied to the window.
///
/// Drawing into our own RGBA framebuffer gives every platform the same alpha channel (the
/// shadow pass keeps its darkness there) and a depth buffer, and lets a capture read exactly
/// what was drawn, window or not.
class RenderTarget {
public:
    RenderTarget() = default;
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    /// Makes sure the buffers are `size` pixels; false when the driver refuses the framebuffer.
    bool Resize(GlApi& gl, glm::ivec2 size);
    /// Binds the framebuffer for drawing.
    void Bind() const;
    /// Copies the frame to the window's framebuffer.
    void BlitToWindow() const;
    /// Reads the frame as RGBA rows from the top.
    std::vector<std::uint8_t> ReadPixels() const;
    /// The size in pixels.
    glm::ivec2 Size() const { return size; }

private:
    void Release();

    GlApi* gl = nullptr;
    GLuint framebuffer = 0, color = 0, depth = 0;
    glm::ivec2 size{0};
};

}  // namespace Engine
