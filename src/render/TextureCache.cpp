#include "render/TextureCache.h"

#include "engine/log/Log.h"
#include "render/MipChain.h"

#include <filesystem>
#include <stb/stb_image.h>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace Engine {

#ifdef __EMSCRIPTEN__
namespace {

// The browser decodes a picture drawn whole off the page's thread (createImageBitmap) and uploads
// it from there, so stb_image's decoding and Premultiply neither run nor are compiled on the
// page's thread. Its premultiplied pixels are Premultiply's, byte for byte. A picture's states:
// not asked for, being decoded, decoded (its rows being uploaded), uploaded, or not decodable
// there (then stb_image reads it).
enum PictureState { kNotAsked = -1, kDecoding = 0, kDecoded = 1, kUndecodable = 2, kUploaded = 3 };

/// Bytes of a picture's rows one Decode uploads: a whole atlas page in one texImage2D held the
/// page's thread 30-45 ms under a phone's slowdown.
constexpr int kUploadBytesAStep = 1 << 20;

// clang-format off
EM_JS(int, lumo_picture_state, (const char* file, int ask), {
    var pictures = Module["lumoPictures"] || (Module["lumoPictures"] = {});
    var path = UTF8ToString(file);
    var entry = pictures[path];
    if (!entry && ask) {
        entry = pictures[path] = { state: 0, bitmap: null, texture: 0, rows: 0 };
        try {
            createImageBitmap(new Blob([FS.readFile(path)]), { premultiplyAlpha: "premultiply", colorSpaceConversion: "none" })
                .then(function (bitmap) {
                    if (pictures[path] !== entry) return bitmap.close();
                    entry.bitmap = bitmap;
                    entry.state = 1;
                }, function () { entry.state = 2; });
        } catch (error) {
            entry.state = 2;
        }
    }
    return entry ? entry.state : -1;
});

// The texture a decoded picture's rows go into (0 before its first rows).
EM_JS(int, lumo_picture_texture, (const char* file), {
    return Module["lumoPictures"][UTF8ToString(file)].texture;
});

// Up to `bytes` more of the decoded picture's rows (every row left when 0) into `texture`, bound.
EM_JS(void, lumo_picture_upload, (const char* file, int texture, int bytes), {
    var entry = Module["lumoPictures"][UTF8ToString(file)];
    var bitmap = entry.bitmap;
    if (entry.state === 3) return;
    if (!entry.texture) {
        entry.texture = texture;
        GLctx.texImage2D(GLctx.TEXTURE_2D, 0, GLctx.RGBA8, bitmap.width, bitmap.height, 0, GLctx.RGBA,
                         GLctx.UNSIGNED_BYTE, null);
    }
    var left = bitmap.height - entry.rows;
    var rows = bytes > 0 ? Math.min(left, Math.max(1, Math.floor(bytes / (bitmap.width * 4)))) : left;
    if (rows > 0) {
        // WebGL 2 takes the source's rows from UNPACK_SKIP_ROWS on.
        GLctx.pixelStorei(GLctx.UNPACK_SKIP_ROWS, entry.rows);
        GLctx.texSubImage2D(GLctx.TEXTURE_2D, 0, 0, entry.rows, bitmap.width, rows, GLctx.RGBA, GLctx.UNSIGNED_BYTE,
                            bitmap);
        GLctx.pixelStorei(GLctx.UNPACK_SKIP_ROWS, 0);
        entry.rows += rows;
    }
    if (entry.rows < bitmap.height) return;
    bitmap.close();
    entry.bitmap = null;
    entry.state = 3;
});

// A decoding still running is dropped when it ends.
EM_JS(void, lumo_picture_forget, (const char* file), {
    var pictures = Module["lumoPictures"] || {};
    var path = UTF8ToString(file);
    if (pictures[path] && pictures[path].bitmap) pictures[path].bitmap.close();
    delete pictures[path];
});

// Every picture asked for, with the textures their rows went into (the cache goes, or its context did).
EM_JS(void, lumo_pictures_forget, (), {
    var pictures = Module["lumoPictures"] || {};
    for (var path in pictures) if (pictures[path].bitmap) pictures[path].bitmap.close();
    Module["lumoPictures"] = {};
});
// clang-format on

/// Uploads up to `bytes` more of the decoded `file`'s rows (all left when 0); its texture, bound.
GLuint UploadRows(GlApi& gl, const std::string& file, int bytes) {
    auto id = static_cast<GLuint>(lumo_picture_texture(file.c_str()));
    if (id == 0) gl.GenTextures(1, &id);
    gl.BindTexture(Gl::kTexture2D, id);
    lumo_picture_upload(file.c_str(), static_cast<int>(id), bytes);
    return id;
}

}  // namespace
#endif

TextureCache::~TextureCache() {
#ifdef __EMSCRIPTEN__
    lumo_pictures_forget();
#endif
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

void TextureCache::FinishTexture() {
    // Mipmaps keep small pictures smooth: a world sprite or an icon drawn far below its size.
    if (!ownMipmaps) gl->GenerateMipmap(Gl::kTexture2D);
    gl->TexParameteri(Gl::kTexture2D, Gl::kTextureMinFilter, static_cast<GLint>(MinFilter()));
    gl->TexParameteri(Gl::kTexture2D, Gl::kTextureMagFilter, static_cast<GLint>(Gl::kLinear));
    gl->TexParameteri(Gl::kTexture2D, Gl::kTextureWrapS, static_cast<GLint>(Gl::kClampToEdge));
    gl->TexParameteri(Gl::kTexture2D, Gl::kTextureWrapT, static_cast<GLint>(Gl::kClampToEdge));
}

GLuint TextureCache::Upload(int width, int height, const unsigned char* rgba) {
    GLuint id = 0;
    gl->GenTextures(1, &id);
    gl->BindTexture(Gl::kTexture2D, id);
    gl->PixelStorei(Gl::kUnpackAlignment, 1);
    gl->TexImage2D(Gl::kTexture2D, 0, static_cast<GLint>(Gl::kRgba8), width, height, 0, Gl::kRgba, Gl::kUnsignedByte,
                   rgba);
    MipChain::Level level{width, height, {}};
    const unsigned char* above = rgba;
    for (int index = 1; ownMipmaps && (level.width > 1 || level.height > 1); ++index) {
        level = MipChain::Next(level.width, level.height, above);
        above = level.rgba.data();
        gl->TexImage2D(Gl::kTexture2D, index, static_cast<GLint>(Gl::kRgba8), level.width, level.height, 0, Gl::kRgba,
                       Gl::kUnsignedByte, above);
    }
    FinishTexture();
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
#ifdef __EMSCRIPTEN__
    // A picture drawn whole, with the driver's mipmaps, is the browser's to decode.
    if (picture == file && picture != heldPicture && !ownMipmaps) {
        const int state = lumo_picture_state(file.c_str(), 1);
        if (state == kDecoded) UploadRows(*gl, file, kUploadBytesAStep);
        if (state != kUndecodable) return state != kUploaded;
        lumo_picture_forget(file.c_str());
    }
#endif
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
#ifdef __EMSCRIPTEN__
    const int state = lumo_picture_state(file.c_str(), 0);
    if (state == kDecoded || state == kUploaded) {
        const GLuint id = UploadRows(*gl, file, 0);
        lumo_picture_forget(file.c_str());
        FinishTexture();
        return textures[file] = id;
    }
    // Not waited for: read here instead.
    lumo_picture_forget(file.c_str());
#endif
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
