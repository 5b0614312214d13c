#pragma once

#include "render/FontFace.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <utility>
#include <vector>

namespace Engine {

/// Where one glyph sits in the atlas and how to place it, in pixels at the size it was
/// rendered at (its bucket size).
struct AtlasGlyph {
    /// Top-left and bottom-right texture coordinates.
    glm::vec2 uvMin{0.0f}, uvMax{0.0f};
    /// Offset of the bitmap's top-left corner from the pen on the baseline (y down).
    glm::vec2 offset{0.0f};
    /// Bitmap size.
    glm::vec2 size{0.0f};
    /// Size in pixels the glyph was rendered at.
    float renderedSize = 0.0f;
};

/// A single-channel texture of glyph bitmaps, filled on demand as captions ask for characters.
///
/// Each glyph is rendered at the nearest of a few bucket sizes at or above the requested size
/// and scaled when drawn, so a caption with many sizes still shares few bitmaps. Glyphs are
/// packed on shelves. When the atlas is full it starts over empty and counts a new generation;
/// callers lay text out again when the generation changed. The owner uploads the rows `Dirty()`
/// names; a new atlas is all zero, as a texture made without pixels is, so it starts clean. It
/// holds only the rows glyphs have reached: those below are zero, and never dirty.
class GlyphAtlas {
public:
    /// An atlas of `size`×`size` pixels for `face`.
    GlyphAtlas(const FontFace& face, int size = 2048);

    /// The pixel size glyphs for text of `pixelSize` are rendered at.
    static float BucketSize(float pixelSize);
    /// The glyph of `codepoint` for text of `pixelSize`, rendered and packed on first use.
    const AtlasGlyph& Get(char32_t codepoint, float pixelSize);

    /// Width and height of the square texture.
    int Size() const { return size; }
    /// The coverage bytes of the rows in use, row by row from the top (Size() bytes a row); the
    /// rows past its end are zero.
    const std::vector<std::uint8_t>& Pixels() const { return pixels; }
    /// True when pixels changed since the last MarkUploaded.
    bool Dirty() const { return dirtyBegin < dirtyEnd; }
    /// The rows [first, second) that hold every pixel changed since the last MarkUploaded.
    std::pair<int, int> DirtyRows() const { return {dirtyBegin, dirtyEnd}; }
    /// Records that the texture holds the current pixels.
    void MarkUploaded() { dirtyBegin = dirtyEnd = 0; }
    /// Counts how often the atlas started over.
    int Generation() const { return generation; }
    /// Number of glyphs packed.
    std::size_t GlyphCount() const { return glyphs.size(); }

private:
    bool Place(int w, int h, int& x, int& y);
    void Clear();

    const FontFace& face;
    int size;
    std::vector<std::uint8_t> pixels;
    std::map<std::pair<char32_t, int>, AtlasGlyph> glyphs;
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
    int dirtyBegin = 0, dirtyEnd = 0;
    int generation = 0;
};

}  // namespace Engine
