#include "render/GlyphAtlas.h"

#include "render/FontFace.h"
#include "render/FontLocator.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using Engine::AtlasGlyph;
using Engine::GlyphAtlas;

class GlyphAtlasTest : public ::testing::Test {
protected:
    // The CJK font is large; read it once for the suite.
    static void SetUpTestSuite() {
        std::string error;
        std::string file = Engine::FontLocator::Find("", error);
        if (!file.empty()) face.Load(file, error);
    }
    void SetUp() override { ASSERT_TRUE(face.Loaded()) << "no CJK font found"; }

    /// The atlas rows glyph `g` covers.
    static std::pair<int, int> RowsOf(const AtlasGlyph& g, int size) {
        return {static_cast<int>(g.uvMin.y * size + 0.5f), static_cast<int>(g.uvMax.y * size + 0.5f)};
    }

    /// The rows the atlas holds, those glyphs have reached.
    static int RowsReached(const GlyphAtlas& atlas) {
        return static_cast<int>(atlas.Pixels().size() / static_cast<std::size_t>(atlas.Size()));
    }

    static inline Engine::FontFace face;
};

// The renderer uploads only the rows DirtyRows names into a texture made all zero, so they must
// hold every pixel written since the last upload.
TEST_F(GlyphAtlasTest, TheDirtyRowsHoldEveryGlyphRasterisedSinceTheLastUpload) {
    GlyphAtlas atlas(face, 512);
    EXPECT_FALSE(atlas.Dirty()) << "a new atlas is all zero, as a texture made without pixels";

    const AtlasGlyph first = atlas.Get(U'关', 48.0f);
    ASSERT_GT(first.size.y, 0.0f);
    ASSERT_TRUE(atlas.Dirty());
    EXPECT_EQ(atlas.DirtyRows(), RowsOf(first, atlas.Size()));

    // Enough large glyphs to need several shelves: the rows stretch over all of them.
    const char32_t more[] = {U'卡', U'金', U'币', U'没', U'有', U'足', U'够', U'的', U'车', U'位', U'乘', U'客'};
    std::pair<int, int> expected = RowsOf(first, atlas.Size());
    for (char32_t c : more) {
        const AtlasGlyph g = atlas.Get(c, 128.0f);
        const auto rows = RowsOf(g, atlas.Size());
        expected = {std::min(expected.first, rows.first), std::max(expected.second, rows.second)};
    }
    ASSERT_EQ(atlas.Generation(), 0) << "the atlas started over; the test needs a larger one";
    EXPECT_EQ(atlas.DirtyRows(), expected);
    EXPECT_GT(expected.second, RowsOf(first, atlas.Size()).second) << "the glyphs took one shelf only";

    atlas.MarkUploaded();
    EXPECT_FALSE(atlas.Dirty());
    // A glyph asked for again is not drawn again; a new one dirties its own rows only.
    atlas.Get(U'关', 48.0f);
    EXPECT_FALSE(atlas.Dirty());
    const AtlasGlyph late = atlas.Get(U'好', 12.0f);
    EXPECT_EQ(atlas.DirtyRows(), RowsOf(late, atlas.Size()));
}

TEST_F(GlyphAtlasTest, AnAtlasThatStartsOverIsDirtyInEveryRow) {
    GlyphAtlas atlas(face, 256);
    const char32_t glyphs[] = {U'关', U'卡', U'金', U'币', U'没', U'有', U'足', U'够', U'的', U'车', U'位'};
    for (char32_t c : glyphs) {
        atlas.Get(c, 128.0f);
        atlas.MarkUploaded();
    }
    ASSERT_GT(atlas.Generation(), 0) << "the atlas never filled up";
    atlas.MarkUploaded();
    // Full again: the pixels left from before are wiped, which the texture must learn too, in
    // every row a glyph had reached (those below were never written).
    for (char32_t c : glyphs) {
        const int generation = atlas.Generation();
        const int reached = RowsReached(atlas);
        atlas.Get(c, 128.0f);
        if (atlas.Generation() != generation) {
            EXPECT_GT(reached, 0);
            EXPECT_EQ(atlas.DirtyRows().first, 0);
            EXPECT_GE(atlas.DirtyRows().second, reached);
            EXPECT_EQ(atlas.DirtyRows().second, RowsReached(atlas));
            return;
        }
        atlas.MarkUploaded();
    }
    FAIL() << "the atlas did not start over a second time";
}

// A new atlas holds no rows: they are zeroed as glyphs reach them, not all at its making.
TEST_F(GlyphAtlasTest, AnAtlasHoldsOnlyTheRowsGlyphsReached) {
    GlyphAtlas atlas(face, 512);
    EXPECT_TRUE(atlas.Pixels().empty());
    const AtlasGlyph first = atlas.Get(U'关', 48.0f);
    EXPECT_EQ(atlas.Pixels().size() % 512u, 0u);
    EXPECT_EQ(RowsReached(atlas), RowsOf(first, atlas.Size()).second);
    // A glyph on the same shelf reaches no further down than the shelf's tallest.
    const AtlasGlyph dot = atlas.Get(U'.', 12.0f);
    EXPECT_EQ(RowsReached(atlas), std::max(RowsOf(first, 512).second, RowsOf(dot, 512).second));
    EXPECT_LT(RowsReached(atlas), atlas.Size());
}

}  // namespace
