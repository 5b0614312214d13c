#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace Lumo::Bot {

/// A set of vehicle numbers of one level, as a fixed bit field.
///
/// The solver copies and compares these sets in every search step, so they are plain values
/// without allocation; a level may hold up to `Capacity` vehicles.
class VehicleSet {
public:
    /// Largest number of vehicles a level model takes.
    static constexpr std::size_t Capacity = 256;

    /// Adds vehicle `i`.
    void Insert(std::size_t i) { words[i / 64] |= std::uint64_t(1) << (i % 64); }
    /// Removes vehicle `i`.
    void Erase(std::size_t i) { words[i / 64] &= ~(std::uint64_t(1) << (i % 64)); }
    /// Whether vehicle `i` is in the set.
    bool Contains(std::size_t i) const { return (words[i / 64] >> (i % 64)) & 1u; }
    /// Whether the two sets share a vehicle.
    bool Intersects(const VehicleSet& other) const {
        for (std::size_t w = 0; w < kWords; ++w)
            if (words[w] & other.words[w]) return true;
        return false;
    }
    /// Whether the set is empty.
    bool Empty() const {
        for (std::uint64_t w : words)
            if (w) return false;
        return true;
    }
    /// Number of vehicles in the set.
    std::size_t Count() const {
        std::size_t n = 0;
        for (std::uint64_t w : words) n += static_cast<std::size_t>(__builtin_popcountll(w));
        return n;
    }
    /// A hash of the set's members.
    std::uint64_t Hash() const {
        std::uint64_t h = 0x9E3779B97F4A7C15ull;
        for (std::uint64_t w : words) h = (h ^ w) * 0x100000001B3ull + (h >> 29);
        return h;
    }
    /// Whether the two sets hold the same vehicles.
    bool operator==(const VehicleSet& other) const = default;

private:
    static constexpr std::size_t kWords = Capacity / 64;
    std::array<std::uint64_t, kWords> words{};
};

}  // namespace Lumo::Bot
