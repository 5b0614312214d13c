/*
 * Lays out small canvases and checks the quads UiDrawList makes of them. A test puts elements
 * under the fixture's canvas, calls Build, then reads Vertices, four to a quad, and Batches, whose
 * counts are indices, six to a quad. Begin starts an empty list and names the font, glyph atlas
 * and sprite atlas to draw with. The fixture begins with null for the font and glyphs, so a test
 * that needs glyphs or a sprite atlas begins again before it builds.
 */
#include "render/UiDrawList.h"

#include "engine/render/RoundedCorners.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "render/FontFace.h"
#include "render/FontLocator.h"
#include "render/GlyphAtlas.h"
#include "render/SceneDrawList.h"
#include "render/SpriteAtlas.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using Engine::UiDrawList;

/// A 1080×1920 screen, so one canvas unit is one pixel and y flips: pixel y = 1920 − canvas y.
class UiDrawListTest : public ::testing::Test {
protected:
    static constexpr glm::vec2 kScreen{1080.0f, 1920.0f};

    // The batching table also calls this by hand for each of its cases, so it must leave a fresh
    // canvas and an empty list however often it runs. Build adds just the canvas the pointer names
    // now, so elements of an earlier case are not drawn again.
    void SetUp() override {
        canvasObject = world.CreateObject("Canvas");
        canvas = canvasObject->AddComponent<Engine::Canvas>();
        list.Begin(nullptr, nullptr);
    }
    // With both anchors and the pivot at (0, 0) the position is the element's top-left corner, y
    // growing downwards, and sizeDelta is its full size. A null parent puts the element straight
    // on the canvas.
    Engine::GameObject* Element(const std::string& name, glm::vec2 topLeft, glm::vec2 size,
                                Engine::GameObject* parent = nullptr) {
        Engine::GameObject* o = world.CreateObject(name, &(parent ? parent : canvasObject)->transform);
        auto* rt = o->AddComponent<Engine::RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = glm::vec2(0.0f);
        rt->anchoredPosition = topLeft;
        rt->sizeDelta = size;
        return o;
    }
    // The file is just a name here: the list takes batches from it and texture coordinates from
    // the pixel size and border, so the picture need not exist. A zero border gives a single quad,
    // not nine slices.
    std::shared_ptr<Engine::Sprite> SpriteOf(const std::string& file, glm::ivec2 px,
                                             glm::vec4 border = glm::vec4(0.0f)) {
        auto s = std::make_shared<Engine::Sprite>();
        s->file = file;
        s->pixelSize = px;
        s->border = border;
        return s;
    }
    // A test that builds twice calls Begin in between, or the first build's quads would be counted
    // again.
    void Build() { list.AddCanvas(*canvas, kScreen); }

    Engine::World world;
    Engine::GameObject* canvasObject = nullptr;
    Engine::Canvas* canvas = nullptr;
    UiDrawList list;
};

