#pragma once

#include "render/GlApi.h"
#include "render/SpriteAtlas.h"

#include <map>
#include <string>
#include <vector>

namespace Engine {

/// GL textures for sprite files, loaded with stb_image on first use and kept for the run.
///
/// Pixels are stored with premultiplied alpha so that linear filtering leaves no dark fringes
/// around transparent edges. A file that cannot be read is reported once on the log and drawn
/// as a plain white picture (tinted by the image's colour) instead of stopping the frame.
///
/// A build may ship a sprite in its folder's atlas alone (the browser build does). A sprite that
/// is drawn from its own texture (a world sprite: its mipmaps never blend in an atlas neighbour)
/// and has no file of its own is then cut from the atlas picture, which holds its very pixels;
/// one decoding of the picture serves every sprite cut until EndFrame. Decode makes that decoding
/// ahead of Get, so a start can decode a picture, premultiply it and upload it in steps of their own.
/// In the browser, Decode has the browser decode a picture drawn whole off the page's thread
/// (premultiplied, the same bytes) and uploads it from there in pieces; Get finishes its texture.
class TextureCache {
public:
    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// Uses `gl` for every texture, and `atlas` (when given) for sprites without their own file;
    /// with `ownMipmaps` the mipmaps are made here (MipChain) rather than by the driver.
    void Init(GlApi& gl, SpriteAtlas* atlas = nullptr, bool ownMipmaps = false);
    /// The texture of `file`.
    GLuint Get(const std::string& file);
    /// Readies the picture `file`'s texture is made from (its own or the atlas's) for the Get to
    /// come, a piece a call: decoding it, then premultiplying it (in the browser: asking the
    /// browser to decode it, waiting for it, then uploading its rows a megabyte a call). True when it did a piece now
    /// or waits; false once the picture is ready, or the texture loaded, or the picture cannot be read (which Get then
    /// reports).
    bool Decode(const std::string& file);
    /// Multiplies each pixel's colour by its alpha, rounded, in `rgba`, straight-alpha RGBA bytes.
    static void Premultiply(std::vector<unsigned char>& rgba);
    /// Whether `file`'s texture is loaded (or was tried and is drawn plain).
    bool Holds(const std::string& file) const { return textures.count(file) > 0; }
    /// A 1×1 white texture.
    GLuint White();
    /// Number of textures held (the white one included once made).
    std::size_t Count() const { return textures.size(); }
    /// Samples every picture, held or to come, from its nearest mipmap level (true) or blends the
    /// two nearest (false, at first). Blending costs a software rasteriser twice the texel reads
    /// and a blend of levels per pixel, about a tenth of SwiftShader's time on the tutorial.
    void SetNearestMip(bool nearest);
    /// Frees the picture decoded last (to cut sprites from, or ahead of its Get).
    void EndFrame();

private:
    /// Makes the bound texture's mipmaps (unless made here) and sets its sampling.
    void FinishTexture();
    /// A texture of `width` × `height` premultiplied RGBA bytes at `rgba`, with its mipmaps.
    GLuint Upload(int width, int height, const unsigned char* rgba);
    GLuint Cut(const std::string& file, const SpriteAtlas::Region& region);
    GLenum MinFilter() const { return nearestMip ? Gl::kLinearMipmapNearest : Gl::kLinearMipmapLinear; }
    /// The picture `file` is drawn from: the atlas page it is cut from, or the file itself.
    const std::string& PictureOf(const std::string& file) const;
    /// Decodes `picture` into the held one, straight alpha; false when it cannot be read.
    bool Read(const std::string& picture);
    /// Makes `picture` the held one, premultiplied, unless it is already; false when it cannot be read.
    bool Hold(const std::string& picture);

    GlApi* gl = nullptr;
    SpriteAtlas* atlas = nullptr;
    bool ownMipmaps = false;
    bool nearestMip = false;
    std::map<std::string, GLuint> textures;
    /// The picture decoded last, premultiplied once `heldPremultiplied`.
    std::string heldPicture;
    std::vector<unsigned char> heldPixels;
    glm::ivec2 heldSize{0};
    bool heldPremultiplied = false;
};

}  // namespace Engine
