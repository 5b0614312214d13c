#pragma once

namespace Engine {

/// The engine's one global uniform random generator, shared by every caller in the process.
///
/// It is seeded from SeedSource on first use and again whenever a run-wide seed is set, so a seeded
/// run repeats exactly. The draws use a 32-bit Mersenne Twister with explicit integer math, giving
/// the same numbers with every standard library.
class GlobalRandom {
public:
    /// Uniform integer in [minInclusive, maxExclusive); minInclusive when maxExclusive <= minInclusive.
    static int Range(int minInclusive, int maxExclusive);
    /// Uniform real number between min and max, both ends included.
    static float Range(float min, float max);
    /// Uniform real number in [0, 1], both ends included.
    static float Value();
    /// Replaces the generator's state with one drawn from SeedSource::NextSeed().
    static void Reseed();
};

}  // namespace Engine
