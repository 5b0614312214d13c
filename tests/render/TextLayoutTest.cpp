/*
 * Checks the path from a UTF-8 string to positioned glyph quads. Text is decoded to code points,
 * wrapped and aligned in a box, and its glyphs are taken from an atlas that renders them from a
 * font face. The face is shared by the suite, while each test gets a new atlas, so glyph counts
 * don't carry over. Since glyph shapes depend on the font found, positions are mostly checked
 * within tolerances.
 */
#include "render/TextLayout.h"

#include "render/FontFace.h"
#include "render/FontLocator.h"
#include "render/GlyphAtlas.h"

#include <gtest/gtest.h>
#include <set>

namespace {

using Engine::TextAnchor;
using Engine::TextLayout;
using Engine::TextRun;

TEST(TextLayoutDecodeTest, DecodesUtf8AndReplacesBrokenBytes) {
    struct Case {
        std::string in;
        std::u32string out;
    };
    // A broken byte is replaced on its own: a three-byte character cut after two bytes gives two
    // replacements, and the "A" after a lone lead byte survives. The literals are split because a
    // hex escape would swallow a following "b" or "A" as another digit.
    const Case cases[] = {
        {"Ab", U"Ab"},
        {"关卡 ", U"关卡 "},
        {"没有足够的金币!", U"没有足够的金币!"},
        {"a\xff"
         "b",
         U"a\uFFFDb"},
        {"\xe5\x85", U"\uFFFD\uFFFD"},
        {"\xe5"
         "A",
         U"\uFFFDA"},
        {"\xf0\x9f\x98\x80", U"\U0001F600"},
    };
    for (const Case& c : cases) EXPECT_EQ(TextLayout::DecodeUtf8(c.in), c.out) << c.in;
}

class TextLayoutTest : public ::testing::Test {
protected:
    // The CJK font is large; read it once for the suite.
    static void SetUpTestSuite() {
        std::string error;
        std::string file = Engine::FontLocator::Find("", error);
        // A failed search or load isn't reported here; it leaves the face unloaded, which makes
        // SetUp fail for each test.
        if (!file.empty()) face.Load(file, error);
    }
    void SetUp() override {
        ASSERT_TRUE(face.Loaded()) << "no CJK font found";
        atlas = std::make_unique<Engine::GlyphAtlas>(face, 1024);
    }
    std::vector<Engine::GlyphQuad> Layout(const std::vector<TextRun>& runs, glm::vec2 box,
                                          TextAnchor a = TextAnchor::MiddleCenter) {
        return TextLayout::Layout(runs, face, *atlas, box, a, 1.0f);
    }
    static std::pair<glm::vec2, glm::vec2> Bounds(const std::vector<Engine::GlyphQuad>& quads) {
        // The starting bounds are inverted so that the first quad replaces them. With no quads
        // they stay inverted, which makes checks on the result fail or mislead.
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (const auto& q : quads) {
            lo = glm::min(lo, q.min);
            hi = glm::max(hi, q.max);
        }
        return {lo, hi};
    }
    static inline Engine::FontFace face;
    std::unique_ptr<Engine::GlyphAtlas> atlas;
};

TEST_F(TextLayoutTest, ChineseCaptionGetsOneQuadPerVisibleCharacter) {
    auto quads = Layout({{"关卡 7", glm::vec4(1.0f), 60}}, {600, 200});
    // The text has four characters, but the space moves the pen without giving a quad.
    EXPECT_EQ(quads.size(), 3u);
    for (const auto& q : quads) {
        EXPECT_GT(q.max.x - q.min.x, 10.0f);
        EXPECT_LT(q.uvMin.x, q.uvMax.x);
    }
}

TEST_F(TextLayoutTest, AlignmentPlacesTheBlockInTheBox) {
    const glm::vec2 box(800, 300);
    struct Case {
        TextAnchor anchor;
        glm::vec2 share;  // expected free space share left and above
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, {0, 0}}, {TextAnchor::MiddleCenter, {0.5f, 0.5f}}, {TextAnchor::LowerRight, {1, 1}}};
    for (const Case& c : cases) {
        auto [lo, hi] = Bounds(Layout({{"洗牌", glm::vec4(1.0f), 80}}, box, c.anchor));
        float left = lo.x, right = box.x - hi.x, top = lo.y, bottom = box.y - hi.y;
        // The free space is measured around the glyphs: with equal gaps on both sides the share is
        // 0.5, and with no gap on the left it is 0. The vertical tolerance is wider because glyphs
        // don't fill their line's height.
        EXPECT_NEAR(left / (left + right), c.share.x, 0.05f) << static_cast<int>(c.anchor);
        EXPECT_NEAR(top / (top + bottom), c.share.y, 0.15f) << static_cast<int>(c.anchor);
    }
}

TEST_F(TextLayoutTest, LongChineseTextWrapsInsideTheBoxWidth) {
    // There are 21 characters, each about 50 wide, so around six fit into 300 and about four lines
    // are expected.
    auto quads = Layout({{"没有足够的金币没有足够的金币没有足够的金币", glm::vec4(1.0f), 50}}, {300, 600});
    auto [lo, hi] = Bounds(quads);
    EXPECT_GE(lo.x, -1.0f);
    EXPECT_LE(hi.x, 301.0f);
    std::set<int> lines;
    // Glyph tops vary a little within a line, so they are grouped in bands of 10 before counting.
    for (const auto& q : quads) lines.insert(static_cast<int>(q.min.y / 10));
    EXPECT_GE(lines.size(), 3u);
}