TEST_F(UiDrawListTest, APlainImageIsOneQuadOnItsRectangle) {
    Engine::GameObject* o = Element("Panel", {100, 200}, {300, 100});
    o->AddComponent<Engine::Image>()->color = glm::vec4(0.2f, 0.4f, 0.6f, 1.0f);
    Build();
    ASSERT_EQ(list.QuadCount(), 1u);
    const auto& v = list.Vertices();
    // Vertex 0 is the top-left corner and vertex 2 the opposite one. Canvas y 200 to 300 becomes
    // pixel y 1720 down to 1620.
    EXPECT_EQ(v[0].position, glm::vec3(100, 1920 - 200, 0));
    EXPECT_EQ(v[2].position, glm::vec3(400, 1920 - 300, 0));
    EXPECT_EQ(v[0].color, glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
    EXPECT_EQ(v[0].mode.x, UiDrawList::kSolid);
    // The second mode value is the corner radius in pixels, zero without a RoundedCorners
    // component.
    EXPECT_EQ(v[0].mode.y, 0.0f);
}

TEST_F(UiDrawListTest, ScaleShowsAsASmallerQuadAroundThePivot) {
    Engine::GameObject* o = Element("Pop", {100, 100}, {200, 200});
    auto* rt = o->GetComponent<Engine::RectTransform>();
    rt->pivot = glm::vec2(0.5f);
    // The position places the pivot, so with a centred pivot (200, 200) keeps the unscaled square
    // at 100 to 300. Half scale then pulls each edge 50 towards the centre, to 150 and 250.
    rt->anchoredPosition = {200, 200};
    o->AddComponent<Engine::Image>();
    o->transform.localScale = glm::vec3(0.5f);
    Build();
    ASSERT_EQ(list.QuadCount(), 1u);
    EXPECT_EQ(list.Vertices()[0].position, glm::vec3(150, 1920 - 150, 0));
    EXPECT_EQ(list.Vertices()[2].position, glm::vec3(250, 1920 - 250, 0));
    // A rectangle scaled to nothing adds no quad, not one of zero size.
    o->transform.localScale = glm::vec3(0.0f);
    list.Begin(nullptr, nullptr);
    Build();
    EXPECT_EQ(list.QuadCount(), 0u);
}

TEST_F(UiDrawListTest, ABorderedSpriteIsNineSlicedAndKeepsItsCorners) {
    Engine::GameObject* o = Element("Framed", {0, 0}, {400, 100});
    o->AddComponent<Engine::Image>()->sprite = SpriteOf("frame.png", {40, 40}, {10, 10, 10, 10});
    Build();
    // Slices come row by row, three to a row, so quad 4 is the middle one and its vertices start
    // at 4 * 4. The corner's texture coordinate is 10 border pixels of 40, or 0.25.
    ASSERT_EQ(list.QuadCount(), 9u);
    const auto& v = list.Vertices();
    // The top-left corner slice: 10 units square, a quarter of the texture's width.
    EXPECT_EQ(v[2].position, glm::vec3(10, 1920 - 10, 0));
    EXPECT_FLOAT_EQ(v[2].uv.x, 0.25f);
    // The middle slice stretches.
    EXPECT_EQ(v[4 * 4].position, glm::vec3(10, 1920 - 10, 0));
    // The middle takes what the borders leave: 400 - 10 wide and 100 - 10 high at its far corner.
    EXPECT_EQ(v[4 * 4 + 2].position, glm::vec3(390, 1920 - 90, 0));
    ASSERT_EQ(list.Batches().size(), 1u);
    ASSERT_TRUE(list.Batches()[0].texture);
    EXPECT_EQ(*list.Batches()[0].texture, "frame.png");
}

TEST_F(UiDrawListTest, BordersShrinkWhenTheRectangleIsSmallerThanThem) {
    Engine::GameObject* o = Element("Tiny", {0, 0}, {10, 10});
    o->AddComponent<Engine::Image>()->sprite = SpriteOf("frame.png", {40, 40}, {10, 10, 10, 10});
    Build();
    // Borders of 10 + 10 do not fit in 10 units, so both shrink by half to 5. The middle row and
    // column are then empty and their five slices are dropped, which leaves the four corners.
    ASSERT_EQ(list.QuadCount(), 4u) << "the stretching slices have no size left";
    EXPECT_EQ(list.Vertices()[2].position, glm::vec3(5, 1920 - 5, 0));
}

TEST_F(UiDrawListTest, RoundedCornersCarryTheRadiusInPixels) {
    Engine::GameObject* o = Element("Round", {0, 0}, {300, 100});
    o->AddComponent<Engine::Image>();
    o->AddComponent<Engine::RoundedCorners>()->radius = 80.0f;
    Build();
    ASSERT_EQ(list.QuadCount(), 1u);
    EXPECT_EQ(list.Vertices()[0].mode.y, 50.0f) << "clamped to half the shorter side";
    // The shape is the rectangle measured from its own centre, half of 300 and half of 100 to each
    // side.
    EXPECT_EQ(list.Vertices()[0].shape, glm::vec4(-150, -50, 150, 50));
}

TEST_F(UiDrawListTest, APressedButtonTintsItsImageAndTransparentImagesAreSkipped) {
    Engine::GameObject* o = Element("Button", {0, 0}, {100, 100});
    o->AddComponent<Engine::Image>()->color = glm::vec4(1.0f, 0.5f, 0.0f, 1.0f);
    auto* button = o->AddComponent<Engine::Button>();
    button->SetPressed(true);
    Element("Ghost", {0, 0}, {10, 10})->AddComponent<Engine::Image>()->color = glm::vec4(1.0f, 1.0f, 1.0f, 0.0f);
    Build();
    // The ghost's alpha is zero, so the one quad left is the button's. Its colour is the image's
    // own times the tint, component by component.
    ASSERT_EQ(list.QuadCount(), 1u);
    EXPECT_EQ(list.Vertices()[0].color, glm::vec4(1.0f, 0.5f, 0.0f, 1.0f) * button->TintColor());
}

// The rectangles all lie on each other, so no quad may move past another and the batches follow
// creation order: two quads of a.png, two plain ones, one of b.png. Twelve indices are two quads.
TEST_F(UiDrawListTest, BatchesBreakOnlyWhereWhatTheQuadsSampleChanges) {
    Element("A", {0, 0}, {10, 10})->AddComponent<Engine::Image>()->sprite = SpriteOf("a.png", {4, 4});
    Element("A2", {0, 0}, {10, 10})->AddComponent<Engine::Image>()->sprite = SpriteOf("a.png", {4, 4});
    Element("Plain", {0, 0}, {10, 10})->AddComponent<Engine::Image>();
    Element("Plain2", {0, 0}, {10, 10})->AddComponent<Engine::Image>();
    Element("B", {0, 0}, {10, 10})->AddComponent<Engine::Image>()->sprite = SpriteOf("b.png", {4, 4});
    Build();
    ASSERT_EQ(list.Batches().size(), 3u);
    ASSERT_TRUE(list.Batches()[0].texture && list.Batches()[2].texture);
    EXPECT_EQ(*list.Batches()[0].texture, "a.png");
    EXPECT_EQ(list.Batches()[0].count, 12u);
    EXPECT_FALSE(list.Batches()[1].texture) << "plain colours sample nothing";
    EXPECT_FALSE(list.Batches()[1].glyphs);
    EXPECT_EQ(list.Batches()[1].count, 12u);
    EXPECT_EQ(*list.Batches()[2].texture, "b.png");
}

// Joining an earlier batch draws the quad sooner than its turn. That changes nothing on screen
// unless a quad of a batch in between lies under it, so overlap is tested against those quads one
// by one.
TEST_F(UiDrawListTest, AQuadJoinsAnEarlierBatchOfItsTextureOnlyPastQuadsItDoesNotOverlap) {
    struct Quad {
        const char* file;
        glm::vec2 topLeft;
    };
    struct Case {
        const char* name;
        std::vector<Quad> quads;
        /// Each batch's texture and quad count, in drawing order.
        std::vector<std::pair<std::string, std::uint32_t>> batches;
    };
    // The squares are 10 by 10. In the third case the last one covers 5 to 15 and meets b.png's
    // square at 0 to 10, so it needs a third batch. In the fourth, b.png's two squares have common
    // bounds of 0 to 30, yet the squares at (20, 20) and (5, 5) touch neither of them and both
    // join the first batch.
    const Case cases[] = {
        {"captions on two buttons: two draws",
         {{"a.png", {0, 0}}, {"b.png", {0, 0}}, {"a.png", {100, 0}}, {"b.png", {100, 0}}},
         {{"a.png", 2}, {"b.png", 2}}},
        {"touching edges do not overlap",
         {{"a.png", {0, 0}}, {"b.png", {0, 0}}, {"a.png", {10, 0}}},
         {{"a.png", 2}, {"b.png", 1}}},
        {"a quad over a later batch's quad stays above it",
         {{"a.png", {0, 0}}, {"b.png", {0, 0}}, {"a.png", {5, 5}}},
         {{"a.png", 1}, {"b.png", 1}, {"a.png", 1}}},
        {"it may pass a batch whose bounds it meets but none of its quads",
         {{"a.png", {0, 0}}, {"b.png", {20, 0}}, {"b.png", {0, 20}}, {"a.png", {20, 20}}, {"a.png", {5, 5}}},
         {{"a.png", 3}, {"b.png", 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();  // a new canvas and an empty list
        for (const Quad& q : c.quads)
            Element("Q", q.topLeft, {10, 10})->AddComponent<Engine::Image>()->sprite = SpriteOf(q.file, {4, 4});
        Build();
        ASSERT_EQ(list.Batches().size(), c.batches.size());
        for (std::size_t b = 0; b < c.batches.size(); ++b) {
            ASSERT_TRUE(list.Batches()[b].texture);
            EXPECT_EQ(*list.Batches()[b].texture, c.batches[b].first);
            EXPECT_EQ(list.Batches()[b].count, 6u * c.batches[b].second);
        }
    }
}

TEST_F(UiDrawListTest, SpritesOfOneAtlasShareItsBatchAndSampleTheirPlaceInIt) {
    // The process id keeps test runs side by side out of each other's folder.
    const std::string folder = testing::TempDir() + "lumo-ui-atlas-" + std::to_string(::getpid());
    std::filesystem::create_directories(folder + "/atlas");
    // The temporary stream closes at the end of this statement, so the index is complete on disk
    // before Build. Each entry is x, y, width and height in atlas pixels, under the file's name
    // without its extension.
    std::ofstream(folder + "/atlas/atlas.json")
        << R"({"size": [100, 100], "sprites": {"a": [0, 0, 40, 40], "frame": [50, 50, 40, 40]}})";
    Engine::SpriteAtlas sprites;
    list.Begin(nullptr, nullptr, &sprites);
    Element("A", {0, 0}, {10, 10})->AddComponent<Engine::Image>()->sprite = SpriteOf(folder + "/a.png", {40, 40});
    Element("Framed", {0, 0}, {400, 100})->AddComponent<Engine::Image>()->sprite =
        SpriteOf(folder + "/frame.png", {40, 40}, {10, 10, 10, 10});
    Element("Loose", {0, 0}, {10, 10})->AddComponent<Engine::Image>()->sprite = SpriteOf(folder + "/b.png", {4, 4});
    Build();
    // Removed before the asserts, since a failed ASSERT leaves the test at once and would leave
    // the folder behind.
    std::filesystem::remove_all(folder);

    ASSERT_EQ(list.Batches().size(), 2u) << "the atlas's sprites in one batch, the loose one in its own";
    ASSERT_TRUE(list.Batches()[0].texture && list.Batches()[1].texture);
    EXPECT_EQ(*list.Batches()[0].texture, folder + "/atlas/atlas.png");
    // One quad for the plain sprite and nine slices for the framed one. The atlas picture itself
    // was never written: batching needs just the index.
    EXPECT_EQ(list.Batches()[0].count, 6u * 10u);
    EXPECT_EQ(*list.Batches()[1].texture, folder + "/b.png");
    const auto& v = list.Vertices();
    EXPECT_EQ(v[0].uv, glm::vec2(0.0f, 0.0f));
    EXPECT_EQ(v[2].uv, glm::vec2(0.4f, 0.4f));
    // The framed sprite's top-left corner slice ends a quarter into its place at (0.5, 0.5)-(0.9, 0.9).
    EXPECT_FLOAT_EQ(v[4 + 2].uv.x, 0.6f);
    // The place is 40 of 100 pixels wide, so a quarter of it is 0.1 and the slice ends at 0.5 +
    // 0.1.
    EXPECT_FLOAT_EQ(v[4 + 2].uv.y, 0.6f);
    EXPECT_EQ(v[4 * 9 + 2].uv, glm::vec2(0.9f, 0.9f)) << "the last slice ends at the place's far corner";
    EXPECT_EQ(v[4 * 10 + 2].uv, glm::vec2(1.0f, 1.0f)) << "the loose sprite samples all of its own file";
}

TEST_F(UiDrawListTest, AScrollAreaClipsItsContentOnly) {
    Engine::GameObject* area = Element("Scroll", {100, 100}, {200, 300});
    area->AddComponent<Engine::ScrollRect>();
    Element("Item", {0, 0}, {50, 50}, area)->AddComponent<Engine::Image>();
    // Neither image has a texture and they do not overlap, so the clip alone keeps them in
    // separate batches.
    Element("After", {0, 0}, {50, 50})->AddComponent<Engine::Image>();
    Build();
    ASSERT_EQ(list.Batches().size(), 2u);
    EXPECT_TRUE(list.Batches()[0].clipped);
    // The clip is x, y, width and height in pixels, with y at the lower edge: the area ends at
    // canvas y 100 + 300, which is pixel 1520.
    EXPECT_EQ(list.Batches()[0].clip, glm::ivec4(100, 1920 - 400, 200, 300));
    EXPECT_FALSE(list.Batches()[1].clipped);
}

TEST_F(UiDrawListTest, LabelsBecomeGlyphQuadsInsideTheirRectangle) {
    std::string error;
    Engine::FontFace face;
    ASSERT_TRUE(face.Load(Engine::FontLocator::Find("", error), error)) << error;
    Engine::GlyphAtlas atlas(face, 512);
    list.Begin(&face, &atlas);
    Engine::GameObject* o = Element("Caption", {100, 100}, {600, 200});
    auto* text = o->AddComponent<Engine::Text>();
    text->SetText("<color=#FF0000FF>关卡</color> 7");
    Build();
    // Two characters inside the colour tag and the 7 make three quads. The tags and the space draw
    // nothing.
    ASSERT_EQ(list.QuadCount(), 3u);
    for (const auto& v : list.Vertices()) {
        EXPECT_EQ(v.mode.x, UiDrawList::kGlyph);
        EXPECT_GE(v.position.x, 100.0f);
        EXPECT_LE(v.position.x, 700.0f);
        EXPECT_LE(v.position.y, 1920.0f - 100.0f);
        EXPECT_GE(v.position.y, 1920.0f - 300.0f);
    }
    EXPECT_EQ(list.Vertices()[0].color, glm::vec4(1, 0, 0, 1));
    // Vertices 0 to 7 belong to the two tagged glyphs. Vertex 8 starts the third, after the
    // closing tag, where the label's own colour applies again.
    EXPECT_EQ(list.Vertices()[8].color, text->color);

    Engine::WorldLabel label{text, glm::mat4(1.0f)};
    // Beginning again drops the canvas quads, so the count below is the world label's alone.
    list.Begin(&face, &atlas);
    list.AddWorldLabel(label, 1.0f);
    ASSERT_EQ(list.QuadCount(), 3u);
    for (const auto& v : list.Vertices()) {
        // The identity matrix leaves the label in its own plane, at depth zero.
        EXPECT_EQ(v.position.z, 0.0f);
        EXPECT_LT(std::abs(v.position.x), 1.0f) << "a 40-size label is 0.4 units tall, about as wide per glyph";
    }
}

}  // namespace
