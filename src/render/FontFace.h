#pragma once

#include <memory>
#include <string>
#include <vector>

struct stbtt_fontinfo;

namespace Engine {

class MappedFile;

/// One TrueType face read with stb_truetype (the first face of a collection file), giving
/// metrics and glyph bitmaps at any pixel size. stb_truetype builds for the web as well, where
/// no system font library exists.
class FontFace {
public:
    FontFace();
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    /// Maps the font file (MappedFile); returns false and sets `error` when it is missing or not a font.
    bool Load(const std::string& path, std::string& error);
    /// True once a font was loaded.
    bool Loaded() const { return info != nullptr; }
    /// The file the face came from.
    const std::string& Path() const { return path; }

    /// Distance from the baseline up to the top of the tallest glyphs at `pixelSize`.
    float Ascent(float pixelSize) const;
    /// Distance from the baseline down to the bottom of the lowest glyphs (positive).
    float Descent(float pixelSize) const;
    /// Baseline-to-baseline distance at `pixelSize`.
    float LineHeight(float pixelSize) const;
    /// Horizontal advance of `codepoint` at `pixelSize`.
    float Advance(char32_t codepoint, float pixelSize) const;
    /// Kerning adjustment between two neighbouring codepoints at `pixelSize`.
    float Kerning(char32_t left, char32_t right, float pixelSize) const;
    /// True when the face has a glyph for `codepoint`.
    bool HasGlyph(char32_t codepoint) const;

    /// A coverage bitmap of one glyph: `width`×`height` bytes, the top-left corner `left`
    /// pixels right of the pen and `top` pixels below the baseline (negative = above).
    struct Bitmap {
        int width = 0, height = 0, left = 0, top = 0;
        std::vector<unsigned char> pixels;
    };
    /// Renders `codepoint` at `pixelSize`.
    Bitmap Render(char32_t codepoint, float pixelSize) const;

private:
    float Scale(float pixelSize) const;

    std::string path;
    std::unique_ptr<MappedFile> data;
    std::unique_ptr<stbtt_fontinfo> info;
    int ascent = 0, descent = 0, lineGap = 0;
};

}  // namespace Engine
