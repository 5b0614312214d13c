// The mipmaps the renderer makes itself beside the ones the GL driver at hand makes.

#include "platform/HiddenGlWindow.h"
#include "render/MipChain.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace Engine;

using MipChainDriverTest = HiddenGlWindow;

TEST_F(MipChainDriverTest, EveryLevelMatchesTheDriversOwnMipmaps) {
    const std::string renderer = reinterpret_cast<const char*>(gl.GetString(Gl::kRenderer));
    // Mesa's software rasteriser filters exactly so; another driver may round its own way.
    const int tolerance = renderer.find("llvmpipe") != std::string::npos ? 0 : 1;

    // Odd and even sizes on both axes, down to 1 × 1.
    for (const auto& [width, height] : {std::pair{37, 22}, std::pair{64, 5}, std::pair{3, 19}}) {
        // Seeding from the size gives each texture its own noise, the same on every run: 37 × 22
        // uses seed 3722.
        std::mt19937 random(static_cast<unsigned>(width * 100 + height));
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
        for (auto& byte : rgba) byte = static_cast<std::uint8_t>(random());
        GLuint texture = 0, framebuffer = 0;
        gl.GenTextures(1, &texture);
        gl.BindTexture(Gl::kTexture2D, texture);
        gl.PixelStorei(Gl::kUnpackAlignment, 1);
        gl.TexImage2D(Gl::kTexture2D, 0, static_cast<GLint>(Gl::kRgba8), width, height, 0, Gl::kRgba, Gl::kUnsignedByte,
                      rgba.data());
        // The driver builds its whole chain from level 0, the same pixels that `level` starts from
        // below.
        gl.GenerateMipmap(Gl::kTexture2D);
        gl.GenFramebuffers(1, &framebuffer);
        gl.BindFramebuffer(Gl::kFramebuffer, framebuffer);
        MipChain::Level level{width, height, rgba};
        // Level 0 is the upload itself, so comparing starts at 1. Sides halve rounding down but
        // stay at least 1: 37 × 22 goes 18 × 11, 9 × 5, 4 × 2, 2 × 1, 1 × 1.
        for (int index = 1; level.width > 1 || level.height > 1; ++index) {
            // Each level is made from our own previous one, not the driver's, so a rounding
            // difference can carry into smaller levels. The old pixels stay alive until the call
            // has returned.
            level = MipChain::Next(level.width, level.height, level.rgba.data());
            // ReadPixels reads from a framebuffer, not a texture, so the driver's level is
            // attached before it is read back.
            gl.FramebufferTexture2D(Gl::kFramebuffer, Gl::kColorAttachment0, Gl::kTexture2D, texture, index);
            std::vector<std::uint8_t> driver(level.rgba.size());
            gl.PixelStorei(Gl::kPackAlignment, 1);
            gl.ReadPixels(0, 0, level.width, level.height, Gl::kRgba, Gl::kUnsignedByte, driver.data());
            // Keeps the largest difference over all channels, so a bad level gives one failure
            // instead of one per byte. Bytes widen to int before subtracting: 3 against 5 gives
            // -2, then 2.
            int worst = 0;
            for (std::size_t i = 0; i < driver.size(); ++i)
                worst = std::max(worst, std::abs(driver[i] - level.rgba[i]));
            EXPECT_LE(worst, tolerance) << width << "x" << height << " level " << index << " on " << renderer;
        }
        // Frees the GL objects in the test body, while the context that TearDown closes is still
        // open.
        gl.BindFramebuffer(Gl::kFramebuffer, 0);
        gl.DeleteFramebuffers(1, &framebuffer);
        gl.DeleteTextures(1, &texture);
    }
}

}  // namespace
