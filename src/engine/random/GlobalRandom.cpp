/*
 * Serves random numbers from one lazily created generator guarded by a mutex. Both Range overloads
 * and Value go through Draw, one 32-bit step of the engine, while Reseed swaps in a newly seeded
 * engine.
 */
#include "engine/random/GlobalRandom.h"

#include "engine/random/SeedSource.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <random>

namespace Engine {

namespace {

struct GlobalState {
    std::mutex mutex;
    std::optional<std::mt19937> engine;
};

GlobalState& State() {
    static GlobalState state;
    return state;
}

std::mt19937 MakeEngine() {
    const std::uint64_t seed = SeedSource::NextSeed();
    // Folds both halves of the seed into 32 bits, so the high half matters too: high 1 and low 2
    // give 3.
    return std::mt19937(static_cast<std::uint32_t>(seed ^ (seed >> 32)));
}

// Callers hold the state's mutex.
std::uint32_t Draw(GlobalState& s) {
    if (!s.engine) s.engine.emplace(MakeEngine());
    return static_cast<std::uint32_t>((*s.engine)());
}

}  // namespace

int GlobalRandom::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened before subtracting, since the full int range does not fit in an int. For a span of
    // 10 the limit below is 4294967290, so the top six draws are rejected.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Rejecting the top partial block of 2^32 keeps every value of the span equally likely.
    const std::uint64_t limit = (std::uint64_t(1) << 32) - (std::uint64_t(1) << 32) % span;
    GlobalState& s = State();
    std::lock_guard lock(s.mutex);
    std::uint64_t draw = Draw(s);
    while (draw >= limit) draw = Draw(s);
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(draw % span));
}

float GlobalRandom::Range(float min, float max) {
    const double t = static_cast<double>(Value());
    // Computed in double so that the difference of two huge floats cannot overflow.
    const double value = static_cast<double>(min) + (static_cast<double>(max) - min) * t;
    return static_cast<float>(value);
}

float GlobalRandom::Value() {
    GlobalState& s = State();
    std::lock_guard lock(s.mutex);
    // Dividing by the largest draw rather than 2^32 lets both 0 and 1 come up.
    return static_cast<float>(static_cast<double>(Draw(s)) / 4294967295.0);
}

void GlobalRandom::Reseed() {
    std::mt19937 fresh = MakeEngine();
    GlobalState& s = State();
    std::lock_guard lock(s.mutex);
    s.engine.emplace(fresh);
}

}  // namespace Engine
