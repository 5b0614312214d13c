// The pictures' filtering as the GL driver at hand holds it.

#include "platform/HiddenGlWindow.h"
#include "render/TextureCache.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using namespace Engine;

using TextureCacheDriverTest = HiddenGlWindow;

TEST_F(TextureCacheDriverTest, TheNearestMipLevelIsChosenForPicturesHeldAndToCome) {
    // Asks the driver itself for the texture's state; the texture stays bound afterwards.
    auto minFilter = [this](GLuint texture) {
        GLint filter = 0;
        gl.BindTexture(Gl::kTexture2D, texture);
        gl.GetTexParameteriv(Gl::kTexture2D, Gl::kTextureMinFilter, &filter);
        return static_cast<GLenum>(filter);
    };
    const std::string button = LUMO_TEST_FIXTURES "/render/sprites/button.png";
    {
        // The cache lives in its own block, so errors from its destruction also reach the GetError
        // check below.
        TextureCache textures;
        textures.Init(gl);
        const GLuint white = textures.White();
        EXPECT_EQ(minFilter(white), Gl::kLinearMipmapLinear);
        // The switch has to reach textures already made, and be remembered for those loaded later.
        textures.SetNearestMip(true);
        EXPECT_EQ(minFilter(white), Gl::kLinearMipmapNearest) << "held before";
        const GLuint picture = textures.Get(button);
        EXPECT_EQ(minFilter(picture), Gl::kLinearMipmapNearest) << "loaded after";
        // Switching back must also reach the picture, which was loaded while the nearest level was
        // chosen.
        textures.SetNearestMip(false);
        EXPECT_EQ(minFilter(white), Gl::kLinearMipmapLinear);
        EXPECT_EQ(minFilter(picture), Gl::kLinearMipmapLinear);
    }
    EXPECT_EQ(gl.GetError(), Gl::kNoError);
}

}  // namespace
