#include "game/level/KeyShuffle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace {

TEST(KeyShuffleTest, SortsByOneKeyPerElementDrawnInListOrder) {
    std::vector<int> items(12);
    std::iota(items.begin(), items.end(), 0);
    Engine::SystemRandom keys(99);
    std::vector<std::pair<int, int>> expected;
    for (int i : items) expected.emplace_back(keys.Next(), i);
    std::stable_sort(expected.begin(), expected.end(), [](auto& a, auto& b) { return a.first < b.first; });

    Engine::SystemRandom random(99);
    KeyShuffle::Shuffle(items, random);
    for (std::size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i], expected[i].second);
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
