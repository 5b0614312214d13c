#pragma once

#include "engine/ui/RichText.h"
#include "engine/ui/TextAnchor.h"

#include <cstddef>
#include <glm/glm.hpp>
#include <string_view>
#include <vector>

namespace Engine {

class FontFace;
class GlyphAtlas;

/// One glyph placed by the layout, in layout units with y pointing down.
struct GlyphQuad {
    /// Top-left and bottom-right corners.
    glm::vec2 min{0.0f}, max{0.0f};
    /// Texture coordinates in the glyph atlas.
    glm::vec2 uvMin{0.0f}, uvMax{0.0f};
    /// The run's colour.
    glm::vec4 color{1.0f};
};

/// Lines a label's runs up into glyph quads.
///
/// Sizes are in layout units (canvas reference units on a canvas). Lines break at newlines and,
/// when the box has a width, before the word that would overflow it — or before any character
/// for text without spaces, as Chinese is written. Each line is as tall as its largest run and
/// the block is placed in the box by the alignment; a box of size zero places the block around
/// the origin instead (the label's pivot in the world). `pixelsPerUnit` picks how finely the
/// glyphs are rasterised. An instance keeps its working buffers, so laying out again allocates
/// nothing once they have grown to the longest label.
class TextLayout {
public:
    /// Lays `runs` out in a box of `box` units into `quads` (replacing what it held).
    void Lay(const std::vector<TextRun>& runs, const FontFace& face, GlyphAtlas& atlas, glm::vec2 box,
             TextAnchor alignment, float pixelsPerUnit, std::vector<GlyphQuad>& quads);
    /// Lays `runs` out in a box of `box` units with a layout of its own.
    static std::vector<GlyphQuad> Layout(const std::vector<TextRun>& runs, const FontFace& face, GlyphAtlas& atlas,
                                         glm::vec2 box, TextAnchor alignment, float pixelsPerUnit);
    /// Decodes UTF-8; malformed bytes become U+FFFD.
    static std::u32string DecodeUtf8(std::string_view text);

private:
    struct Char {
        char32_t code;
        float size;
        glm::vec4 color;
        float x = 0.0f;  // pen position within the line
        float advance = 0.0f;
    };
    /// Placed characters [first, end) of `placed`.
    struct Line {
        std::size_t first = 0, end = 0;
        float width = 0.0f;
        float size = 0.0f;  // largest run size on the line
    };
    void BreakLines(float maxWidth);

    std::vector<Char> chars;
    std::vector<Char> placed;
    std::vector<Line> lines;
};

}  // namespace Engine
