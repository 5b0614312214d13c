#pragma once

#include <cstdint>
#include <optional>

namespace Engine {

/// Where every fresh random seed of the run comes from.
///
/// Without a run-wide seed each draw comes from the system's entropy. Once SetSeed() has been
/// called, every later seed is drawn from one generator seeded with it, and the global generator is
/// reseeded as well, so that a run started with `--seed N` repeats exactly.
class SeedSource {
public:
    /// Makes the rest of the run reproducible from `seed`, reseeding the global generator too.
    static void SetSeed(std::uint64_t seed);
    /// The seed last given to SetSeed(), which a run repeats from; none without one.
    static std::optional<std::uint64_t> RunSeed();
    /// Draws a fresh seed: from the run-wide generator when seeded, otherwise from system entropy.
    static std::uint64_t NextSeed();
};

}  // namespace Engine
