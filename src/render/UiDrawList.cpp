#include "render/UiDrawList.h"

#include "engine/render/RoundedCorners.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "render/GlyphAtlas.h"
#include "render/SceneDrawList.h"
#include "render/SpriteAtlas.h"
#include "render/TextLayout.h"

#include <algorithm>

namespace Engine {

namespace {

/// A button tints its target image (or, with none set, the image on its own object).
glm::vec4 TintFor(const Image& image, const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->Parent()) {
        if (const auto* button = o->GetComponent<Button>()) {
            if (button->targetGraphic.Raw() == &image || (!button->targetGraphic.IsSet() && o == &object))
                return button->TintColor();
        }
        if (o != &object) break;
    }
    return glm::vec4(1.0f);
}

}  // namespace

void UiDrawList::Begin(const FontFace* f, GlyphAtlas* a, SpriteAtlas* s) {
    face = f;
    atlas = a;
    sprites = s;
    vertices.clear();
    indices.clear();
    batches.clear();
    placed.clear();
    clipped = false;
    // A frame begins two lists (world labels, then canvases): keep what the last frame used.
    ++pass;
    std::erase_if(layouts, [&](const auto& entry) { return entry.second.usedIn + 2 < pass; });
}

const std::vector<GlyphQuad>& UiDrawList::LayoutOf(const Text& text, glm::vec2 box, float pixelsPerUnit) {
    CachedLayout& c = layouts[&text];
    c.usedIn = pass;
    if (c.atlasGeneration == atlas->Generation() && c.text == text.GetText() && c.fontSize == text.fontSize &&
        c.color == text.color && c.box == box && c.alignment == text.alignment && c.pixelsPerUnit == pixelsPerUnit)
        return c.quads;
    layout.Lay(text.Runs(), *face, *atlas, box, text.alignment, pixelsPerUnit, c.quads);
    c.text = text.GetText();
    c.fontSize = text.fontSize;
    c.color = text.color;
    c.box = box;
    c.alignment = text.alignment;
    c.pixelsPerUnit = pixelsPerUnit;
    // Taken after laying out, which may have filled the atlas and started it over.
    c.atlasGeneration = atlas->Generation();
    return c.quads;
}

namespace {

/// Whether two rectangles (min x, min y, max x, max y) share any area; touching edges share none.
bool Overlap(const glm::vec4& a, const glm::vec4& b) { return a.x < b.z && b.x < a.z && a.y < b.w && b.y < a.w; }

constexpr std::size_t kNone = UiBatch::kNone;

/// The bounds of a world quad, which is not placed on the screen: it overlaps every other quad,
/// so it keeps its place in the order.
const glm::vec4 kEverywhere(-1e30f, -1e30f, 1e30f, 1e30f);

}  // namespace

std::size_t UiDrawList::BatchFor(const std::string* texture, bool glyphs, const glm::vec4& bounds) {
    const auto takes = [&](const UiBatch& b) {
        if (b.clipped != clipped || (clipped && b.clip != clip) || b.glyphs != glyphs || !b.texture != !texture)
            return false;
        return !texture || *b.texture == *texture;
    };
    // Back from the last batch: the quad may join an earlier one only if it overlaps nothing
    // drawn after that one.
    for (std::size_t k = batches.size(); k-- > 0;) {
        if (takes(batches[k])) return k;
        if (!Overlap(batches[k].bounds, bounds)) continue;
        bool covers = false;
        for (std::size_t q = batches[k].lastQuad; q != kNone && !covers; q = placed[q].previous)
            covers = Overlap(placed[q].bounds, bounds);
        if (covers) break;
    }
    UiBatch b;
    b.first = static_cast<std::uint32_t>(indices.size());
    b.clipped = clipped;
    b.clip = clip;
    b.texture = texture;
    b.glyphs = glyphs;
    batches.push_back(b);
    return batches.size() - 1;
}

void UiDrawList::PushQuad(const UiVertex (&v)[4], const std::string* texture, const glm::vec4& bounds) {
    const std::size_t batch = BatchFor(texture, v[0].mode.x == kGlyph, bounds);
    const auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), v, v + 4);
    UiBatch& b = batches[batch];
    // At the end of its batch; the batches after it move up by one quad.
    const std::uint32_t quad[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
    indices.insert(indices.begin() + b.first + b.count, quad, quad + 6);
    b.count += 6;
    for (std::size_t k = batch + 1; k < batches.size(); ++k) batches[k].first += 6;
    if (v[0].mode.y > 0.0f) b.rounded = true;
    b.bounds = glm::vec4(glm::min(glm::vec2(b.bounds), glm::vec2(bounds)),
                         glm::max(glm::vec2(b.bounds.z, b.bounds.w), glm::vec2(bounds.z, bounds.w)));
    placed.push_back({bounds, b.lastQuad});
    b.lastQuad = placed.size() - 1;
}

