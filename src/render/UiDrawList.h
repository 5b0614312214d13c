#pragma once

#include "engine/ui/Rect.h"
#include "engine/ui/TextAnchor.h"
#include "render/TextLayout.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine {

class Canvas;
class FontFace;
class GameObject;
class GlyphAtlas;
class Image;
class Text;
struct UiPlacement;
struct WorldLabel;
struct WorldSprite;
class Sprite;
class SpriteAtlas;

/// One corner of a UI quad as the UI shader reads it.
struct UiVertex {
    /// Screen pixels (bottom-left origin, z 0) for canvases; world position for labels.
    glm::vec3 position{0.0f};
    /// Texture coordinate in the sprite or the glyph atlas.
    glm::vec2 uv{0.0f};
    /// Straight-alpha colour.
    glm::vec4 color{1.0f};
    /// Position relative to the quad's centre and the quad's half size, in pixels (rounded corners).
    glm::vec4 shape{0.0f};
    /// x: what to sample (UiDrawList::kSprite, kGlyph, kSolid); y: corner radius in pixels.
    glm::vec2 mode{0.0f};
};

/// A stretch of indices drawn with one texture, or none, and one clip rectangle.
struct UiBatch {
    /// Picture file sampled by the batch's quads, all sprite quads: a sprite's own or its atlas
    /// (null: glyph quads or plain colours); it belongs to the sprite or the SpriteAtlas, which
    /// outlive the frame.
    const std::string* texture = nullptr;
    /// Whether the batch's quads are glyphs, sampling the glyph atlas (then `texture` is null).
    bool glyphs = false;
    /// Whether any of its quads has rounded corners.
    bool rounded = false;
    /// Clip rectangle in screen pixels (x, y from the bottom-left, width, height).
    glm::ivec4 clip{0};
    /// Whether `clip` applies.
    bool clipped = false;
    /// First index and number of indices.
    std::uint32_t first = 0, count = 0;
    /// The screen rectangle (min x, min y, max x, max y) around its quads.
    glm::vec4 bounds{1e30f, 1e30f, -1e30f, -1e30f};
    /// No quad.
    static constexpr std::size_t kNone = ~std::size_t{0};
    /// The last quad added to it (an index into the list's quads, each linking to the one before).
    std::size_t lastQuad = kNone;
};

/// The screen layers, world labels and world sprites of a frame as textured quads, built without touching GL.
///
/// A canvas is walked in pre-order, so children cover their parents and later siblings earlier
/// ones. Images become a quad, nine quads when their sprite has a border, or a rounded shape
/// when they carry RoundedCorners; a button's target image takes the button's tint. Labels are
/// laid out by TextLayout with glyphs from the atlas; a label's layout is kept and used again
/// until its text, style, box, glyph scale or the atlas changes, and dropped once the label is
/// not drawn for a frame. Scroll areas clip their subtree. A batch's quads sample one thing: a
/// sprite's file, the atlas its sprite is packed in (SpriteAtlas), the glyph atlas, or nothing
/// (plain colours), so each can be drawn with the simplest program for it. A screen quad joins
/// the latest batch that samples what it needs even when other batches came after that one, as
/// long as it overlaps none of their quads: the picture stays the same, since quads that do not
/// overlap can be drawn in either order, and a screen of captions on buttons costs a draw for
/// the buttons and one for the captions instead of two per button. World labels and sprites
/// keep their order. The lists keep their storage from frame to frame, so a frame like
/// the previous allocates nothing.
class UiDrawList {
public:
    /// Sample the sprite texture.
    static constexpr float kSprite = 0.0f;
    /// Sample the glyph atlas's coverage.
    static constexpr float kGlyph = 1.0f;
    /// Plain colour.
    static constexpr float kSolid = 2.0f;

