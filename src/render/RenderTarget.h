#pragma once

#include "render/GlApi.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace Engine {

/// The framebuffer a frame is drawn into before it is copied to the window.
///
/// Drawing into our own RGBA framebuffer gives every platform the same alpha channel (the
/// shadow pass keeps its darkness there) and a depth buffer, and lets a capture read exactly
/// what was drawn, window or not. With multisampling (four samples when the driver has them)
/// the frame is drawn into multisampled buffers and resolved into a plain one, which the window
/// copy and captures read.
class RenderTarget {
public:
    RenderTarget() = default;
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    /// Makes sure the buffers are `size` pixels with up to `samples` samples per pixel (0 or 1:
    /// none); false when the driver refuses the framebuffer.
    bool Resize(GlApi& gl, glm::ivec2 size, int samples);
    /// Binds the framebuffer for drawing.
    void Bind() const;
    /// Resolves the samples and copies the frame to the window's framebuffer.
    void BlitToWindow() const;
    /// Samples per pixel in use (1 without multisampling).
    int Samples() const { return samples; }
    /// Reads the frame as RGBA rows from the top.
    std::vector<std::uint8_t> ReadPixels() const;
    /// Reads `size` pixels of `framebuffer` (0: the window's, before the swap, which may leave it
    /// undefined) as RGBA rows from the top.
    static std::vector<std::uint8_t> ReadFramebuffer(const GlApi& gl, GLuint framebuffer, glm::ivec2 size);
    /// The size in pixels.
    glm::ivec2 Size() const { return size; }

private:
    void Release();

    GlApi* gl = nullptr;
    // Drawing goes to `framebuffer`; with multisampling it is resolved into `resolved`.
    GLuint framebuffer = 0, color = 0, depth = 0;
    GLuint resolved = 0, resolvedColor = 0;
    glm::ivec2 size{0};
    int samples = 1;
    int requested = 0;
};

}  // namespace Engine
