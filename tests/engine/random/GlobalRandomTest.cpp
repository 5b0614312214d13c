/*
 * Seeds the run and then checks many global draws: they must stay within their ends and, for whole
 * numbers, reach every value allowed.
 */
#include "engine/random/GlobalRandom.h"

#include "engine/random/SeedSource.h"

#include <gtest/gtest.h>
#include <set>

namespace {

TEST(GlobalRandomTest, ValueStaysInClosedUnitInterval) {
    Engine::SeedSource::SetSeed(7);
    double sum = 0.0;
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        const float v = Engine::GlobalRandom::Value();
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 1.0f);
        sum += v;
    }
    // The mean of 20000 even draws strays by about 0.002, so 0.02 leaves ample room.
    EXPECT_NEAR(sum / n, 0.5, 0.02);
}

TEST(GlobalRandomTest, RangesHonourTheirEnds) {
    Engine::SeedSource::SetSeed(8);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        seen.insert(Engine::GlobalRandom::Range(25, 50));
        const float f = Engine::GlobalRandom::Range(-90.0f, 90.0f);
        EXPECT_GE(f, -90.0f);
        EXPECT_LE(f, 90.0f);
    }
    // The upper end is left out for integers: 25 to 49 makes 25 values.
    EXPECT_EQ(seen.size(), 25u);
    EXPECT_EQ(*seen.begin(), 25);
    EXPECT_EQ(*seen.rbegin(), 49);
    EXPECT_EQ(Engine::GlobalRandom::Range(3, 3), 3);
    // An empty or reversed range returns its first argument.
    EXPECT_EQ(Engine::GlobalRandom::Range(4, 1), 4);
    EXPECT_EQ(Engine::GlobalRandom::Range(2.5f, 2.5f), 2.5f);
}

}  // namespace
