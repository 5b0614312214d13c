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
    heldPicture.clear();
    heldPixels = {};
}

void TextureCache::Premultiply(std::vector<unsigned char>& rgba) {
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        const unsigned a = rgba[i + 3];
        // Most of a picture is opaque or clear, whose colours are known without dividing; dividing
        // for each pixel cost the browser's start its longest step while the module's code was
        // not yet optimised.
        if (a == 255) continue;
        if (a == 0) {
            rgba[i] = rgba[i + 1] = rgba[i + 2] = 0;
            continue;
        }
        for (int c = 0; c < 3; ++c) rgba[i + c] = static_cast<unsigned char>((rgba[i + c] * a + 127) / 255);
    }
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
    MipChain::Level level{width, height, {}};
    const unsigned char* above = rgba;
    for (int index = 1; ownMipmaps && (level.width > 1 || level.height > 1); ++index) {
        level = MipChain::Next(level.width, level.height, above);
        above = level.rgba.data();
        gl->TexImage2D(Gl::kTexture2D, index, static_cast<GLint>(Gl::kRgba8), level.width, level.height, 0, Gl::kRgba,
                       Gl::kUnsignedByte, above);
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
    const unsigned char white[4] = {255, 255, 255, 255};
    return textures[std::string()] = Upload(1, 1, white);
}

const std::string& TextureCache::PictureOf(const std::string& file) const {
    if (atlas && !std::filesystem::exists(file))
        if (const SpriteAtlas::Region* region = atlas->Find(file)) return *region->page;
    return file;
}

bool TextureCache::Read(const std::string& picture) {
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load(picture.c_str(), &w, &h, &channels, 4);
    if (!pixels) return false;
    heldPixels.assign(pixels, pixels + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(pixels);
    heldPicture = picture;
    heldSize = {w, h};
    heldPremultiplied = false;
    return true;
}

bool TextureCache::Hold(const std::string& picture) {
    if (picture != heldPicture && !Read(picture)) return false;
    if (!heldPremultiplied) Premultiply(heldPixels);
    heldPremultiplied = true;
    return true;
}

bool TextureCache::Decode(const std::string& file) {
    if (file.empty() || Holds(file)) return false;
    const std::string& picture = PictureOf(file);
    if (picture != heldPicture) return Read(picture);
    if (heldPremultiplied) return false;
    return Hold(picture);
}

GLuint TextureCache::Get(const std::string& file) {
    if (file.empty()) return White();
    auto it = textures.find(file);
    if (it != textures.end()) return it->second;
    if (atlas && !std::filesystem::exists(file))
        if (const SpriteAtlas::Region* region = atlas->Find(file)) return textures[file] = Cut(file, *region);
    if (!Hold(file)) {
        Log::Warning("sprite picture \"" + file + "\" cannot be read (" + stbi_failure_reason() + "); drawn plain");
        return textures[file] = White();
    }
    // Straight from the held picture, which other sprites may still be cut from.
    return textures[file] = Upload(heldSize.x, heldSize.y, heldPixels.data());
}

GLuint TextureCache::Cut(const std::string& file, const SpriteAtlas::Region& region) {
    if (!Hold(*region.page)) {
        Log::Warning("sprite picture \"" + file + "\" cannot be cut from \"" + *region.page + "\" (" +
                     stbi_failure_reason() + "); drawn plain");
        return White();
    }
    if (glm::any(glm::greaterThan(region.at + region.size, heldSize))) {
        Log::Warning("sprite picture \"" + file + "\" lies outside \"" + *region.page + "\"; drawn plain");
        return White();
    }
    std::vector<unsigned char> rgba;
    rgba.reserve(static_cast<std::size_t>(region.size.x) * region.size.y * 4);
    for (int y = region.at.y; y < region.at.y + region.size.y; ++y) {
        const auto row = heldPixels.begin() + (static_cast<std::ptrdiff_t>(y) * heldSize.x + region.at.x) * 4;
        rgba.insert(rgba.end(), row, row + static_cast<std::ptrdiff_t>(region.size.x) * 4);
    }
    return Upload(region.size.x, region.size.y, rgba.data());
}

}  // namespace Engine
