/*
 * Reads font metrics and glyph bitmaps through stb_truetype, whose implementation is compiled here
 * and so must not be defined in a second source file. Load has to succeed before any measuring or
 * rendering, since those methods use the font info without a check. Metrics are stored in font
 * units and scaled to pixels on each call, so one face serves every size.
 */
#include "render/FontFace.h"

#include "render/MappedFile.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace Engine {

// Defined here because the header only forward-declares the types its unique_ptr members delete.
FontFace::FontFace() = default;
FontFace::~FontFace() = default;

// Works on local objects and stores them only at the end, so a failed load leaves an earlier face
// in place.
bool FontFace::Load(const std::string& file, std::string& error) {
    auto bytes = std::make_unique<MappedFile>();
    if (!bytes->Open(file, error)) {
        error = "font " + error;
        return false;
    }
    // A file under 12 bytes is too short for a font header, so it takes the error path without
    // being parsed.
    int offset = bytes->Size() >= 12 ? stbtt_GetFontOffsetForIndex(bytes->Data(), 0) : -1;
    auto face = std::make_unique<stbtt_fontinfo>();
    if (offset < 0 || !stbtt_InitFont(face.get(), bytes->Data(), offset)) {
        error = "\"" + file + "\" is not a TrueType or OpenType font";
        return false;
    }
    // stbtt_InitFont keeps a pointer into the bytes, which the move leaves where they are.
    data = std::move(bytes);
    info = std::move(face);
    path = file;
    stbtt_GetFontVMetrics(info.get(), &ascent, &descent, &lineGap);
    return true;
}

// Makes ascent minus descent span `pixelSize`: with ascent 800, descent -200 and size 50 the scale
// is 0.05, giving Ascent 40 and Descent 10.
float FontFace::Scale(float pixelSize) const { return stbtt_ScaleForPixelHeight(info.get(), pixelSize); }

float FontFace::Ascent(float pixelSize) const { return static_cast<float>(ascent) * Scale(pixelSize); }

float FontFace::Descent(float pixelSize) const { return -static_cast<float>(descent) * Scale(pixelSize); }

float FontFace::LineHeight(float pixelSize) const {
    return static_cast<float>(ascent - descent + lineGap) * Scale(pixelSize);
}

float FontFace::Advance(char32_t codepoint, float pixelSize) const {
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(info.get(), static_cast<int>(codepoint), &advance, &bearing);
    return static_cast<float>(advance) * Scale(pixelSize);
}

float FontFace::Kerning(char32_t left, char32_t right, float pixelSize) const {
    return static_cast<float>(
               stbtt_GetCodepointKernAdvance(info.get(), static_cast<int>(left), static_cast<int>(right))) *
           Scale(pixelSize);
}

bool FontFace::HasGlyph(char32_t codepoint) const {
    // Glyph 0 is the font's missing-glyph shape.
    return stbtt_FindGlyphIndex(info.get(), static_cast<int>(codepoint)) != 0;
}

FontFace::Bitmap FontFace::Render(char32_t codepoint, float pixelSize) const {
    Bitmap b;
    float s = Scale(pixelSize);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBox(info.get(), static_cast<int>(codepoint), s, s, &x0, &y0, &x1, &y1);
    b.width = x1 - x0;
    b.height = y1 - y0;
    b.left = x0;
    b.top = y0;
    // A glyph without ink, such as a space, gives an empty bitmap; callers still move the pen by
    // Advance.
    if (b.width <= 0 || b.height <= 0) {
        b.width = b.height = 0;
        return b;
    }
    b.pixels.assign(static_cast<std::size_t>(b.width) * b.height, 0);
    stbtt_MakeCodepointBitmap(info.get(), b.pixels.data(), b.width, b.height, b.width, s, s,
                              static_cast<int>(codepoint));
    return b;
}

}  // namespace Engine