    /// Starts an empty list; `face` and `atlas` may be null (labels are then skipped), and so
    /// may `sprites` (every sprite is then drawn from its own file).
    void Begin(const FontFace* face, GlyphAtlas* atlas, SpriteAtlas* sprites = nullptr);
    /// Adds a root canvas for a screen of `screenSize` pixels.
    void AddCanvas(const Canvas& canvas, glm::vec2 screenSize);
    /// Adds a world label; `pixelsPerUnit` is about how many screen pixels one layout unit covers.
    void AddWorldLabel(const WorldLabel& label, float pixelsPerUnit);
    /// Adds a world sprite: one textured square on its object's ground plane.
    void AddWorldSprite(const WorldSprite& sprite);

    /// The vertices.
    const std::vector<UiVertex>& Vertices() const { return vertices; }
    /// The indices (six per quad).
    const std::vector<std::uint32_t>& Indices() const { return indices; }
    /// The batches in drawing order.
    const std::vector<UiBatch>& Batches() const { return batches; }
    /// Number of quads.
    std::size_t QuadCount() const { return indices.size() / 6; }

private:
    struct Mapping {
        glm::vec2 origin{0.0f};  // screen pixel of canvas point (0, 0)
        float scale = 1.0f;      // screen pixels per canvas unit
        glm::vec2 ToScreen(glm::vec2 p) const { return {origin.x + p.x * scale, origin.y - p.y * scale}; }
    };
    /// Adds `object`, which sits at `placement`, and its active subtree; each child's placement
    /// is worked out from its parent's on the way down, not again from the root.
    void VisitUi(const GameObject& object, const UiPlacement& placement, const Mapping& map, bool clipped,
                 glm::ivec4 clip);
    void AddImage(const Image& image, const GameObject& object, const UiPlacement& placement, const Mapping& map);
    void AddLabel(const Text& text, const UiPlacement& placement, const Mapping& map);
    /// Adds one screen quad from canvas rectangle `r` with texture rectangle `uv`.
    void AddScreenQuad(const Rect& r, const Mapping& map, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color, float mode,
                       float radius, const Rect& shapeRect, const std::string* texture);
    /// The batch a quad covering `bounds` (screen pixels) that samples `texture` or, with
    /// `glyphs`, the glyph atlas goes into; a new one at the end when no earlier one can take it.
    std::size_t BatchFor(const std::string* texture, bool glyphs, const glm::vec4& bounds);
    /// Adds a quad with its four corners, covering `bounds` and sampling `texture` (sprite
    /// quads) or the glyph atlas (glyph quads), to the batch BatchFor gives.
    void PushQuad(const UiVertex (&v)[4], const std::string* texture, const glm::vec4& bounds);
    /// The glyph quads of `text` in a box of `box` units at `pixelsPerUnit`, laid out again only
    /// when something they depend on changed.
    const std::vector<GlyphQuad>& LayoutOf(const Text& text, glm::vec2 box, float pixelsPerUnit);

    /// What a label's layout was made from, and the layout.
    struct CachedLayout {
        std::string text;
        int fontSize = 0;
        glm::vec4 color{0.0f};
        glm::vec2 box{0.0f};
        TextAnchor alignment = TextAnchor::MiddleCenter;
        float pixelsPerUnit = 0.0f;
        int atlasGeneration = -1;
        std::vector<GlyphQuad> quads;
        std::uint64_t usedIn = 0;
    };

    const FontFace* face = nullptr;
    GlyphAtlas* atlas = nullptr;
    SpriteAtlas* sprites = nullptr;
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<UiBatch> batches;
    /// Each quad's screen rectangle, in the order they were added, and the quad added before it
    /// to the same batch (UiBatch::kNone for a batch's first).
    struct Placed {
        glm::vec4 bounds;
        std::size_t previous;
    };
    std::vector<Placed> placed;
    bool clipped = false;
    glm::ivec4 clip{0};
    TextLayout layout;
    // Keyed by label; an entry is checked against everything it was made from before use, so a
    // new label at the address of a destroyed one cannot get the old one's glyphs.
    std::unordered_map<const Text*, CachedLayout> layouts;
    std::uint64_t pass = 0;
};

}  // namespace Engine
