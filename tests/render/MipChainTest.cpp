/*
 * Checks how a picture is reduced to the next, smaller mip level. A case lists the values of one
 * channel, Picture spreads them over four channels, and MipChain::Next gets the raw bytes with the
 * size. The size and bytes of the returned level are then compared exactly, so a rounding error of
 * one fails.
 */
#include "render/MipChain.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using Engine::MipChain;

/// A picture of one channel's values; the other three channels hold 0, 255 and the value again.
std::vector<std::uint8_t> Picture(const std::vector<int>& values) {
    std::vector<std::uint8_t> rgba;
    for (int v : values)
        for (int c : {v, 0, 255, v}) rgba.push_back(static_cast<std::uint8_t>(c));
    return rgba;
}

TEST(MipChainTest, EachLevelIsTheOneAboveAtHalfSizeFilteredLinearly) {
    struct Case {
        const char* what;
        int width, height;
        std::vector<int> values;
        int nextWidth, nextHeight;
        std::vector<int> next;
    };
    // In the first case the rows give 127.5, rounded to 128, and 255; these mix to 191.5, rounded
    // to 192, where rounding the mean once would give 191. From five to two, the first new centre
    // falls at 0.5 * 2.5 - 0.5 = 0.75, so it takes a quarter of 0 and three quarters of 100.
    const Case cases[] = {
        {"four pixels mix along the rows, then down, each step rounded (the mean is 191.25)",
         2,
         2,
         {0, 255, 255, 255},
         1,
         1,
         {192}},
        {"a half rounds up", 2, 2, {0, 1, 0, 1}, 1, 1, {1}},
        {"an even row halves pair by pair", 4, 1, {10, 20, 200, 100}, 2, 1, {15, 150}},
        {"three pixels become the middle one", 3, 1, {0, 90, 180}, 1, 1, {90}},
        {"five to two mixes at 0.75 and 0.25", 5, 1, {0, 100, 0, 100, 0}, 2, 1, {75, 75}},
        {"a column keeps one pixel of width", 1, 4, {0, 64, 128, 255}, 1, 2, {32, 192}},
        {"a one-pixel-high row stays one high", 2, 1, {40, 60}, 1, 1, {50}},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> rgba = Picture(c.values);
        const MipChain::Level level = MipChain::Next(c.width, c.height, rgba.data());
        EXPECT_EQ(level.width, c.nextWidth) << c.what;
        EXPECT_EQ(level.height, c.nextHeight) << c.what;
        EXPECT_EQ(level.rgba, Picture(c.next)) << c.what;
    }
}

}  // namespace
