#pragma once

#include "engine/random/SystemRandom.h"

#include <algorithm>
#include <utility>
#include <vector>

/// The game's one way of shuffling a list: each element takes a random non-negative 31-bit key,
/// drawn in list order, and the list is sorted ascending by key with a stable sort, so equal keys
/// keep their list order.
///
/// The colour deals use it with a generator made for the deal, so every deal is unrelated to the
/// one before.
class KeyShuffle {
public:
    /// Shuffles `items` in place with keys drawn from `random` (an Engine::SystemRandom in the
    /// game; anything with `int Next()` will do).
    template <typename T, typename Random = Engine::SystemRandom>
    static void Shuffle(std::vector<T>& items, Random& random) {
        std::vector<std::pair<int, T>> keyed;
        keyed.reserve(items.size());
        for (auto& item : items) keyed.emplace_back(random.Next(), std::move(item));
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (std::size_t i = 0; i < items.size(); ++i) items[i] = std::move(keyed[i].second);
    }
};
