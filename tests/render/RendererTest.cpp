#include "render/Renderer.h"

#include <gtest/gtest.h>

namespace {

TEST(RendererTest, SoftwareRasterisersDrawOneSamplePerPixelAndGpusFour) {
    struct Case {
        const char* renderer;
        int samples;
    };
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", 1},
        {"softpipe", 1},
        {"Mesa OffScreen swrast", 1},
        {"Software Rasterizer", 1},
        {"Google SwiftShader", 1},
        {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero)), SwiftShader driver)", 1},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", 4},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)", 4},
        {"Adreno (TM) 640", 4},
        {"", 4},
    };
    for (const Case& c : cases) EXPECT_EQ(Engine::Renderer::SamplesFor(c.renderer), c.samples) << c.renderer;
}

}  // namespace