void UiDrawList::AddScreenQuad(const Rect& r, const Mapping& map, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color,
                               float mode, float radius, const Rect& shapeRect, const std::string* texture) {
    if (r.Width() <= 0.0f || r.Height() <= 0.0f) return;
    const glm::vec2 corners[4] = {r.min, {r.max.x, r.min.y}, r.max, {r.min.x, r.max.y}};
    const glm::vec2 uvs[4] = {uvMin, {uvMax.x, uvMin.y}, uvMax, {uvMin.x, uvMax.y}};
    const glm::vec2 centre = shapeRect.Center();
    const glm::vec2 half = shapeRect.Size() * 0.5f * map.scale;
    UiVertex v[4];
    for (int i = 0; i < 4; ++i) {
        v[i].position = glm::vec3(map.ToScreen(corners[i]), 0.0f);
        v[i].uv = uvs[i];
        v[i].color = color;
        v[i].shape = glm::vec4((corners[i] - centre) * map.scale, half);
        v[i].mode = {mode, radius};
    }
    const glm::vec2 a(v[0].position), b(v[2].position);
    const glm::vec4 bounds(glm::min(a, b), glm::max(a, b));
    PushQuad(v, texture, bounds);
}

void UiDrawList::AddCanvas(const Canvas& canvas, glm::vec2 screenSize) {
    Mapping map;
    map.scale = UiSystem::CanvasScale(screenSize, canvas.referenceResolution);
    map.origin = UiSystem::CanvasToScreen(glm::vec2(0.0f), screenSize, canvas.referenceResolution);
    clipped = false;
    VisitUi(*canvas.gameObject, RectTransform::PlacementOf(*canvas.gameObject), map, false, glm::ivec4(0));
}

void UiDrawList::VisitUi(const GameObject& object, const UiPlacement& placement, const Mapping& map, bool clip0,
                         glm::ivec4 clipRect) {
    clipped = clip0;
    clip = clipRect;
    for (const auto& c : object.Components()) {
        if (auto* image = dynamic_cast<const Image*>(c.get()))
            AddImage(*image, object, placement, map);
        else if (auto* text = dynamic_cast<const Text*>(c.get()))
            AddLabel(*text, placement, map);
    }
    // A scroll area shows its subtree only inside its own rectangle.
    if (object.GetComponent<ScrollRect>()) {
        Rect r = placement.CanvasRect();
        glm::vec2 a = map.ToScreen(r.min), b = map.ToScreen(r.max);
        glm::ivec4 own(static_cast<int>(std::floor(std::min(a.x, b.x))),
                       static_cast<int>(std::floor(std::min(a.y, b.y))), 0, 0);
        glm::ivec2 far(static_cast<int>(std::ceil(std::max(a.x, b.x))),
                       static_cast<int>(std::ceil(std::max(a.y, b.y))));
        if (clip0) {
            glm::ivec2 lo = glm::max(glm::ivec2(own.x, own.y), glm::ivec2(clipRect.x, clipRect.y));
            glm::ivec2 hi = glm::min(far, glm::ivec2(clipRect.x + clipRect.z, clipRect.y + clipRect.w));
            own = glm::ivec4(lo, glm::max(hi - lo, glm::ivec2(0)));
        } else {
            own.z = far.x - own.x;
            own.w = far.y - own.y;
        }
        clip0 = true;
        clipRect = own;
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        const GameObject* child = object.Child(i);
        if (child->ActiveSelf()) VisitUi(*child, RectTransform::PlaceIn(placement, *child), map, clip0, clipRect);
    }
}

