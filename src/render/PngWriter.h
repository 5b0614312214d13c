#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

/// Writes captured frames as PNG files (stb_image_write).
class PngWriter {
public:
    /// Writes `rgba` (rows from the top, 4 bytes per pixel) as an opaque RGB PNG; false and
    /// `error` set when the file cannot be written.
    static bool Write(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
                      std::string& error);
};

}  // namespace Engine
