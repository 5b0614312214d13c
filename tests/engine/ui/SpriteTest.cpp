/*
 * Loads sprites by reference through a world's asset store, or defines them inline from JSON, and
 * checks the resulting size, border and error text. The fixture tests read prepared files under
 * the test fixtures, with a new world for each test. The atlas test writes its own folder in the
 * temp directory and points a separate world at it. A failed load gives an empty result and puts
 * the reason in the caller's error string.
 */
#include "engine/ui/Sprite.h"

#include "engine/assets/AssetStore.h"
#include "engine/scene/World.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace Engine {
namespace {

class SpriteTest : public ::testing::Test {
protected:
    World world{WorldOptions{LUMO_TEST_FIXTURES "/engine/ui", ""}};
};

TEST_F(SpriteTest, ReadsThePixelSizeFromThePictureAndTheBorderFromTheFileBesideIt) {
    std::string error;
    auto panel = world.Assets().Get<Sprite>("sprite/panel", &error);
    ASSERT_TRUE(panel) << error;
    EXPECT_EQ(panel->name, "panel");
    EXPECT_EQ(panel->assetName, "sprite/panel");
    EXPECT_EQ(panel->pixelSize, glm::ivec2(24, 16));
    // The first two border values lie along one axis and the last two along the other, so here 6 +
    // 6 fits in the width of 24 and 4 + 4 in the height of 16.
    EXPECT_EQ(panel->border, glm::vec4(6, 6, 4, 4));
    EXPECT_TRUE(panel->HasBorder());
    EXPECT_NE(panel->file.find("sprites/panel.png"), std::string::npos);

    auto icon = world.Assets().Get<Sprite>("sprite/icon", &error);
    ASSERT_TRUE(icon) << error;
    EXPECT_EQ(icon->pixelSize, glm::ivec2(5, 3));
    EXPECT_FALSE(icon->HasBorder());
}

TEST_F(SpriteTest, RefusesBrokenPicturesAndBorders) {
    struct Case {
        const char* reference;
        const char* error;
    };
    for (const Case c : {Case{"sprite/broken", "not a readable picture"},
                         Case{"sprite/tooWide", "larger than the sprite"}, Case{"sprite/missing", "not found"}}) {
        // Declared inside the loop so that the text checked below can only come from this case.
        std::string error;
        EXPECT_FALSE(world.Assets().Get<Sprite>(c.reference, &error)) << c.reference;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST_F(SpriteTest, ASceneCanDefineAPlainRectangleSprite) {
    std::string error;
    auto plain = world.Assets().Inline<Sprite>({{"size", {4, 8}}, {"border", {1, 1, 2, 2}}}, &error);
    ASSERT_TRUE(plain) << error;
    EXPECT_EQ(plain->pixelSize, glm::ivec2(4, 8));
    EXPECT_EQ(plain->border, glm::vec4(1, 1, 2, 2));
    EXPECT_TRUE(plain->file.empty());

    // In order: a zero width, a fractional width, a negative border value, and a border without
    // any size to hold it.
    for (const nlohmann::json& bad :
         {nlohmann::json{{"size", {0, 8}}}, nlohmann::json{{"size", {4.5, 8}}},
          nlohmann::json{{"size", {4, 8}}, {"border", {1, 1, -2, 2}}}, nlohmann::json{{"border", {1, 1, 1, 1}}}}) {
        EXPECT_FALSE(world.Assets().Inline<Sprite>(bad, &error)) << bad.dump();
        EXPECT_FALSE(error.empty());
    }
}

TEST(SpriteInAtlasTest, ASpriteShippedInItsFoldersAtlasAloneTakesItsSizeFromTheAtlas) {
    // mkdtemp replaces the six X characters in this buffer with a unique suffix, so the string
    // must be writable and the path is read back from it only after the call.
    std::string pattern = (std::filesystem::temp_directory_path() / "lumo-sprites-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::string root = pattern;
    std::filesystem::create_directories(root + "/sprites/atlas");
    // The temporary stream closes at the end of the statement, so the file is fully written before
    // the world below reads it.
    std::ofstream(root + "/sprites/atlas/atlas.json")
        << R"({"size": [256, 128], "sprites": {"button": [2, 2, 96, 64], "coin": [100, 2, 32, 32]}})";
    std::ofstream(root + "/sprites/button.json") << R"({"border": [30, 30, 20, 20]})";
    std::ofstream(root + "/sprites/coin.json") << R"({"border": [20, 20, 0, 0]})";
    World world{WorldOptions{root, ""}};
    std::string error;
    auto button = world.Assets().Get<Sprite>("sprite/button", &error);
    ASSERT_TRUE(button) << error;
    // No button.png is written, so 96 by 64 can only come from the last two numbers of the atlas
    // entry.
    EXPECT_EQ(button->pixelSize, glm::ivec2(96, 64));
    EXPECT_EQ(button->border, glm::vec4(30, 30, 20, 20)) << "the border still comes from the file beside it";
    EXPECT_EQ(button->file, root + "/sprites/button.png") << "the renderer finds its place in the atlas by it";
    struct Case {
        const char* reference;
        const char* error;
    };
    // The coin's border needs 20 + 20 = 40 pixels but its atlas entry is 32 wide and high; the
    // star has neither an atlas entry nor a file.
    for (const Case c : {Case{"sprite/coin", "larger than the sprite"}, Case{"sprite/star", "not found"}}) {
        EXPECT_FALSE(world.Assets().Get<Sprite>(c.reference, &error)) << c.reference;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace Engine
