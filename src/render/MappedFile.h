#pragma once

#include <cstddef>
#include <string>

namespace Engine {

/// A file's bytes mapped read-only into memory for as long as the object lives.
///
/// Only the pages read are brought in: a font collection of several megabytes of which a few
/// glyphs are drawn costs the start a few pages instead of reading (and zeroing) all of it.
class MappedFile {
public:
    MappedFile() = default;
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    /// Maps `path`; false with `error` set when it cannot be opened or mapped. An empty file maps
    /// to no bytes.
    bool Open(const std::string& path, std::string& error);
    /// The first byte (null when empty).
    const unsigned char* Data() const { return bytes; }
    /// Number of bytes.
    std::size_t Size() const { return size; }

private:
    const unsigned char* bytes = nullptr;
    std::size_t size = 0;
};

}  // namespace Engine
