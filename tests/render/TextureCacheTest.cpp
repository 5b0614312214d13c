// Pictures are drawn with premultiplied alpha: each colour byte times alpha, rounded to the nearest.

#include "render/TextureCache.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(TextureCacheTest, PremultiplyingRoundsEachColourTimesAlpha) {
    struct Case {
        std::vector<unsigned char> straight, premultiplied;
    };
    const std::vector<Case> cases = {
        {{200, 100, 7, 255}, {200, 100, 7, 255}},
        {{200, 100, 7, 0}, {0, 0, 0, 0}},
        {{255, 128, 1, 128}, {128, 64, 1, 128}},
        {{255, 255, 255, 1}, {1, 1, 1, 1}},
        {{10, 20, 30, 254, 90, 60, 30, 51}, {10, 20, 30, 254, 18, 12, 6, 51}},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> rgba = c.straight;
        Engine::TextureCache::Premultiply(rgba);
        EXPECT_EQ(rgba, c.premultiplied);
    }
}

}  // namespace
