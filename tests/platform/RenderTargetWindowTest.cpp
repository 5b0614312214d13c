// The renderer's framebuffer choice on the game's own window.

#include "platform/SdlWindow.h"
#include "render/GlApi.h"
#include "render/RenderTarget.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace Engine;

TEST(RenderTargetWindowTest, OneSampleDrawsStraightIntoTheWindowAndMoreThroughItsOwnBuffers) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    {
        // The inner block destroys the window and the GL table before SDL_QuitSubSystem ends the
        // video they rely on.
        SdlWindow window;
        WindowSettings settings;
        settings.width = 40;
        settings.height = 30;
        settings.hidden = true;
        std::string error;
        ASSERT_TRUE(window.Open(settings, error)) << error;
        GlApi gl;
        ASSERT_TRUE(gl.Load(&SdlWindow::GetProcAddress, error)) << error;
        GLint most = 0;
        gl.GetIntegerv(Gl::kMaxSamples, &most);

        struct Case {
            int samples;
            bool straight;
        };
        // One sample comes back after four, so a window already drawn to through separate buffers
        // is shown to take direct drawing again.
        for (const Case c : {Case{1, true}, Case{4, false}, Case{1, true}}) {
            // A case wanting more samples than the driver offers is skipped, as its expectation
            // could not be tested there.
            if (c.samples > most) continue;
            RenderTarget target;
            ASSERT_TRUE(target.Resize(gl, window.Dialect(), window.DrawableSize(), c.samples)) << c.samples;
            EXPECT_EQ(target.DrawsToWindow(), c.straight) << c.samples << " samples";
            // Half-transparent red, so a buffer without alpha would read back differently.
            target.Bind();
            gl.ClearColor(1.0f, 0.0f, 0.0f, 0.5f);
            gl.Clear(Gl::kColorBufferBit | Gl::kDepthBufferBit);
            target.BlitToWindow();
            const std::vector<std::uint8_t> rows = target.ReadPixels();
            // Four bytes a pixel, 4800 in all; this counts on a drawable of exactly 40 by 30, one
            // pixel to a window point.
            ASSERT_EQ(rows.size(), 40u * 30u * 4u);
            EXPECT_EQ(rows[0], 255);
            EXPECT_EQ(rows[1], 0);
            // Alpha 0.5 of 255 is 127.5, which may be stored as 127 or 128, hence the tolerance of
            // one.
            EXPECT_NEAR(rows[3], 128, 1) << c.samples << " samples: the alpha the shadows keep their light in";
            EXPECT_EQ(gl.GetError(), Gl::kNoError);
            window.Swap();
        }
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
