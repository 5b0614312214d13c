#include "game/level/KeyShuffle.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <numeric>

namespace {

// Hands out the keys it was given, one per call.
struct FixedKeys {
    std::vector<int> keys;
    std::size_t next = 0;
    int Next() { return keys.at(next++); }
};

TEST(KeyShuffleTest, EachElementTakesTheNextKeyAndEqualKeysKeepTheirListOrder) {
    struct Case {
        const char* what;
        std::vector<int> keys;
        std::vector<char> expected;
    };
    const Case cases[] = {
        {"distinct keys sort ascending", {40, 10, 30, 20}, {'b', 'd', 'c', 'a'}},
        {"equal keys keep list order", {5, 3, 5, 1, 3}, {'d', 'b', 'e', 'a', 'c'}},
        {"all keys equal leave the list as it was", {7, 7, 7}, {'a', 'b', 'c'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<char> items;
        for (std::size_t i = 0; i < c.keys.size(); ++i) items.push_back(static_cast<char>('a' + i));
        FixedKeys random{c.keys};
        KeyShuffle::Shuffle(items, random);
        EXPECT_EQ(items, c.expected);
        EXPECT_EQ(random.next, c.keys.size()) << "one key per element";
    }
}

TEST(KeyShuffleTest, ASeededDealIsTheSameOnEveryRun) {
    // Seed 99 over twelve elements, as the game's generator deals it; level files rely on a seed
    // dealing the same colours on every build.
    std::vector<int> items(12);
    std::iota(items.begin(), items.end(), 0);
    Engine::SystemRandom random(99);
    KeyShuffle::Shuffle(items, random);
    EXPECT_EQ(items, (std::vector<int>{0, 2, 4, 9, 10, 5, 1, 3, 11, 7, 8, 6}));
}

TEST(KeyShuffleTest, EmptyAndSingleListsStayAsTheyAre) {
    Engine::SystemRandom random(1);
    std::vector<int> none;
    KeyShuffle::Shuffle(none, random);
    EXPECT_TRUE(none.empty());
    std::vector<int> one{7};
    KeyShuffle::Shuffle(one, random);
    EXPECT_EQ(one, std::vector<int>{7});
}

}  // namespace
