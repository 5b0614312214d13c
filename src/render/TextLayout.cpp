#include "render/TextLayout.h"

#include "render/FontFace.h"
#include "render/GlyphAtlas.h"

#include <algorithm>

namespace Engine {

namespace {

struct Char {
    char32_t code;
    float size;
    glm::vec4 color;
    float x = 0.0f;  // pen position within the line
    float advance = 0.0f;
};

struct Line {
    std::vector<Char> chars;
    float width = 0.0f;
    float size = 0.0f;  // largest run size on the line
};

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == U'\u3000'; }

/// Breaks the characters into lines no wider than `maxWidth` (0: no limit).
std::vector<Line> BreakLines(const std::vector<Char>& chars, float maxWidth) {
    std::vector<Line> lines(1);
    for (const Char& c : chars) {
        if (c.code == U'\n') {
            lines.emplace_back();
            continue;
        }
        Line* line = &lines.back();
        float right = line->width + c.advance;
        if (maxWidth > 0.0f && right > maxWidth && !line->chars.empty() && !IsSpace(c.code)) {
            // Carry the last word over when the line has a space to break at.
            Line next;
            auto space = std::find_if(line->chars.rbegin(), line->chars.rend(), [](const Char& k) { return IsSpace(k.code); });
            if (space != line->chars.rend()) {
                auto from = space.base();
                next.chars.assign(from, line->chars.end());
                line->chars.erase(from - 1, line->chars.end());
                line->width = line->chars.empty() ? 0.0f : line->chars.back().x + line->chars.back().advance;
            }
            for (Char& k : next.chars) {
                k.x = next.width;
                next.width += k.advance;
            }
            lines.push_back(std::move(next));
            line = &lines.back();
        }
        Char placed = c;
        placed.x = line->width;
        line->width += c.advance;
        line->chars.push_back(placed);
    }
    return lines;
}

}  // namespace

std::u32string TextLayout::DecodeUtf8(std::string_view s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        unsigned char b = static_cast<unsigned char>(s[i]);
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        const bool truncated = extra > 0 && i + static_cast<std::size_t>(extra) >= s.size();
        if (extra < 0 || truncated) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        char32_t c = extra == 0 ? b : (b & (0x3F >> extra));
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            unsigned char n = static_cast<unsigned char>(s[i + k]);
            if ((n & 0xC0) != 0x80) ok = false;
            c = (c << 6) | (n & 0x3F);
        }
        if (!ok) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(c);
        i += extra + 1;
    }
    return out;
}

std::vector<GlyphQuad> TextLayout::Layout(const std::vector<TextRun>& runs, const FontFace& face, GlyphAtlas& atlas,
                                          glm::vec2 box, TextAnchor alignment, float pixelsPerUnit) {
    std::vector<Char> chars;
    for (const TextRun& run : runs) {
        float size = static_cast<float>(std::max(run.size, 1));
        for (char32_t c : DecodeUtf8(run.text)) {
            Char k{c, size, run.color};
            if (c != U'\n') k.advance = face.Advance(c, size);
            if (!chars.empty() && chars.back().code != U'\n' && chars.back().size == size)
                chars.back().advance += face.Kerning(chars.back().code, c, size);
            chars.push_back(k);
        }
    }
    float baseSize = runs.empty() ? 0.0f : static_cast<float>(std::max(runs.front().size, 1));
    std::vector<Line> lines = BreakLines(chars, box.x);
    float blockHeight = 0.0f;
    for (Line& line : lines) {
        line.size = baseSize;
        for (const Char& c : line.chars) line.size = std::max(line.size, c.size);
        blockHeight += face.LineHeight(line.size);
    }

    // Laying out can fill the atlas and start it over; then the earlier glyphs moved, so lay out again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int generation = atlas.Generation();
        std::vector<GlyphQuad> quads;
        float y = (box.y - blockHeight) * VerticalFactor(alignment);
        for (const Line& line : lines) {
            float baseline = y + face.Ascent(line.size);
            float x0 = (box.x - line.width) * HorizontalFactor(alignment);
            for (const Char& c : line.chars) {
                if (IsSpace(c.code)) continue;
                AtlasGlyph g = atlas.Get(c.code, c.size * pixelsPerUnit);
                if (g.size.x <= 0.0f) continue;
                float unit = c.size / g.renderedSize;
                GlyphQuad q;
                q.min = {x0 + c.x + g.offset.x * unit, baseline + g.offset.y * unit};
                q.max = q.min + g.size * unit;
                q.uvMin = g.uvMin;
                q.uvMax = g.uvMax;
                q.color = c.color;
                quads.push_back(q);
            }
            y += face.LineHeight(line.size);
        }
        if (atlas.Generation() == generation) return quads;
    }
    return {};
}

}  // namespace Engine
