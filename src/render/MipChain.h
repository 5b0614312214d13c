#pragma once

#include <cstdint>
#include <vector>

namespace Engine {

/// The smaller pictures of a texture's mipmap chain, made on the CPU.
///
/// Each level is the one above it drawn at half its size (rounded down, at least one pixel) with
/// linear filtering, as a GPU's own mipmap generation does it: every pixel samples the level
/// above at its centre, weighting the four nearest pixels with weights of 1/256 steps, first
/// along the row and then down the column, and rounding each step to the nearest. This is what
/// Mesa's software rasteriser computes, byte for byte, so pictures look the same as with
/// glGenerateMipmap there, which costs that driver a shader compile on first use.
class MipChain {
public:
    /// A picture of RGBA bytes, rows from the top.
    struct Level {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> rgba;
    };

    /// The level below `width` × `height` pixels of `rgba`, which must be larger than 1 × 1.
    static Level Next(int width, int height, const std::uint8_t* rgba);
};

}  // namespace Engine
