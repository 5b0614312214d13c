/*
 * Hands out seeds: successive values of a 64-bit generator once a run seed is set, otherwise fresh
 * values from the system's entropy source.
 */
#include "engine/random/SeedSource.h"

#include "engine/random/GlobalRandom.h"

#include <mutex>
#include <optional>
#include <random>

namespace Engine {

namespace {

struct SeedState {
    std::mutex mutex;
    std::optional<std::mt19937_64> seeded;
    std::optional<std::uint64_t> runSeed;
};

SeedState& State() {
    static SeedState state;
    return state;
}

}  // namespace

void SeedSource::SetSeed(std::uint64_t seed) {
    {
        SeedState& s = State();
        std::lock_guard lock(s.mutex);
        s.seeded.emplace(seed);
        s.runSeed = seed;
    }
    // Runs after the lock is released, because Reseed calls NextSeed, which takes the same
    // non-recursive mutex and would deadlock. It also consumes the new sequence's next value.
    GlobalRandom::Reseed();
}

std::optional<std::uint64_t> SeedSource::RunSeed() {
    SeedState& s = State();
    std::lock_guard lock(s.mutex);
    return s.runSeed;
}

std::uint64_t SeedSource::NextSeed() {
    SeedState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.seeded) return (*s.seeded)();
    std::random_device entropy;
    const std::uint64_t high = entropy();
    return (high << 32) ^ entropy();
}

}  // namespace Engine
