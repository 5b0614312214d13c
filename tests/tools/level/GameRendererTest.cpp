/*
 * Runs the render command on a good level, once with the game binary in reach and once without.
 * The first run must leave a real picture; the second must fail with a message and leave no file.
 */
#include "GameRenderer.h"

#include "tools/ToolProcess.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

const std::string kAssets = LUMO_TEST_FIXTURES "/tools";

TEST(RenderCommand, WritesThePictureTheGameDrawsAtTheLevelStart) {
    // The picture is drawn by the game's own binary, so without one there is nothing to test.
    if (Lumo::Tools::GameRenderer::FindBinary(LUMO_LEVEL_BINARY).empty()) GTEST_SKIP() << "no lumopark binary built";
    const fs::path png = ToolProcess::TempDir("render") / "good.png";
    const ToolProcess::Result run =
        ToolProcess::Run("'" LUMO_LEVEL_BINARY "' render '" + kAssets + "/scenes/good.json' --out '" + png.string() +
                         "' --at 1 --size 270x480");
    ASSERT_EQ(run.status, 0) << run.output;
    std::ifstream in(png, std::ios::binary);
    char signature[8] = {};
    in.read(signature, 8);
    // A PNG file starts with a non-text byte followed by the letters PNG, hence the offset of 1.
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    EXPECT_GT(fs::file_size(png), 1000u);
}

TEST(RenderCommand, SaysSoWhenTheGameBinaryIsMissing) {
    const fs::path png = ToolProcess::TempDir("render") / "none.png";
    const ToolProcess::Result run =
        ToolProcess::Run("LUMOPARK_BINARY=/nonexistent/lumopark '" LUMO_LEVEL_BINARY "' render '" + kAssets +
                             "/scenes/good.json' --out '" + png.string() + "'",
                         "", true);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("the game binary lumopark was not found"), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(png));
}

}  // namespace
