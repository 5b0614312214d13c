/*
 * Checks the seeded generator's ranges and that its numbers can be repeated, both from an explicit
 * seed and from the run-wide seed that generators built without one rely on. Each draw moves the
 * generator on, so the order of calls is part of every expected sequence.
 */
#include "engine/random/SystemRandom.h"

#include "engine/random/GlobalRandom.h"
#include "engine/random/SeedSource.h"

#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace {

// Returns ten numbers, eight plain draws and one from each ranged form. The slices in the run-wide
// test count on that ten.
std::vector<int> Draws(Engine::SystemRandom& r) {
    std::vector<int> out;
    for (int i = 0; i < 8; ++i) out.push_back(r.Next());
    out.push_back(r.Next(7));
    out.push_back(r.Next(-3, 3));
    return out;
}

TEST(SystemRandomTest, RangesStayInBoundsAndCoverThem) {
    Engine::SystemRandom r(12345);
    std::set<int> belowSeven;
    std::set<int> fromMinusTwo;
    for (int i = 0; i < 2000; ++i) {
        const int key = r.Next();
        EXPECT_GE(key, 0);
        EXPECT_LT(key, Engine::SystemRandom::KeyLimit);
        belowSeven.insert(r.Next(7));
        fromMinusTwo.insert(r.Next(-2, 2));
        const double d = r.NextDouble();
        EXPECT_GE(d, 0.0);
        EXPECT_LT(d, 1.0);
    }
    EXPECT_EQ(belowSeven, (std::set<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(fromMinusTwo, (std::set<int>{-2, -1, 0, 1}));
    // An empty range gives its lower end.
    EXPECT_EQ(r.Next(5, 5), 5);
    EXPECT_EQ(r.Next(0), 0);
    // The span of this range is 4294967295, too large for an int, so the width has to be worked
    // out in a wider type. The lowest int is written as a subtraction because 2147483648 does not
    // fit in an int.
    const int wide = r.Next(-2147483647 - 1, 2147483647);
    EXPECT_LT(wide, 2147483647);
}

TEST(SystemRandomTest, SameSeedGivesSameNumbers) {
    Engine::SystemRandom a(99);
    Engine::SystemRandom b(99);
    Engine::SystemRandom c(100);
    const auto first = Draws(a);
    EXPECT_EQ(first, Draws(b));
    EXPECT_NE(first, Draws(c));
}

TEST(SystemRandomTest, RunWideSeedMakesFreshGeneratorsAndGlobalDrawsRepeat) {
    auto run = [] {
        // Setting the seed again starts the run over, so both calls of this lambda begin in the
        // same state.
        Engine::SeedSource::SetSeed(2024);
        Engine::SystemRandom first;
        Engine::SystemRandom second;
        std::vector<int> out = Draws(first);
        const auto more = Draws(second);
        out.insert(out.end(), more.begin(), more.end());
        out.push_back(Engine::GlobalRandom::Range(0, 1000000));
        return out;
    };
    const auto once = run();
    EXPECT_EQ(once, run());
    // Two fresh generators in one run get different seeds.
    EXPECT_NE(std::vector<int>(once.begin(), once.begin() + 10), std::vector<int>(once.begin() + 10, once.end() - 1));
    // The seed stays known, so a run can say how to repeat it; drawing does not change it.
    EXPECT_EQ(Engine::SeedSource::RunSeed(), 2024u);
}

TEST(SystemRandomTest, KnownSequenceIsTheSameOnEveryToolchain) {
    // Pinned draws: the web build's standard library must give the same numbers as this one.
    Engine::SystemRandom r(1);
    // These draws share one generator, so adding, removing or reordering one changes those after
    // it.
    EXPECT_EQ(r.Next(), 2146691623);
    EXPECT_EQ(r.Next(10), 2);
    EXPECT_EQ(r.Next(-5, 5), -5);
    EXPECT_DOUBLE_EQ(r.NextDouble(), 0.02102422841672702);

    Engine::SeedSource::SetSeed(1);
    EXPECT_EQ(Engine::GlobalRandom::Range(0, 1000), 106);
    EXPECT_FLOAT_EQ(Engine::GlobalRandom::Value(), 0.450302601f);
    EXPECT_EQ(Engine::SystemRandom().Next(), 1821237625);
}

}  // namespace
