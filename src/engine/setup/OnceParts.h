#pragma once

#include <array>
#include <cstddef>

namespace Engine {

/// A program's start-up work in parts, each run at most once: a start can spread the work over
/// turns (the browser's module compiles each function on its first call, so a part's cost includes
/// its first calls' compilation), and calling a part again, or the whole, changes nothing.
template <std::size_t N>
class OnceParts {
public:
    explicit constexpr OnceParts(std::array<void (*)(), N> parts) : parts(parts) {}

    /// Runs part `part` unless it has run already or is out of range.
    void Run(int part) {
        if (part < 0 || static_cast<std::size_t>(part) >= N || done[static_cast<std::size_t>(part)]) return;
        done[static_cast<std::size_t>(part)] = true;
        parts[static_cast<std::size_t>(part)]();
    }

    /// Runs the parts not run yet, in order.
    void RunAll() {
        for (std::size_t part = 0; part < N; ++part) Run(static_cast<int>(part));
    }

private:
    std::array<void (*)(), N> parts;
    std::array<bool, N> done{};
};

}  // namespace Engine
