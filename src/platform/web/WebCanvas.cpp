#include "platform/web/WebCanvas.h"

#include "engine/log/Log.h"
#include "render/GlApi.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <emscripten/html5_webgl.h>

namespace Engine {

namespace {

// WebGL names itself "WebKit WebGL" as GL_RENDERER; the debug extension, where the browser offers
// it, tells the renderer underneath (a GPU's, or SwiftShader's when it rasterises on the CPU).
// clang-format off
EM_JS(char*, lumo_unmasked_renderer, (), {
    if (!GLctx) return 0;
    var info = GLctx.getExtension("WEBGL_debug_renderer_info");
    var name = info ? GLctx.getParameter(info.UNMASKED_RENDERER_WEBGL) : null;
    if (!name) return 0;
    var size = lengthBytesUTF8(String(name)) + 1;
    var text = _malloc(size);
    stringToUTF8(String(name), text, size);
    return text;
});
// clang-format on

}  // namespace

WebCanvas::WebCanvas(std::string selector) : selector(std::move(selector)) {}

WebCanvas::~WebCanvas() {
    if (context > 0) emscripten_webgl_destroy_context(context);
    context = 0;
}

void* WebCanvas::GetProcAddress(const char* name) { return emscripten_webgl_get_proc_address(name); }

bool WebCanvas::Open(std::string& error) {
    Fit();
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    // Single-sampled frames are drawn straight into the canvas (Renderer::SetDrawToWindow), which
    // then needs depth, and alpha for the shadows' darkness; every frame ends with alpha at one,
    // so premultiplied or not the page shows the same colours.
    attributes.alpha = EM_TRUE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.premultipliedAlpha = EM_TRUE;
    attributes.preserveDrawingBuffer = EM_FALSE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    // The game draws with WebGL 2's core alone; enabling every extension the browser offers (what
    // emscripten does by default) costs the start-up a long task and a restored context the same.
    attributes.enableExtensionsByDefault = EM_FALSE;
    context = emscripten_webgl_create_context(selector.c_str(), &attributes);
    if (context <= 0) {
        error = "this browser offers no WebGL 2 on " + selector + " (error " + std::to_string(context) + ")";
        context = 0;
        return false;
    }
    emscripten_webgl_make_context_current(context);
    // Returning true cancels the loss event's default, which tells the browser the page will
    // rebuild and wants the context back.
    emscripten_set_webglcontextlost_callback(selector.c_str(), this, EM_FALSE,
                                             [](int, const void*, void* data) -> EM_BOOL {
                                                 auto* canvas = static_cast<WebCanvas*>(data);
                                                 canvas->lost = true;
                                                 canvas->restored = false;
                                                 Log::Write(
                                                     "The browser took the WebGL context away; waiting for it to "
                                                     "come back");
                                                 return EM_TRUE;
                                             });
    emscripten_set_webglcontextrestored_callback(selector.c_str(), this, EM_FALSE,
                                                 [](int, const void*, void* data) -> EM_BOOL {
                                                     auto* canvas = static_cast<WebCanvas*>(data);
                                                     canvas->lost = false;
                                                     canvas->restored = true;
                                                     return EM_TRUE;
                                                 });
    auto getString = reinterpret_cast<const unsigned char* (*)(unsigned)>(GetProcAddress("glGetString"));
    const unsigned char* version = getString ? getString(Gl::kVersion) : nullptr;
    const unsigned char* renderer = getString ? getString(Gl::kRenderer) : nullptr;
    if (char* unmasked = lumo_unmasked_renderer()) {
        gpuName = unmasked;
        std::free(unmasked);
    } else {
        gpuName = renderer ? reinterpret_cast<const char*>(renderer) : "";
    }
    description = std::string("WebGL 2 (") + (version ? reinterpret_cast<const char*>(version) : "unknown") + ", " +
                  (gpuName.empty() ? std::string("unknown renderer") : gpuName) + ")";
    return true;
}

bool WebCanvas::TakeRestored() {
    if (!restored) return false;
    restored = false;
    emscripten_webgl_make_context_current(context);
    Log::Write("The WebGL context is back; rebuilding the drawing");
    return true;
}

bool WebCanvas::Fit() {
    double width = 0.0, height = 0.0;
    emscripten_get_element_css_size(selector.c_str(), &width, &height);
    ratio = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, kMaxPixelRatio);
    css = {width, height};
    const glm::ivec2 size(std::max(1, static_cast<int>(std::lround(width * ratio))),
                          std::max(1, static_cast<int>(std::lround(height * ratio))));
    if (size == drawable) return false;
    drawable = size;
    emscripten_set_canvas_element_size(selector.c_str(), size.x, size.y);
    return true;
}

}  // namespace Engine
