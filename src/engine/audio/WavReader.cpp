/*
 * Decodes WAV bytes into interleaved 16-bit samples. ReadFile loads a file of bounded size and
 * passes it to Read, which walks the chunks, noting the format and where the sample data lies, and
 * checks the two against each other only after the walk. ConvertSample then brings each sample,
 * whatever its stored width, to 16 bits. The clip is written after the last check, so a refused
 * file leaves it as it was.
 */
#include "engine/audio/WavReader.h"

#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace Engine {

namespace {

// Refuses files no game sound would reach (a 256 MB clip is ~25 minutes of CD-quality stereo),
// so a wrong path cannot make us allocate without bound.
constexpr std::uintmax_t kMaxFileBytes = 256u * 1024u * 1024u;

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
// Not a sample format itself: it says that the real code stands further on in the format chunk,
// where Read fetches it.
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// Built from single bytes, so neither the host's byte order nor the address's alignment matters:
// 34 12 gives 0x1234.
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// Each byte is widened before its shift; a top byte of 0x80 or more shifted by 24 as a plain int
// would not fit.
std::uint32_t U32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::int16_t FromFloat(double v) {
    v = std::clamp(v, -1.0, 1.0);
    return static_cast<std::int16_t>(std::lround(v * 32767.0));
}

// Relies on Read having let through only PCM of 8, 16, 24 or 32 bits and float of 32 or 64. That
// is why float that is not 32-bit is taken as 64-bit, and why the switch's default means 32-bit
// PCM.
std::int16_t ConvertSample(const std::uint8_t* p, std::uint16_t format, std::uint16_t bits) {
    if (format == kFormatFloat) {
        if (bits == 32) {
            float f;
            const std::uint32_t raw = U32(p);
            std::memcpy(&f, &raw, sizeof f);
            // NaN would pass through the clamp unchanged and has no defined rounding, so
            // non-finite samples become silence.
            return FromFloat(std::isfinite(f) ? f : 0.0);
        }
        const std::uint64_t raw = static_cast<std::uint64_t>(U32(p)) | (static_cast<std::uint64_t>(U32(p + 4)) << 32);
        double d;
        std::memcpy(&d, &raw, sizeof d);
        return FromFloat(std::isfinite(d) ? d : 0.0);
    }
    switch (bits) {
        case 8:
            // 8-bit samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255
            // becomes 32512.
            return static_cast<std::int16_t>((static_cast<int>(p[0]) - 128) * 256);
        case 16:
            return static_cast<std::int16_t>(U16(p));
        case 24:
            // Keeps the upper two of three bytes: 56 34 12, which is 0x123456, becomes 0x1234.
            return static_cast<std::int16_t>(p[1] | (p[2] << 8));
        default:
            return static_cast<std::int16_t>(U16(p + 2));
    }
}

}  // namespace

bool WavReader::Read(const std::vector<std::uint8_t>& bytes, AudioClip& clip, std::string& error) {
    const std::size_t size = bytes.size();
    const std::uint8_t* b = bytes.data();
    // The length test comes first, since the comparisons read up to byte 12. The size stored at
    // offset 4 is not consulted; the real byte count rules.
    if (size < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0) {
        error = "not a WAV file (no RIFF/WAVE header)";
        return false;
    }
    bool haveFormat = false;
    std::uint16_t format = 0, channels = 0, blockAlign = 0, bits = 0;
    std::uint32_t rate = 0;
    const std::uint8_t* data = nullptr;
    std::size_t dataSize = 0;
    std::size_t at = 12;
    // A chunk header takes 8 bytes, so fewer left over at the end are ignored.
    while (at + 8 <= size) {
        const std::uint8_t* id = b + at;
        const std::size_t chunkSize = U32(b + at + 4);
        const std::size_t body = at + 8;
        // Subtracting cannot wrap, because the loop condition keeps `body` within `size`; adding a
        // huge chunk size to `body` could, where size_t has 32 bits.
        if (chunkSize > size - body) {
            error = "chunk \"" + std::string(reinterpret_cast<const char*>(id), 4) + "\" runs past the end of the file";
            return false;
        }
        if (std::memcmp(id, "fmt ", 4) == 0) {
            if (chunkSize < 16) {
                error = "format chunk is too short";
                return false;
            }
            format = U16(b + body);
            channels = U16(b + body + 2);
            rate = U32(b + body + 4);
            blockAlign = U16(b + body + 12);
            bits = U16(b + body + 14);
            if (format == kFormatExtensible) {
                if (chunkSize < 40) {
                    error = "extensible format chunk is too short";
                    return false;
                }
                // The first two bytes of the sub-format, at offset 24, hold the same codes as the
                // plain field; the rest of it is not looked at.
                format = U16(b + body + 24);
            }
            haveFormat = true;
        } else if (std::memcmp(id, "data", 4) == 0) {
            // Points into `bytes`, without a copy. If there are several data chunks, the last one
            // counts.
            data = b + body;
            dataSize = chunkSize;
        }
        // Chunks start on even offsets.
        at = body + chunkSize + (chunkSize & 1u);
    }
    if (!haveFormat) {
        error = "no format chunk";
        return false;
    }
    if (!data) {
        error = "no data chunk";
        return false;
    }
    const bool pcm = format == kFormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool flt = format == kFormatFloat && (bits == 32 || bits == 64);
    if (!pcm && !flt) {
        error = "unsupported sample format " + std::to_string(format) + " with " + std::to_string(bits) + " bits";
        return false;
    }
    if (channels < 1 || channels > 16) {
        error = "unsupported channel count " + std::to_string(channels);
        return false;
    }
    if (rate < 1 || rate > 1000000) {
        error = "unsupported sample rate " + std::to_string(rate);
        return false;
    }
    const std::size_t bytesPerSample = bits / 8u;
    // Stereo 16-bit needs 2 * 2 = 4. With the checks above this also proves that blockAlign is not
    // zero, which the division below depends on.
    if (blockAlign != channels * bytesPerSample) {
        error = "block size " + std::to_string(blockAlign) + " does not match " + std::to_string(channels) +
                " channels of " + std::to_string(bits) + " bits";
        return false;
    }
    // A trailing partial frame (a writer cut short) is left out.
    const std::size_t frames = dataSize / blockAlign;
    // With 10 data bytes and blocks of 4 there are 2 frames, hence 4 stereo samples, and the last
    // 2 bytes go unread.
    std::vector<std::int16_t> samples(frames * channels);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = ConvertSample(data + i * bytesPerSample, format, bits);

    clip.sampleRate = static_cast<int>(rate);
    clip.channels = channels;
    clip.samples = std::move(samples);
    // Divided as double before narrowing: 2646 frames at 44100 per second last 0.06 seconds.
    clip.length = static_cast<float>(static_cast<double>(frames) / rate);
    return true;
}

// The size is asked for before anything is read, so the limit applies before the buffer is
// allocated. An empty file gets as far as Read, which refuses it for its missing header.
bool WavReader::ReadFile(const std::string& path, AudioClip& clip, std::string& error) {
    std::error_code ec;
    const std::uintmax_t fileSize = std::filesystem::file_size(path, ec);
    if (ec) {
        error = "cannot read " + path;
        return false;
    }
    if (fileSize > kMaxFileBytes) {
        error = "file is larger than " + std::to_string(kMaxFileBytes / (1024u * 1024u)) + " MB";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(fileSize));
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        error = "cannot read " + path;
        return false;
    }
    if (!Read(bytes, clip, error)) return false;
    // Set on success only, like the other fields of the clip.
    clip.sourceFile = path;
    return true;
}

}  // namespace Engine
