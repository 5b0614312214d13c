/*
 * Checks how a font file is chosen and what happens when it cannot be used. A path that is
 * requested or named by LUMO_FONT is final: if the file is missing, the result is empty and the
 * error names where the path came from, with no fall back to the system's fonts. FontFace::Load
 * reports failure by returning false and gives the reason in the error string.
 */
#include "render/FontLocator.h"

#include "render/FontFace.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using Engine::FontLocator;

TEST(FontLocatorTest, ASystemCjkFontIsFoundAndHasTheGameCharacters) {
    std::string error;
    std::string file = FontLocator::Find("", error);
    ASSERT_FALSE(file.empty()) << error;
    Engine::FontFace face;
    ASSERT_TRUE(face.Load(file, error)) << error;
    for (char32_t c : std::u32string(U"关卡洗牌没有足够的金币!")) EXPECT_TRUE(face.HasGlyph(c)) << static_cast<int>(c);
}

TEST(FontLocatorTest, ARequestedFileWinsAndMustExist) {
    std::string error;
    std::string system = FontLocator::FirstExisting(FontLocator::SystemCandidates());
    ASSERT_FALSE(system.empty());
    EXPECT_EQ(FontLocator::Find(system, error), system);
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(FontLocator::Find("/no/such/font.ttf", error), "");
    EXPECT_NE(error.find("/no/such/font.ttf"), std::string::npos);
    EXPECT_NE(error.find("--font"), std::string::npos);
}

TEST(FontLocatorTest, TheEnvironmentCanNameTheFont) {
    setenv("LUMO_FONT", "/no/such/env-font.ttc", 1);
    std::string error;
    EXPECT_EQ(FontLocator::Find("", error), "");
    EXPECT_NE(error.find("LUMO_FONT"), std::string::npos);
    // The environment belongs to the whole process, so a variable left set would mislead later
    // searches with an empty request.
    unsetenv("LUMO_FONT");
}

TEST(FontLocatorTest, NoCandidateLeavesNothingFound) {
    EXPECT_EQ(FontLocator::FirstExisting({"/no/a.ttf", "/no/b.ttc"}), "");
}

TEST(FontFaceTest, AFileThatIsNoFontIsRefused) {
    const std::string file = testing::TempDir() + "not-a-font.ttf";
    // The unnamed stream closes at the end of this statement, so the words are in the file before
    // Load reads it.
    std::ofstream(file) << "plain words, not glyphs";
    Engine::FontFace face;
    std::string error;
    EXPECT_FALSE(face.Load(file, error));
    EXPECT_FALSE(face.Loaded());
    EXPECT_NE(error.find("not a TrueType"), std::string::npos) << error;
    EXPECT_FALSE(face.Load("/no/such/file.ttf", error));
    EXPECT_NE(error.find("cannot be opened"), std::string::npos) << error;
}

}  // namespace
