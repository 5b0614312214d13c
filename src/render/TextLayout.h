#pragma once

#include "engine/ui/RichText.h"
#include "engine/ui/TextAnchor.h"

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
/// glyphs are rasterised.
class TextLayout {
public:
    /// Lays `runs` out in a box of `box` units.
    static std::vector<GlyphQuad> Layout(const std::vector<TextRun>& runs, const FontFace& face, GlyphAtlas& atlas,
                                         glm::vec2 box, TextAnchor alignment, float pixelsPerUnit);
    /// Decodes UTF-8; malformed bytes become U+FFFD.
    static std::u32string DecodeUtf8(std::string_view text);
};

}  // namespace Engine
