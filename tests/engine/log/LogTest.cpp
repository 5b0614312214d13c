/*
 * Checks the log's running count, its bounded list of entries and Since, which returns the texts
 * from a running index onwards. The log is static state shared by all tests in the process, so the
 * fixture empties it and silences the echo before each test, then empties it and turns the echo on
 * again afterwards.
 */
#include "engine/log/Log.h"

#include <gtest/gtest.h>

namespace {

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetEcho(false);
        Engine::Log::Clear();
    }
    void TearDown() override {
        Engine::Log::Clear();
        Engine::Log::SetEcho(true);
    }
};

TEST_F(LogTest, CountsLinesAndKeepsLevels) {
    Engine::Log::Write("All Slots are Full");
    Engine::Log::Warning("careful");
    Engine::Log::Error("broken");

    EXPECT_EQ(Engine::Log::Count(), 3u);
    const auto& entries = Engine::Log::Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].level, Engine::LogLevel::Info);
    EXPECT_EQ(entries[0].text, "All Slots are Full");
    EXPECT_EQ(entries[1].level, Engine::LogLevel::Warning);
    EXPECT_EQ(entries[1].text, "careful");
    EXPECT_EQ(entries[2].level, Engine::LogLevel::Error);
    EXPECT_EQ(Engine::Log::Since(1), (std::vector<std::string>{"careful", "broken"}));
    // An index at or past the count gives an empty list, not an error.
    EXPECT_TRUE(Engine::Log::Since(3).empty());
    EXPECT_TRUE(Engine::Log::Since(10).empty());
}

TEST_F(LogTest, FlattensLineBreaksIntoSpaces) {
    Engine::Log::Write("first\nsecond\r\nthird");

    EXPECT_EQ(Engine::Log::Count(), 1u);
    // Each line break character becomes its own space, so "\r\n" leaves two.
    EXPECT_EQ(Engine::Log::Since(0), (std::vector<std::string>{"first second  third"}));
}

TEST_F(LogTest, EchoWritesOneLineToStderr) {
    // SetUp switched the echo off, so it has to come back on before the capture.
    Engine::Log::SetEcho(true);
    ::testing::internal::CaptureStderr();
    Engine::Log::Warning("<color=yellow>Warning: Only One Slot Left</color>\nnext");
    const std::string echoed = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(echoed, "<color=yellow>Warning: Only One Slot Left</color> next\n");
}

TEST_F(LogTest, StaysBoundedWhileCountKeepsGrowing) {
    // Five lines more than the log keeps, so the oldest must go. Since still counts from the first
    // line ever written, which is why total - 2 finds the last two.
    const std::size_t total = Engine::Log::MaxKept + 5;
    for (std::size_t i = 0; i < total; ++i) Engine::Log::Write(std::to_string(i));

    EXPECT_EQ(Engine::Log::Count(), total);
    EXPECT_LE(Engine::Log::Entries().size(), Engine::Log::MaxKept);
    EXPECT_EQ(Engine::Log::Entries().back().text, std::to_string(total - 1));
    EXPECT_EQ(Engine::Log::Since(total - 2),
              (std::vector<std::string>{std::to_string(total - 2), std::to_string(total - 1)}));
    // An index that has been dropped yields whatever is still kept.
    EXPECT_EQ(Engine::Log::Since(0).size(), Engine::Log::Entries().size());
}

}  // namespace
