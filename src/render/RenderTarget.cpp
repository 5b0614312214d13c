/*
 * Owns an offscreen framebuffer with colour and depth renderbuffers, plus a single-sample colour
 * copy when multisampling is on. Resize must come first, since it stores the GL interface that
 * binding, copying and reading call through. BlitToWindow is also what fills the single-sample
 * copy, so with multisampling ReadPixels returns the frame as of the last blit.
 */
#include "render/RenderTarget.h"

#include <algorithm>

namespace Engine {

RenderTarget::~RenderTarget() { Release(); }

// Does nothing before the first Resize. The GlApi is borrowed and must outlive this object,
// because the destructor calls through it. Names are zeroed after deletion, and GL ignores zeros,
// so a repeated call is harmless.
void RenderTarget::Release() {
    if (!gl) return;
    GLuint framebuffers[2] = {framebuffer, resolved};
    gl->DeleteFramebuffers(2, framebuffers);
    GLuint buffers[3] = {color, depth, resolvedColor};
    gl->DeleteRenderbuffers(3, buffers);
    framebuffer = color = depth = resolved = resolvedColor = 0;
    size = glm::ivec2(0);
    samples = 1;
}

bool RenderTarget::Resize(GlApi& api, glm::ivec2 wanted, int wantedSamples) {
    wanted = glm::max(wanted, glm::ivec2(1));
    // Compares the requested count, not the one in use: asking for 8 where the driver allows 4
    // would otherwise rebuild the buffers on every call.
    if (gl && framebuffer && wanted == size && wantedSamples == requested) return true;
    Release();
    gl = &api;
    requested = wantedSamples;
    GLint most = 0;
    gl->GetIntegerv(Gl::kMaxSamples, &most);
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow. A request of 0 becomes 1.
    samples = std::clamp(wantedSamples, 1, std::max(most, 1));
    auto storage = [&](GLenum format) {
        if (samples > 1)
            gl->RenderbufferStorageMultisample(Gl::kRenderbuffer, samples, format, wanted.x, wanted.y);
        else
            gl->RenderbufferStorage(Gl::kRenderbuffer, format, wanted.x, wanted.y);
    };
    gl->GenFramebuffers(1, &framebuffer);
    gl->BindFramebuffer(Gl::kFramebuffer, framebuffer);
    gl->GenRenderbuffers(1, &color);
    gl->BindRenderbuffer(Gl::kRenderbuffer, color);
    storage(Gl::kRgba8);
    gl->FramebufferRenderbuffer(Gl::kFramebuffer, Gl::kColorAttachment0, Gl::kRenderbuffer, color);
    gl->GenRenderbuffers(1, &depth);
    gl->BindRenderbuffer(Gl::kRenderbuffer, depth);
    storage(Gl::kDepthComponent24);
    gl->FramebufferRenderbuffer(Gl::kFramebuffer, Gl::kDepthAttachment, Gl::kRenderbuffer, depth);
    size = wanted;
    bool complete = gl->CheckFramebufferStatus(Gl::kFramebuffer) == Gl::kFramebufferComplete;
    // The copy has no depth buffer because only colour is resolved into it.
    if (samples > 1) {
        gl->GenFramebuffers(1, &resolved);
        gl->BindFramebuffer(Gl::kFramebuffer, resolved);
        gl->GenRenderbuffers(1, &resolvedColor);
        gl->BindRenderbuffer(Gl::kRenderbuffer, resolvedColor);
        gl->RenderbufferStorage(Gl::kRenderbuffer, Gl::kRgba8, wanted.x, wanted.y);
        gl->FramebufferRenderbuffer(Gl::kFramebuffer, Gl::kColorAttachment0, Gl::kRenderbuffer, resolvedColor);
        complete = complete && gl->CheckFramebufferStatus(Gl::kFramebuffer) == Gl::kFramebufferComplete;
    }
    // Setting up the copy may have left it bound, so the drawing framebuffer is bound again.
    gl->BindFramebuffer(Gl::kFramebuffer, framebuffer);
    return complete;
}

void RenderTarget::Bind() const {
    gl->BindFramebuffer(Gl::kFramebuffer, framebuffer);
    gl->Viewport(0, 0, size.x, size.y);
}

void RenderTarget::BlitToWindow() const {
    // GL ES requires matching formats when it resolves samples, so they go into an RGBA8 buffer
    // first and not straight to the window, whose format is not chosen here.
    if (resolved) {
        gl->BindFramebuffer(Gl::kReadFramebuffer, framebuffer);
        gl->BindFramebuffer(Gl::kDrawFramebuffer, resolved);
        gl->BlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, Gl::kColorBufferBit, Gl::kNearest);
    }
    gl->BindFramebuffer(Gl::kReadFramebuffer, resolved ? resolved : framebuffer);
    gl->BindFramebuffer(Gl::kDrawFramebuffer, 0);
    gl->BlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, Gl::kColorBufferBit, Gl::kNearest);
    gl->BindFramebuffer(Gl::kFramebuffer, 0);
}

std::vector<std::uint8_t> RenderTarget::ReadPixels() const {
    return ReadFramebuffer(*gl, resolved ? resolved : framebuffer, size);
}

std::vector<std::uint8_t> RenderTarget::ReadFramebuffer(const GlApi& gl, GLuint framebuffer, glm::ivec2 size) {
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(size.x) * size.y * 4);
    gl.BindFramebuffer(Gl::kReadFramebuffer, framebuffer);
    // Rows must be tightly packed to fit the buffer: with an alignment of 8, a row of 3 pixels
    // would take 16 bytes instead of 12.
    gl.PixelStorei(Gl::kPackAlignment, 1);
    gl.ReadPixels(0, 0, size.x, size.y, Gl::kRgba, Gl::kUnsignedByte, rows.data());
    gl.BindFramebuffer(Gl::kFramebuffer, 0);
    // GL counts rows from the bottom; pictures are stored from the top.
    const std::size_t stride = static_cast<std::size_t>(size.x) * 4;
    // Swaps rows from the outside in; with 5 rows, 0 and 4 then 1 and 3 change places, and the
    // middle one stays.
    for (int y = 0; y < size.y / 2; ++y)
        std::swap_ranges(rows.begin() + static_cast<std::ptrdiff_t>(y * stride),
                         rows.begin() + static_cast<std::ptrdiff_t>((y + 1) * stride),
                         rows.begin() + static_cast<std::ptrdiff_t>((size.y - 1 - y) * stride));
    return rows;
}

}  // namespace Engine
