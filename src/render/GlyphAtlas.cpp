#include "render/GlyphAtlas.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Engine {

namespace {

constexpr std::array<float, 10> kBuckets{12, 16, 20, 24, 32, 40, 48, 64, 96, 128};
// Empty pixels around each glyph so linear filtering never bleeds a neighbour in.
constexpr int kPadding = 2;

}  // namespace

GlyphAtlas::GlyphAtlas(const FontFace& face, int size) : face(face), size(size) {
    // Rows are zeroed as glyphs reach them: zeroing all 4 MB at once was the browser start's
    // longest step on a slow phone.
    pixels.reserve(static_cast<std::size_t>(size) * size);
}

float GlyphAtlas::BucketSize(float pixelSize) {
    for (float b : kBuckets)
        if (pixelSize <= b) return b;
    return kBuckets.back();
}

void GlyphAtlas::Clear() {
    // Rows below those in use were never written, so the texture is still zero there.
    std::fill(pixels.begin(), pixels.end(), 0);
    glyphs.clear();
    shelfX = shelfY = shelfHeight = 0;
    dirtyBegin = 0;
    dirtyEnd = static_cast<int>(pixels.size() / static_cast<std::size_t>(size));
    ++generation;
}

bool GlyphAtlas::Place(int w, int h, int& x, int& y) {
    if (w + kPadding > size || h + kPadding > size) return false;
    if (shelfX + w + kPadding > size) {
        shelfY += shelfHeight;
        shelfX = 0;
        shelfHeight = 0;
    }
    if (shelfY + h + kPadding > size) return false;
    x = shelfX + kPadding;
    y = shelfY + kPadding;
    shelfX += w + kPadding;
    shelfHeight = std::max(shelfHeight, h + kPadding);
    return true;
}

const AtlasGlyph& GlyphAtlas::Get(char32_t codepoint, float pixelSize) {
    const float bucket = BucketSize(pixelSize);
    const auto key = std::make_pair(codepoint, static_cast<int>(bucket));
    if (auto it = glyphs.find(key); it != glyphs.end()) return it->second;

    FontFace::Bitmap bitmap = face.Render(codepoint, bucket);
    int x = 0, y = 0;
    if (bitmap.width > 0 && !Place(bitmap.width, bitmap.height, x, y)) {
        Clear();
        // A glyph larger than the whole atlas is left out rather than written past its end.
        if (!Place(bitmap.width, bitmap.height, x, y)) bitmap = FontFace::Bitmap{};
    }
    AtlasGlyph g;
    g.renderedSize = bucket;
    g.offset = {static_cast<float>(bitmap.left), static_cast<float>(bitmap.top)};
    g.size = {static_cast<float>(bitmap.width), static_cast<float>(bitmap.height)};
    if (bitmap.width > 0) {
        const std::size_t rows = static_cast<std::size_t>(y + bitmap.height) * size;
        if (pixels.size() < rows) pixels.resize(rows, 0);
        for (int row = 0; row < bitmap.height; ++row)
            std::copy_n(bitmap.pixels.begin() + static_cast<std::ptrdiff_t>(row) * bitmap.width, bitmap.width,
                        pixels.begin() + static_cast<std::ptrdiff_t>(y + row) * size + x);
        const float inv = 1.0f / static_cast<float>(size);
        g.uvMin = {static_cast<float>(x) * inv, static_cast<float>(y) * inv};
        g.uvMax = {static_cast<float>(x + bitmap.width) * inv, static_cast<float>(y + bitmap.height) * inv};
        if (dirtyBegin == dirtyEnd) {
            dirtyBegin = y;
            dirtyEnd = y + bitmap.height;
        } else {
            dirtyBegin = std::min(dirtyBegin, y);
            dirtyEnd = std::max(dirtyEnd, y + bitmap.height);
        }
    }
    return glyphs.emplace(key, g).first->second;
}

}  // namespace Engine
