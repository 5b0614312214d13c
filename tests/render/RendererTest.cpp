/*
 * Checks how a driver's renderer string decides the samples per pixel and whether instances are
 * expanded. The same string goes through the static functions and through a Renderer told its
 * name, and both ways must agree.
 */
#include "render/Renderer.h"

#include <gtest/gtest.h>

namespace {

TEST(RendererTest, SoftwareRasterisersDrawOneSamplePerPixelAndOnlySwiftShaderExpandsInstances) {
    struct Case {
        const char* renderer;
        int samples;
        bool expands;
    };
    // The AMD name contains "LLVM" although it is hardware, so that word alone must not mark a
    // software rasteriser. Upper and lower case differ too: "llvmpipe" and "Software Rasterizer"
    // must both be recognised.
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", 1, false},
        {"softpipe", 1, false},
        {"Mesa OffScreen swrast", 1, false},
        {"Software Rasterizer", 1, false},
        {"Google SwiftShader", 1, true},
        {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero)), SwiftShader driver)", 1, true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", 4, false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)", 4, false},
        {"Adreno (TM) 640", 4, false},
        {"", 4, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Engine::Renderer::SamplesFor(c.renderer), c.samples) << c.renderer;
        EXPECT_EQ(Engine::Renderer::ExpandsInstancesFor(c.renderer), c.expands) << c.renderer;
        Engine::Renderer renderer;
        renderer.UseDriverName(c.renderer);
        EXPECT_EQ(renderer.Samples(), c.samples) << c.renderer;
        EXPECT_EQ(renderer.ExpandsInstances(), c.expands) << c.renderer;
    }
}

}  // namespace
