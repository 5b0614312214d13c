/*
 * Checks how a sprite's path is matched to its place in a shared atlas picture. Each test gets a
 * temporary folder, writes a JSON table into it and then asks the atlas for sprites by path. A
 * region found gives the atlas page and texture coordinates; a null answer means that the sprite
 * can't be placed there.
 */
#include "render/SpriteAtlas.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace {

using Engine::SpriteAtlas;

/// A sprites folder of its own per test, with the atlas table given.
class SpriteAtlasTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "lumo-atlas-XXXXXX").string();
        // The call creates the folder and replaces the X's in the string itself, so pattern must
        // be writable and holds the real path afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        std::filesystem::create_directories(root + "/sprites/atlas");
        std::filesystem::create_directories(root + "/bare");
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    void Table(const std::string& json) { std::ofstream(root + "/sprites/atlas/atlas.json") << json; }

    std::string root;
    SpriteAtlas atlas;
};

TEST_F(SpriteAtlasTest, ASpriteInTheTableSamplesItsPlaceInTheAtlasPicture) {
    Table(R"({"size": [200, 100], "sprites": {"coin": [20, 10, 40, 50], "star": [100, 0, 100, 100]}})");
    const SpriteAtlas::Region* coin = atlas.Find(root + "/sprites/coin.png");
    ASSERT_NE(coin, nullptr);
    ASSERT_NE(coin->page, nullptr);
    EXPECT_EQ(*coin->page, root + "/sprites/atlas/atlas.png");
    // The table gives x, y, width and height in pixels. For the coin, 20/200 and 10/100 make 0.1
    // and 0.1; the far corner is 60/200 = 0.3 and 60/100 = 0.6.
    EXPECT_EQ(coin->uvMin, glm::vec2(0.1f, 0.1f));
    EXPECT_EQ(coin->uvMax, glm::vec2(0.3f, 0.6f));
    const SpriteAtlas::Region* star = atlas.Find(root + "/sprites/star.png");
    ASSERT_NE(star, nullptr);
    // The pointers are compared, not the names, so sprites of one folder must share a single page
    // string.
    EXPECT_EQ(star->page, coin->page) << "one picture for the folder";
    EXPECT_EQ(atlas.Find(root + "/sprites/coin.png"), coin) << "the answer is kept";
}

TEST_F(SpriteAtlasTest, SpritesTheAtlasCannotPlaceAreDrawnFromTheirOwnFiles) {
    // A sprite missing from the table, one whose place runs off the picture, one with a broken
    // place, and a folder without an atlas.
    Table(R"({"size": [100, 100], "sprites": {"wide": [50, 0, 60, 10], "odd": [1, 2, "x", 4]}})");
    EXPECT_EQ(atlas.Find(root + "/sprites/coin.png"), nullptr);
    // This place ends at 50 + 60 = 110 in a picture 100 wide.
    EXPECT_EQ(atlas.Find(root + "/sprites/wide.png"), nullptr);
    EXPECT_EQ(atlas.Find(root + "/sprites/odd.png"), nullptr);
    EXPECT_EQ(atlas.Find(root + "/bare/coin.png"), nullptr);
}

TEST_F(SpriteAtlasTest, AnUnreadableTableLeavesEverySpriteOnItsOwn) {
    for (const char* table : {"{not json", R"({"size": [0, 100], "sprites": {"coin": [0, 0, 1, 1]}})",
                              R"({"sprites": {"coin": [0, 0, 1, 1]}})", R"([1, 2])"}) {
        Table(table);
        // Answers are kept, so each table needs a new atlas; a reused one could answer from an
        // earlier table.
        SpriteAtlas fresh;
        EXPECT_EQ(fresh.Find(root + "/sprites/coin.png"), nullptr) << table;
    }
}

}  // namespace
