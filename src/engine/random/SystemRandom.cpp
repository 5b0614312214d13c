#include "engine/random/SystemRandom.h"

#include "engine/random/SeedSource.h"

namespace Engine {

SystemRandom::SystemRandom() : engine(SeedSource::NextSeed()) {}

SystemRandom::SystemRandom(std::uint64_t seed) : engine(seed) {}

int SystemRandom::Next() { return Next(0, KeyLimit); }

int SystemRandom::Next(int maxExclusive) { return Next(0, maxExclusive); }

int SystemRandom::Next(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Rejecting the top partial block of 2^64 keeps every value of the span equally likely.
    const std::uint64_t limit = std::uint64_t(0) - (std::uint64_t(0) - span) % span;
    std::uint64_t draw = engine();
    while (limit != 0 && draw >= limit) draw = engine();
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(draw % span));
}

double SystemRandom::NextDouble() {
    // The top 53 bits fill a double's mantissa exactly, so 1.0 is never reached.
    return static_cast<double>(engine() >> 11) * 0x1.0p-53;
}

}  // namespace Engine
