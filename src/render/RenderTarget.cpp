#include "render/RenderTarget.h"

#include <algorithm>

namespace Engine {

RenderTarget::~RenderTarget() { Release(); }

void RenderTarget::Release() {
    if (!gl) return;
    if (framebuffer) gl->DeleteFramebuffers(1, &framebuffer);
    GLuint buffers[2] = {color, depth};
    gl->DeleteRenderbuffers(2, buffers);
    framebuffer = color = depth = 0;
    size = glm::ivec2(0);
}

bool RenderTarget::Resize(GlApi& api, glm::ivec2 wanted) {
    wanted = glm::max(wanted, glm::ivec2(1));
    if (gl && framebuffer && wanted == size) return true;
    Release();
    gl = &api;
    gl->GenFramebuffers(1, &framebuffer);
    gl->BindFramebuffer(Gl::kFramebuffer, framebuffer);
    gl->GenRenderbuffers(1, &color);
    gl->BindRenderbuffer(Gl::kRenderbuffer, color);
    gl->RenderbufferStorage(Gl::kRenderbuffer, Gl::kRgba8, wanted.x, wanted.y);
    gl->FramebufferRenderbuffer(Gl::kFramebuffer, Gl::kColorAttachment0, Gl::kRenderbuffer, color);
    gl->GenRenderbuffers(1, &depth);
    gl->BindRenderbuffer(Gl::kRenderbuffer, depth);
    gl->RenderbufferStorage(Gl::kRenderbuffer, Gl::kDepthComponent24, wanted.x, wanted.y);
    gl->FramebufferRenderbuffer(Gl::kFramebuffer, Gl::kDepthAttachment, Gl::kRenderbuffer, depth);
    size = wanted;
    return gl->CheckFramebufferStatus(Gl::kFramebuffer) == Gl::kFramebufferComplete;
}

void RenderTarget::Bind() const {
    gl->BindFramebuffer(Gl::kFramebuffer, framebuffer);
    gl->Viewport(0, 0, size.x, size.y);
}

void RenderTarget::BlitToWindow() const {
    gl->BindFramebuffer(Gl::kReadFramebuffer, framebuffer);
    gl->BindFramebuffer(Gl::kDrawFramebuffer, 0);
    gl->BlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, Gl::kColorBufferBit, Gl::kNearest);
    gl->BindFramebuffer(Gl::kFramebuffer, 0);
}

std::vector<std::uint8_t> RenderTarget::ReadPixels() const {
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(size.x) * size.y * 4);
    gl->BindFramebuffer(Gl::kReadFramebuffer, framebuffer);
    gl->PixelStorei(Gl::kPackAlignment, 1);
    gl->ReadPixels(0, 0, size.x, size.y, Gl::kRgba, Gl::kUnsignedByte, rows.data());
    gl->BindFramebuffer(Gl::kFramebuffer, 0);
    // GL counts rows from the bottom; pictures are stored from the top.
    const std::size_t stride = static_cast<std::size_t>(size.x) * 4;
    for (int y = 0; y < size.y / 2; ++y)
        std::swap_ranges(rows.begin() + static_cast<std::ptrdiff_t>(y * stride),
                         rows.begin() + static_cast<std::ptrdiff_t>((y + 1) * stride),
                         rows.begin() + static_cast<std::ptrdiff_t>((size.y - 1 - y) * stride));
    return rows;
}

}  // namespace Engine
