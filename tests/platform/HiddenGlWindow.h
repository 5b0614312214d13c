#pragma once

#include "platform/SdlWindow.h"
#include "render/GlApi.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace Engine {

/// A hidden 64 × 64 window with its GL functions loaded, for tests of what the GL driver at hand
/// does. The window and its context close after the test body, so GL objects the body made must
/// be gone by then.
class HiddenGlWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = std::make_unique<SdlWindow>();
        WindowSettings settings;
        settings.width = settings.height = 64;
        settings.hidden = true;
        std::string error;
        ASSERT_TRUE(window->Open(settings, error)) << error;
        ASSERT_TRUE(gl.Load(&SdlWindow::GetProcAddress, error)) << error;
    }
    void TearDown() override {
        window.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    /// The context's functions.
    GlApi gl;

private:
    std::unique_ptr<SdlWindow> window;
};

}  // namespace Engine
