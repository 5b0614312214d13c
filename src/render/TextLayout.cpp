/*
 * Turns runs of text into positioned glyph quads. Lay decodes the runs into `chars` with their
 * advances, BreakLines copies these into `placed` and splits them into `lines`, and Lay then sizes
 * the lines, aligns them in the box and fetches each glyph from the atlas. The three buffers are
 * refilled on each call, and lines refer to `placed` by index, so its order must not change after
 * breaking.
 */
#include "render/TextLayout.h"

#include "render/FontFace.h"
#include "render/GlyphAtlas.h"

#include <algorithm>

namespace Engine {

namespace {

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == U'\u3000'; }

/// Calls `emit` with each code point of `s`; malformed bytes become U+FFFD.
template <typename Emit>
void ForEachCodePoint(std::string_view s, Emit emit) {
    for (std::size_t i = 0; i < s.size();) {
        unsigned char b = static_cast<unsigned char>(s[i]);
        // The lead byte's top bits give the number of continuation bytes; -1 marks a byte that
        // cannot start a character.
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        const bool truncated = extra > 0 && i + static_cast<std::size_t>(extra) >= s.size();
        if (extra < 0 || truncated) {
            emit(U'\uFFFD');
            ++i;
            continue;
        }
        // Keeps the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 extra bytes. E4 B8 AD gives
        // 4, then 0x138, then 0x4E2D.
        char32_t c = extra == 0 ? b : (b & (0x3F >> extra));
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            unsigned char n = static_cast<unsigned char>(s[i + k]);
            if ((n & 0xC0) != 0x80) ok = false;
            c = (c << 6) | (n & 0x3F);
        }
        if (!ok) {
            emit(U'\uFFFD');
            // Skips the lead byte alone, so a good character right after it survives: C3 41 gives
            // U+FFFD and then A.
            ++i;
            continue;
        }
        emit(c);
        i += extra + 1;
    }
}

}  // namespace

std::u32string TextLayout::DecodeUtf8(std::string_view s) {
    std::u32string out;
    ForEachCodePoint(s, [&](char32_t c) { out.push_back(c); });
    return out;
}

void TextLayout::BreakLines(float maxWidth) {
    placed.clear();
    lines.assign(1, Line{});
    for (const Char& c : chars) {
        if (c.code == U'\n') {
            lines.push_back({placed.size(), placed.size()});
            continue;
        }
        Line* line = &lines.back();
        // A width of 0 turns wrapping off, a character wider than the box still gets a line when
        // that line is empty, and a space may hang over the edge instead of starting a line.
        if (maxWidth > 0.0f && line->width + c.advance > maxWidth && line->end > line->first && !IsSpace(c.code)) {
            // Carry the last word over when the line has a space to break at; the space goes.
            Line next{line->end, line->end};
            // Searches back for the last space. With advances of 10 and a width of 40, "ab cd"
            // overflows at d: the first line keeps "ab" at width 20, and c moves to x 0 of the
            // next. Without a space `next` stays empty and only the new character moves down.
            for (std::size_t i = line->end; i > line->first; --i)
                if (IsSpace(placed[i - 1].code)) {
                    next.first = i;
                    line->end = i - 1;
                    line->width =
                        line->end > line->first ? placed[line->end - 1].x + placed[line->end - 1].advance : 0.0f;
                    break;
                }
            for (std::size_t i = next.first; i < next.end; ++i) {
                placed[i].x = next.width;
                next.width += placed[i].advance;
            }
            lines.push_back(next);
            // The push may have moved the lines in memory, so the old pointer is no longer usable.
            line = &lines.back();
        }
        Char p = c;
        p.x = line->width;
        line->width += c.advance;
        placed.push_back(p);
        line->end = placed.size();
    }
}

void TextLayout::Lay(const std::vector<TextRun>& runs, const FontFace& face, GlyphAtlas& atlas, glm::vec2 box,
                     TextAnchor alignment, float pixelsPerUnit, std::vector<GlyphQuad>& quads) {
    chars.clear();
    for (const TextRun& run : runs) {
        const float size = static_cast<float>(std::max(run.size, 1));
        ForEachCodePoint(run.text, [&](char32_t c) {
            Char k{c, size, run.color};
            if (c != U'\n') k.advance = face.Advance(c, size);
            // Kerning widens or narrows the previous character's advance, so it must be added
            // before lines are broken; it applies across runs too, if their sizes match.
            if (!chars.empty() && chars.back().code != U'\n' && chars.back().size == size)
                chars.back().advance += face.Kerning(chars.back().code, c, size);
            chars.push_back(k);
        });
    }
    const float baseSize = runs.empty() ? 0.0f : static_cast<float>(std::max(runs.front().size, 1));
    BreakLines(box.x);
    float blockHeight = 0.0f;
    for (Line& line : lines) {
        // The first run's size is the least a line can have, which gives blank lines a height.
        line.size = baseSize;
        for (std::size_t i = line.first; i < line.end; ++i) line.size = std::max(line.size, placed[i].size);
        blockHeight += face.LineHeight(line.size);
    }

    // Laying out can fill the atlas and start it over; then the earlier glyphs moved, so lay out again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int generation = atlas.Generation();
        quads.clear();
        // A zero box makes the spare space negative, which shifts the block back over the origin.
        float y = (box.y - blockHeight) * VerticalFactor(alignment);
        for (const Line& line : lines) {
            const float baseline = y + face.Ascent(line.size);
            const float x0 = (box.x - line.width) * HorizontalFactor(alignment);
            for (std::size_t i = line.first; i < line.end; ++i) {
                const Char& c = placed[i];
                if (IsSpace(c.code)) continue;
                AtlasGlyph g = atlas.Get(c.code, c.size * pixelsPerUnit);
                // Nothing to draw, but the advance is already counted in the positions.
                if (g.size.x <= 0.0f) continue;
                // Converts atlas pixels to layout units: a glyph of size 20 rendered at 40 gives
                // 0.5, so 30 pixels span 15 units.
                const float unit = c.size / g.renderedSize;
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
        // An unchanged generation means that all these texture coordinates belong to the same
        // atlas contents.
        if (atlas.Generation() == generation) return;
    }
    // The atlas started over in both passes, so the label yields no quads rather than ones
    // pointing at moved glyphs.
    quads.clear();
}

std::vector<GlyphQuad> TextLayout::Layout(const std::vector<TextRun>& runs, const FontFace& face, GlyphAtlas& atlas,
                                          glm::vec2 box, TextAnchor alignment, float pixelsPerUnit) {
    TextLayout layout;
    std::vector<GlyphQuad> quads;
    layout.Lay(runs, face, atlas, box, alignment, pixelsPerUnit, quads);
    return quads;
}

}  // namespace Engine