TEST_F(TextLayoutTest, WordsMoveWholeToTheNextLine) {
    auto quads = Layout({{"aaaa bbbb", glm::vec4(1.0f), 40}}, {120, 200}, TextAnchor::UpperLeft);
    ASSERT_EQ(quads.size(), 8u);
    // Quads 0 to 3 are the first word and 4 to 7 the second, as the space has none. The second
    // must start lower and back at the left edge, not be split.
    EXPECT_EQ(quads[3].min.y, quads[0].min.y);
    EXPECT_GT(quads[4].min.y, quads[3].max.y - 1.0f);
    EXPECT_NEAR(quads[4].min.x, quads[0].min.x, 3.0f);
}

TEST_F(TextLayoutTest, RunsKeepTheirColourAndSize) {
    const glm::vec4 red(1, 0, 0, 1), white(1.0f);
    // A box of zero size sets no width to wrap at, so both runs stay on one line.
    auto quads = Layout({{"金", white, 40}, {"币", red, 80}}, {0, 0});
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].color, white);
    EXPECT_EQ(quads[1].color, red);
    // The size doubles from 40 to 80, but the two characters fill their squares differently, hence
    // the factor of 1.6.
    EXPECT_GT(quads[1].max.y - quads[1].min.y, 1.6f * (quads[0].max.y - quads[0].min.y));
    // Both sit on one baseline.
    EXPECT_NEAR(quads[0].max.y, quads[1].max.y, 8.0f);
}

TEST_F(TextLayoutTest, ZeroBoxCentresTheTextOnTheOrigin) {
    auto [lo, hi] = Bounds(Layout({{"洗牌", glm::vec4(1.0f), 100}}, {0, 0}));
    // The sum of both edges is zero when the text is centred on the origin, and is twice the
    // offset otherwise.
    EXPECT_NEAR(lo.x + hi.x, 0.0f, 10.0f);
    EXPECT_NEAR(lo.y + hi.y, 0.0f, 30.0f);
}

TEST_F(TextLayoutTest, NewlinesBreakLines) {
    auto quads = Layout({{"关\n卡", glm::vec4(1.0f), 40}}, {0, 0});
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_GT(quads[1].min.y, quads[0].max.y - 2.0f);
}

TEST_F(TextLayoutTest, GlyphsAreRenderedOnceAndReused) {
    Engine::AtlasGlyph a = atlas->Get(U'关', 30.0f);
    std::size_t count = atlas->GlyphCount();
    // Sizes 30 and 31 both fall in the bucket of 32, so the second request must find the first
    // glyph and add none. Sizes beyond the largest bucket are held at 128.
    Engine::AtlasGlyph b = atlas->Get(U'关', 31.0f);
    EXPECT_EQ(atlas->GlyphCount(), count);
    EXPECT_EQ(a.uvMin, b.uvMin);
    EXPECT_EQ(Engine::GlyphAtlas::BucketSize(30.0f), 32.0f);
    EXPECT_EQ(Engine::GlyphAtlas::BucketSize(500.0f), 128.0f);
    // The bitmap holds coverage where the glyph was packed.
    int x = static_cast<int>(a.uvMin.x * atlas->Size()), y = static_cast<int>(a.uvMin.y * atlas->Size());
    // The atlas holds one value per pixel, row after row. Finding strong coverage at the glyph's
    // coordinates shows that they point at its bitmap.
    int covered = 0;
    for (int j = 0; j < static_cast<int>(a.size.y); ++j)
        for (int i = 0; i < static_cast<int>(a.size.x); ++i)
            if (atlas->Pixels()[static_cast<std::size_t>(y + j) * atlas->Size() + x + i] > 128) ++covered;
    EXPECT_GT(covered, 20);
}

TEST_F(TextLayoutTest, AFullAtlasStartsOverAndCountsAGeneration) {
    Engine::GlyphAtlas small(face, 160);
    const std::u32string many = U"没有足够的金币关卡洗牌一二三四五六七八九十";
    // A 160-pixel square can't hold 21 glyphs of about 100 pixels, so the atlas has to start over
    // along the way. The count then covers just the glyphs since the last restart, and earlier
    // coordinates no longer hold.
    for (char32_t c : many) small.Get(c, 100.0f);
    EXPECT_GT(small.Generation(), 0);
    EXPECT_LT(small.GlyphCount(), many.size());
    Engine::AtlasGlyph g = small.Get(U'金', 100.0f);
    EXPECT_GT(g.size.x, 0.0f);
    EXPECT_LE(g.uvMax.x, 1.0f);
}

TEST_F(TextLayoutTest, AGlyphLargerThanTheAtlasIsLeftOut) {
    Engine::GlyphAtlas tiny(face, 32);
    Engine::AtlasGlyph g = tiny.Get(U'金', 128.0f);
    // A glyph that can never fit comes back with zero size, and no bitmap is set up for it.
    EXPECT_EQ(g.size, glm::vec2(0.0f));
    EXPECT_TRUE(tiny.Pixels().empty());
    // The failed request must not spoil the atlas: a small glyph still fits, within 32 * 32 = 1024
    // values.
    EXPECT_GT(tiny.Get(U'.', 12.0f).size.x, 0.0f);
    EXPECT_LE(tiny.Pixels().size(), 32u * 32u);
}

}  // namespace
