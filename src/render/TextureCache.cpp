#include "render/TextureCache.h"

#include "engine/log/Log.h"
#include "render/MipChain.h"

#include <stb/stb_image.h>

namespace Engine {

TextureCache::~TextureCache() {
    if (!gl) return;
    for (auto& [file, id] : textures) gl->DeleteTextures(1, &id);
}

void TextureCache::Init(GlApi& api, bool own) {
    gl = &api;
    ownMipmaps = own;
}

GLuint TextureCache::Upload(int width, int height, const unsigned char* rgba) {
    GLuint id = 0;
    gl->GenTextures(1, &id);
    gl->BindTexture(Gl::kTexture2D, id);
    gl->PixelStorei(Gl::kUnpackAlignment, 1);
    gl->TexImage2D(Gl::kTexture2D, 0, static_cast<GLint>(Gl::kRgba8), width, height, 0, Gl::kRgba, Gl::kUnsignedByte,
                   rgba);
    // Mipmaps keep small pictures smooth: a world sprite or an icon drawn far below its size.
    if (!ownMipmaps) gl->GenerateMipmap(Gl::kTexture2D);
    MipChain::Level level;
    for (int index = 1; ownMipmaps && (width > 1 || height > 1); ++index) {
        level = MipChain::Next(width, height, rgba);
        width = level.width;
        height = level.height;
        gl->TexImage2D(Gl::kTexture2D, index, static_cast<GLint>(Gl::kRgba8), width, height, 0, Gl::kRgba,
                       Gl::kUnsignedByte, level.rgba.data());
        rgba = level.rgba.data();
    }
    gl->TexParameteri(Gl::kTexture2D, Gl::kTextureMinFilter, static_cast<GLint>(Gl::kLinearMipmapLinear));
    gl->TexParameteri(Gl::kTexture2D, Gl::kTextureMagFilter, static_cast<GLint>(Gl::kLinear));
    gl->TexParameteri(Gl::kTexture2D, Gl::kTextureWrapS, static_cast<GLint>(Gl::kClampToEdge));
    gl->TexParameteri(Gl::kTexture2D, Gl::kTextureWrapT, static_cast<GLint>(Gl::kClampToEdge));
    return id;
}

GLuint TextureCache::White() {
    auto it = textures.find(std::string());
    if (it != textures.end()) return it->second;
    const unsigned char white[4] = {255, 255, 255, 255};
    return textures[std::string()] = Upload(1, 1, white);
}

GLuint TextureCache::Get(const std::string& file) {
    if (file.empty()) return White();
    auto it = textures.find(file);
    if (it != textures.end()) return it->second;
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load(file.c_str(), &w, &h, &channels, 4);
    if (!pixels) {
        Log::Warning("sprite picture \"" + file + "\" cannot be read (" + stbi_failure_reason() + "); drawn plain");
        return textures[file] = White();
    }
    // In place: a copy of the sprite atlas costs the first frame a few milliseconds of fresh pages.
    const std::size_t bytes = static_cast<std::size_t>(w) * h * 4;
    for (std::size_t i = 0; i < bytes; i += 4) {
        unsigned a = pixels[i + 3];
        for (int c = 0; c < 3; ++c) pixels[i + c] = static_cast<unsigned char>((pixels[i + c] * a + 127) / 255);
    }
    const GLuint id = Upload(w, h, pixels);
    stbi_image_free(pixels);
    return textures[file] = id;
}

}  // namespace Engine
