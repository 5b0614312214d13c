#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

/// The whole of `file` as it is stored, byte for byte; empty when it cannot be read.
inline std::string ReadFileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
