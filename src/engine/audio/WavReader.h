#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

class AudioClip;

/// Reads RIFF/WAVE files into audio clips.
///
/// Understands the "fmt " chunk for integer PCM (8-bit unsigned, 16, 24 and 32-bit signed),
/// 32-bit IEEE float and the extensible format carrying either, skips other chunks, and checks
/// every size against the bytes present, so a damaged file is refused with a clear message
/// instead of being read past its end.
class WavReader {
public:
    /// Fills `clip`'s rate, channels, samples and length from the bytes of a WAV file; false and
    /// `error` set when the bytes are not a WAV file this reader understands.
    static bool Read(const std::vector<std::uint8_t>& bytes, AudioClip& clip, std::string& error);
    /// Reads the file at `path` the same way.
    static bool ReadFile(const std::string& path, AudioClip& clip, std::string& error);
};

}  // namespace Engine
