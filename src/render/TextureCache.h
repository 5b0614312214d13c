#pragma once

#include "render/GlApi.h"

#include <map>
#include <string>

namespace Engine {

/// GL textures for sprite files, loaded with stb_image on first use and kept for the run.
///
/// Pixels are stored with premultiplied alpha so that linear filtering leaves no dark fringes
/// around transparent edges. A file that cannot be read is reported once on the log and drawn
/// as a plain white picture (tinted by the image's colour) instead of stopping the frame.
class TextureCache {
public:
    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// Uses `gl` for every texture; with `ownMipmaps` the mipmaps are made here (MipChain) rather
    /// than by the driver.
    void Init(GlApi& gl, bool ownMipmaps);
    /// The texture of `file`.
    GLuint Get(const std::string& file);
    /// Whether `file`'s texture is loaded (or was tried and is drawn plain).
    bool Holds(const std::string& file) const { return textures.count(file) > 0; }
    /// A 1×1 white texture.
    GLuint White();
    /// Number of textures held (the white one included once made).
    std::size_t Count() const { return textures.size(); }

private:
    GLuint Upload(int width, int height, const unsigned char* rgba);

    GlApi* gl = nullptr;
    bool ownMipmaps = false;
    std::map<std::string, GLuint> textures;
};

}  // namespace Engine
