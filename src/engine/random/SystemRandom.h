#pragma once

#include <cstdint>
#include <random>

namespace Engine {

/// A pseudo-random generator owned by whoever creates it, like a language runtime's own generator.
///
/// A default-constructed one takes a fresh seed from SeedSource, so it is unpredictable in a normal
/// run and reproducible under a run-wide seed. The ranges are computed with explicit integer math
/// on a 64-bit Mersenne Twister, so the same seed gives the same numbers with every standard
/// library.
class SystemRandom {
public:
    /// Largest value plus one that Next() can return: 2^31 - 1.
    static constexpr int KeyLimit = 2147483647;

    /// Creates a generator with a fresh seed from SeedSource::NextSeed().
    SystemRandom();
    /// Creates a generator with the given seed.
    explicit SystemRandom(std::uint64_t seed);

    /// Uniform integer in [0, 2^31 - 1).
    int Next();
    /// Uniform integer in [0, maxExclusive); 0 when maxExclusive <= 0.
    int Next(int maxExclusive);
    /// Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Next(int minInclusive, int maxExclusive);
    /// Uniform real number in [0, 1).
    double NextDouble();

private:
    std::mt19937_64 engine;
};

}  // namespace Engine
