#include "render/MipChain.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

/// Where a pixel of a level `to` pixels wide samples the level `from` pixels wide: the first of
/// the two pixels it mixes and the second's weight in 1/256 steps.
struct Tap {
    int first, second, weight;
};

std::vector<Tap> Taps(int from, int to) {
    std::vector<Tap> taps(static_cast<std::size_t>(to));
    for (int i = 0; i < to; ++i) {
        // Float, as the sampler computes it, so the weights round the same way.
        const float at = (static_cast<float>(i) + 0.5f) * static_cast<float>(from) / static_cast<float>(to) - 0.5f;
        const float floor = std::floor(at);
        const int first = static_cast<int>(floor);
        taps[static_cast<std::size_t>(i)] = {std::clamp(first, 0, from - 1), std::clamp(first + 1, 0, from - 1),
                                             static_cast<int>(std::lround((at - floor) * 256.0f))};
    }
    return taps;
}

int Mix(int a, int b, int weight) { return (a * (256 - weight) + b * weight + 128) >> 8; }

}  // namespace

MipChain::Level MipChain::Next(int width, int height, const std::uint8_t* rgba) {
    Level next;
    next.width = std::max(width / 2, 1);
    next.height = std::max(height / 2, 1);
    next.rgba.resize(static_cast<std::size_t>(next.width) * next.height * 4);
    const std::vector<Tap> columns = Taps(width, next.width), rows = Taps(height, next.height);
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    std::uint8_t* out = next.rgba.data();
    for (const Tap& row : rows) {
        const std::uint8_t* top = rgba + static_cast<std::size_t>(row.first) * stride;
        const std::uint8_t* bottom = rgba + static_cast<std::size_t>(row.second) * stride;
        for (const Tap& column : columns) {
            const std::size_t left = static_cast<std::size_t>(column.first) * 4;
            const std::size_t right = static_cast<std::size_t>(column.second) * 4;
            for (int c = 0; c < 4; ++c) {
                const int upper = Mix(top[left + c], top[right + c], column.weight);
                const int lower = Mix(bottom[left + c], bottom[right + c], column.weight);
                *out++ = static_cast<std::uint8_t>(Mix(upper, lower, row.weight));
            }
        }
    }
    return next;
}

}  // namespace Engine
