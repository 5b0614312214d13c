/*
 * Hands made-up command lines to the option parser and checks the fields and error texts that come
 * back. A full line of valid options, an empty line and a table of bad ones cover accepted values,
 * defaults and rejections. Bad input is expected to show up as entries in `errors`, so each test
 * looks at that list as well as at any values.
 */
#include "platform/GameOptions.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Takes `args` by value because the program name goes in front, where a real argv has it. The
// pointers are gathered only after that insert, which may move the strings. They die on return, so
// the options must not point into them.
Engine::GameOptions Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "lumopark");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return Engine::GameOptions::Parse(static_cast<int>(argv.size()), argv.data());
}

TEST(GameOptionsTest, ReadsTheCaptureOptionsBesideTheCommonOnes) {
    Engine::GameOptions o = Parse({"--offscreen",  "--screenshot", "out.png",   "--at",   "2.5",
                                   "--size",       "270x480",      "--script",  "s.txt",  "--stats",
                                   "--font",       "f.ttc",        "--gl-core", "--seed", "7",
                                   "--scene-file", "x.json",       "--samples", "2",      "--expand-instances"});
    EXPECT_TRUE(o.errors.empty()) << o.errors.front();
    EXPECT_TRUE(o.offscreen);
    EXPECT_EQ(o.screenshot, "out.png");
    // Stops the test here if the time is missing, since the next line dereferences the optional.
    ASSERT_TRUE(o.at);
    EXPECT_DOUBLE_EQ(*o.at, 2.5);
    EXPECT_EQ(o.width, 270);
    EXPECT_EQ(o.height, 480);
    EXPECT_EQ(o.script, "s.txt");
    EXPECT_TRUE(o.stats);
    EXPECT_EQ(o.font, "f.ttc");
    EXPECT_TRUE(o.glCore);
    EXPECT_EQ(o.common.seed, 7u);
    EXPECT_EQ(o.common.sceneFile, "x.json");
    EXPECT_EQ(o.samples, 2);
    EXPECT_TRUE(o.expandInstances);
}

TEST(GameOptionsTest, DefaultsToAPortraitWindowThatRunsUntilClosed) {
    Engine::GameOptions o = Parse({});
    EXPECT_TRUE(o.errors.empty());
    EXPECT_FALSE(o.offscreen);
    EXPECT_EQ(o.width, 540);
    EXPECT_EQ(o.height, 960);
    EXPECT_FALSE(o.at);
    EXPECT_FALSE(o.samples);
    EXPECT_FALSE(o.expandInstances);
}

TEST(GameOptionsTest, BadValuesAreReportedOneLineEach) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // `--screenshot a.png` is well formed by itself and fails only for want of `--at`; `--script`
    // fails because the line ends before its value.
    const Case cases[] = {
        {{"--size", "540"}, "--size needs"},        {{"--size", "10x10"}, "--size needs"},
        {{"--size", "540x960px"}, "--size needs"},  {{"--at", "-1"}, "--at needs"},
        {{"--at", "soon"}, "--at needs"},           {{"--screenshot", "a.png"}, "--screenshot needs --at"},
        {{"--script"}, "--script needs a value"},   {{"--fullscreen"}, "unknown option \"--fullscreen\""},
        {{"--seed", "x"}, "--seed needs"},          {{"--samples", "3"}, "--samples needs 1, 2, 4 or 8, got \"3\""},
        {{"--samples", "four"}, "--samples needs"},
    };
    for (const Case& c : cases) {
        Engine::GameOptions o = Parse(c.args);
        // Exactly one error, so a bad value may not set off a second message. It also guards
        // `errors[0]` below; a failure ends the whole test, leaving later cases unrun.
        ASSERT_EQ(o.errors.size(), 1u) << c.args.front();
        EXPECT_NE(o.errors[0].find(c.message), std::string::npos) << o.errors[0];
    }
}

}  // namespace
