/*
 * Pins down how a material is read from JSON and how the asset store hands materials out. Parsing
 * is tested without a world, on accepted forms and on rejected ones with their complete messages;
 * the store is then asked for a file, for references it must refuse, and for an inline definition.
 * Failures come back as null with the reason in the error string.
 */
#include "engine/assets/Material.h"

#include "engine/assets/AssetStore.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

// The store adds the folder of the asset's kind to this root, so "material/Red" is looked up as
// materials/Red.json below it.
const std::string kAssets = LUMO_TEST_FIXTURES "/engine";

// An accepted JSON text together with the name and colour it must produce.
struct GoodMaterial {
    const char* json;
    std::string name;
    glm::vec4 color;
};

TEST(MaterialTest, ReadsNameAndColourInEitherForm) {
    const GoodMaterial cases[] = {
        {R"({"name": "Red", "color": [1, 0, 0, 1]})", "Red", {1, 0, 0, 1}},
        {R"({"color": "#00FF0080"})", "Fallback", {0, 1, 0, 128.0f / 255.0f}},
        {R"({"color": "#336699"})", "Fallback", {0.2f, 0.4f, 0.6f, 1}},
        {R"({"name": "Glass", "color": [0.5, 0.5, 1, 0.25]})", "Glass", {0.5f, 0.5f, 1, 0.25f}},
    };
    // Hex pairs are divided by 255: 0x33 is 51, which gives 0.2, and 0x80 is 128, about 0.502.
    // Without an alpha pair the colour is opaque, and without a name the fallback passed in is
    // used.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        std::string error;
        auto m = Material::FromJson(nlohmann::json::parse(c.json), "Fallback", error);
        ASSERT_NE(m, nullptr) << error;
        EXPECT_EQ(m->name, c.name);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(m->color[i], c.color[i], 1e-6f);
    }
}

TEST(MaterialTest, RejectsWhatIsNotAMaterial) {
    const std::pair<const char*, const char*> cases[] = {
        {R"([1, 0, 0, 1])", "a material is a JSON object, got a list"},
        {R"({"name": "Red"})", "color: missing"},
        {R"({"color": [1, 0, 0]})", "color: expected [r, g, b, a] or \"#RRGGBBAA\", got a list"},
        {R"({"color": "red"})", "color: \"red\" is not a colour (\"#RRGGBB\" or \"#RRGGBBAA\")"},
        {R"({"color": [1, 0, -0.5, 1]})", "color[2]: expected a number from 0 to 1, got -0.5"},
        {R"({"color": [1, 0, "0", 1]})", "color[2]: expected a number from 0 to 1, got \"0\""},
        {R"({"name": 3, "color": [1, 0, 0, 1]})", "name: expected a string, got an integer"},
        {R"({"color": [1, 0, 0, 1], "shine": 2})", "unknown key \"shine\""},
    };
    // Complete messages are compared, so a change of wording has to be made here too. Indices in
    // them count from zero: color[2] is the blue part.
    for (const auto& [json, expected] : cases) {
        SCOPED_TRACE(json);
        std::string error;
        EXPECT_EQ(Material::FromJson(nlohmann::json::parse(json), "X", error), nullptr);
        EXPECT_EQ(error, expected);
    }
}

TEST(MaterialTest, TheStoreLoadsMaterialFilesOnceAndNamesWhatIsMissing) {
    World world(WorldOptions{kAssets, ""});
    std::string error;
    auto red = world.Assets().Get<Material>("material/Red", &error);
    ASSERT_NE(red, nullptr) << error;
    EXPECT_EQ(red->name, "Red");
    EXPECT_EQ(red->assetName, "material/Red");
    // Compares the pointers, so an equal but newly loaded material would fail.
    EXPECT_EQ(world.Assets().Get<Material>("material/Red"), red);

    // Three different refusals follow: a well-formed reference without a file, a kind that does
    // not exist (the folder name "materials" instead of "material"), and a text with nothing
    // before its slash to name a kind.
    EXPECT_EQ(world.Assets().Get<Material>("material/Nope", &error), nullptr);
    EXPECT_EQ(error, "asset \"material/Nope\" not found (looked for " + kAssets + "/materials/Nope.json)");
    EXPECT_EQ(world.Assets().Get<Material>("materials/Red", &error), nullptr);
    EXPECT_EQ(error, "asset reference \"materials/Red\": unknown asset kind \"materials\"");
    EXPECT_EQ(world.Assets().Get<Material>("/etc/passwd", &error), nullptr);
    EXPECT_EQ(error, "asset reference \"/etc/passwd\" is not of the form kind/name");

    auto inlined = world.Assets().Inline<Material>(nlohmann::json::parse(R"({"color": "#FFFFFF"})"), &error);
    ASSERT_NE(inlined, nullptr) << error;
    EXPECT_EQ(inlined->color, glm::vec4(1));
    // An inline material has no file to be named after, so it gets this fixed placeholder.
    EXPECT_EQ(inlined->assetName, "material/(inline)");
}

}  // namespace
}  // namespace Engine
