#include "render/TextureCache.h"

#include "engine/log/Log.h"
#include "render/MipChain.h"

#include <filesystem>
#include <stb/stb_image.h>
#include <vector>

namespace Engine {

TextureCache::~TextureCache() {
    if (!gl) return;
    for (auto& [file, id] : textures) gl->DeleteTextures(1, &id);
}

void TextureCache::Init(GlApi& api, SpriteAtlas* sprites, bool own) {
    gl = &api;
    atlas = sprites;
    ownMipmaps = own;
}

void TextureCache::SetNearestMip(bool nearest) {
    if (nearest == nearestMip) return;
    nearestMip = nearest;
    for (auto& [file, id] : textures) {
        gl->BindTexture(Gl::kTexture2D, id);
        gl->TexParameteri(Gl::kTexture2D, Gl::kTextureMinFilter, static_cast<GLint>(MinFilter()));
    }
}

void TextureCache::EndFrame() {
    cutPage.clear();
    cutPixels = {};
}

GLuint TextureCache::Upload(int width, int height, std::vector<unsigned char> rgba) {
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        unsigned a = rgba[i + 3];
        for (int c = 0; c < 3; ++c) rgba[i + c] = static_cast<unsigned char>((rgba[i + c] * a + 127) / 255);
    }
    GLuint id = 0;
    gl->GenTextures(1, &id);
    gl->BindTexture(Gl::kTexture2D, id);
    gl->PixelStorei(Gl::kUnpackAlignment, 1);
    gl->TexImage2D(Gl::kTexture2D, 0, static_cast<GLint>(Gl::kRgba8), width, height, 0, Gl::kRgba, Gl::kUnsignedByte,
                   rgba.data());
    // Mipmaps keep small pictures smooth: a world sprite or an icon drawn far below its size.
    if (!ownMipmaps) gl->GenerateMipmap(Gl::kTexture2D);
    MipChain::Level level{width, height, std::move(rgba)};
    for (int index = 1; ownMipmaps && (level.width > 1 || level.height > 1); ++index) {
        level = MipChain::Next(level.width, level.height, level.rgba.data());
        gl->TexImage2D(Gl::kTexture2D, index, static_cast<GLint>(Gl::kRgba8), level.width, level.height, 0, Gl::kRgba,
                       Gl::kUnsignedByte, level.rgba.data());
    }
    gl->TexParameteri(Gl::kTexture2D, Gl::kTextureMinFilter, static_cast<GLint>(MinFilter()));
    gl->TexParameteri(Gl::kTexture2D, Gl::kTextureMagFilter, static_cast<GLint>(Gl::kLinear));
    gl->TexParameteri(Gl::kTexture2D, Gl::kTextureWrapS, static_cast<GLint>(Gl::kClampToEdge));
    gl->TexParameteri(Gl::kTexture2D, Gl::kTextureWrapT, static_cast<GLint>(Gl::kClampToEdge));
    return id;
}

GLuint TextureCache::White() {
    auto it = textures.find(std::string());
    if (it != textures.end()) return it->second;
    return textures[std::string()] = Upload(1, 1, {255, 255, 255, 255});
}

GLuint TextureCache::Get(const std::string& file) {
    if (file.empty()) return White();
    auto it = textures.find(file);
    if (it != textures.end()) return it->second;
    if (atlas && !std::filesystem::exists(file))
        if (const SpriteAtlas::Region* region = atlas->Find(file)) return textures[file] = Cut(file, *region);
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load(file.c_str(), &w, &h, &channels, 4);
    if (!pixels) {
        Log::Warning("sprite picture \"" + file + "\" cannot be read (" + stbi_failure_reason() + "); drawn plain");
        return textures[file] = White();
    }
    std::vector<unsigned char> rgba(pixels, pixels + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(pixels);
    return textures[file] = Upload(w, h, std::move(rgba));
}

GLuint TextureCache::Cut(const std::string& file, const SpriteAtlas::Region& region) {
    if (cutPage != *region.page) {
        int w = 0, h = 0, channels = 0;
        unsigned char* pixels = stbi_load(region.page->c_str(), &w, &h, &channels, 4);
        if (!pixels) {
            Log::Warning("sprite picture \"" + file + "\" cannot be cut from \"" + *region.page + "\" (" +
                         stbi_failure_reason() + "); drawn plain");
            return White();
        }
        cutPixels.assign(pixels, pixels + static_cast<std::size_t>(w) * h * 4);
        stbi_image_free(pixels);
        cutPage = *region.page;
        cutSize = {w, h};
    }
    if (glm::any(glm::greaterThan(region.at + region.size, cutSize))) {
        Log::Warning("sprite picture \"" + file + "\" lies outside \"" + *region.page + "\"; drawn plain");
        return White();
    }
    std::vector<unsigned char> rgba;
    rgba.reserve(static_cast<std::size_t>(region.size.x) * region.size.y * 4);
    for (int y = region.at.y; y < region.at.y + region.size.y; ++y) {
        const auto row = cutPixels.begin() + (static_cast<std::ptrdiff_t>(y) * cutSize.x + region.at.x) * 4;
        rgba.insert(rgba.end(), row, row + static_cast<std::ptrdiff_t>(region.size.x) * 4);
    }
    return Upload(region.size.x, region.size.y, std::move(rgba));
}

}  // namespace Engine