void UiDrawList::AddImage(const Image& image, const GameObject& object, const UiPlacement& placement,
                          const Mapping& map) {
    glm::vec4 color = image.color * TintFor(image, object);
    if (color.w <= 0.0f) return;
    const Rect r = placement.CanvasRect();
    float radius = 0.0f;
    if (const auto* rounded = object.GetComponent<RoundedCorners>())
        radius = std::clamp(rounded->radius, 0.0f, std::min(r.Width(), r.Height()) * 0.5f) * map.scale;
    const Sprite* sprite = image.sprite.get();
    if (!sprite || sprite->file.empty()) {
        AddScreenQuad(r, map, glm::vec2(0.0f), glm::vec2(1.0f), color, kSolid, radius, r, nullptr);
        return;
    }
    // A sprite in its folder's atlas samples its place there, so its neighbours join its batch.
    const SpriteAtlas::Region* region = sprites ? sprites->Find(sprite->file) : nullptr;
    const std::string* texture = region ? region->page : &sprite->file;
    auto uv = [region](float u, float v) {
        return region ? glm::mix(region->uvMin, region->uvMax, glm::vec2(u, v)) : glm::vec2(u, v);
    };
    if (!sprite->HasBorder() || sprite->pixelSize.x <= 0 || sprite->pixelSize.y <= 0) {
        AddScreenQuad(r, map, uv(0.0f, 0.0f), uv(1.0f, 1.0f), color, kSprite, radius, r, texture);
        return;
    }
    // Nine slices: the border keeps its size in canvas units (one per sprite pixel), shrunk
    // evenly when the rectangle is smaller than the two borders together.
    const glm::vec2 px(sprite->pixelSize);
    glm::vec2 lo(sprite->border.x, sprite->border.z), hi(sprite->border.y, sprite->border.w);
    const glm::vec2 fit = glm::min(glm::vec2(1.0f), r.Size() / glm::max(lo + hi, glm::vec2(1e-4f)));
    const float shrink = std::min(fit.x, fit.y);
    const float xs[4] = {r.min.x, r.min.x + lo.x * shrink, r.max.x - hi.x * shrink, r.max.x};
    const float ys[4] = {r.min.y, r.min.y + lo.y * shrink, r.max.y - hi.y * shrink, r.max.y};
    const float us[4] = {0.0f, lo.x / px.x, 1.0f - hi.x / px.x, 1.0f};
    const float vs[4] = {0.0f, lo.y / px.y, 1.0f - hi.y / px.y, 1.0f};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            AddScreenQuad(Rect{{xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}}, map, uv(us[i], vs[j]), uv(us[i + 1], vs[j + 1]),
                          color, kSprite, radius, r, texture);
}

void UiDrawList::AddLabel(const Text& text, const UiPlacement& placement, const Mapping& map) {
    if (!face || !atlas || text.GetText().empty()) return;
    const Rect box = placement.localRect;
    const float pixelsPerUnit = map.scale * std::max(std::abs(placement.scale.x), std::abs(placement.scale.y));
    if (pixelsPerUnit <= 0.0f) return;
    const std::vector<GlyphQuad>& quads = LayoutOf(text, box.Size(), pixelsPerUnit);
    for (const GlyphQuad& q : quads) {
        glm::vec2 a = placement.ToCanvas(box.min + q.min), b = placement.ToCanvas(box.min + q.max);
        Rect r{glm::min(a, b), glm::max(a, b)};
        AddScreenQuad(r, map, q.uvMin, q.uvMax, q.color, kGlyph, 0.0f, r, nullptr);
    }
}

void UiDrawList::AddWorldLabel(const WorldLabel& label, float pixelsPerUnit) {
    if (!face || !atlas || !label.text || label.text->GetText().empty()) return;
    const std::vector<GlyphQuad>& quads = LayoutOf(*label.text, glm::vec2(0.0f), std::max(pixelsPerUnit, 0.05f));
    clipped = false;
    // One size unit is 0.01 world units; layout y points down, the label's +y points up.
    const glm::mat4& m = label.model;
    for (const GlyphQuad& q : quads) {
        const glm::vec2 corners[4] = {q.min, {q.max.x, q.min.y}, q.max, {q.min.x, q.max.y}};
        const glm::vec2 uvs[4] = {q.uvMin, {q.uvMax.x, q.uvMin.y}, q.uvMax, {q.uvMin.x, q.uvMax.y}};
        UiVertex v[4];
        for (int i = 0; i < 4; ++i) {
            glm::vec4 p = m * glm::vec4(corners[i].x * 0.01f, -corners[i].y * 0.01f, 0.0f, 1.0f);
            v[i].position = glm::vec3(p);
            v[i].uv = uvs[i];
            v[i].color = q.color;
            v[i].mode = {kGlyph, 0.0f};
        }
        PushQuad(v, nullptr, kEverywhere);
    }
}

void UiDrawList::AddWorldSprite(const WorldSprite& sprite) {
    const SpriteRenderer& r = *sprite.sprite;
    if (r.color.w <= 0.0f) return;
    clipped = false;
    // From its own file, not the atlas: its mipmaps then never blend in an atlas neighbour when
    // the symbol is drawn far below its size.
    // The square lies in the object's x-z plane; the picture's top row (v = 0) is at +z.
    const glm::vec2 corners[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    const glm::vec2 uvs[4] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}};
    UiVertex v[4];
    for (int i = 0; i < 4; ++i) {
        v[i].position = glm::vec3(sprite.model * glm::vec4(corners[i].x, 0.0f, corners[i].y, 1.0f));
        v[i].uv = uvs[i];
        v[i].color = r.color;
        v[i].mode = {kSprite, 0.0f};
    }
    PushQuad(v, &r.sprite->file, kEverywhere);
}

}  // namespace Engine
