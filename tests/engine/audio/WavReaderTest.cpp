/*
 * Builds WAV files byte by byte in memory and checks what the reader makes of them. Wav assembles
 * a whole file from the Put helpers, and the tests either pass it straight to the reader or damage
 * its bytes first. Successful reads are judged by the clip's 16-bit samples, and refusals by a
 * phrase in the error text. The last test goes through the asset store instead, with real files in
 * a temporary folder and with an inline description.
 */
#include "engine/audio/WavReader.h"

#include "engine/assets/AssetStore.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/World.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Low byte first, as WAV stores numbers: 0x1234 becomes 34 12.
void Put16(Bytes& b, std::uint16_t v) {
    b.push_back(v & 0xFF);
    b.push_back(v >> 8);
}

void Put32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back((v >> (8 * i)) & 0xFF);
}

// Copies exactly four characters and no terminator, so a tag must have four; that is why "fmt "
// carries a space.
void PutTag(Bytes& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

// A WAV file with an unknown chunk before the format, as some editors write.
Bytes Wav(std::uint16_t format, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits, const Bytes& data) {
    Bytes b;
    PutTag(b, "RIFF");
    // Placeholder for the file size, overwritten at offset 4 once the length is known.
    Put32(b, 0);
    PutTag(b, "WAVE");
    PutTag(b, "LIST");
    Put32(b, 3);
    // The chunk declares 3 bytes but takes 4, because chunks start at even offsets and the pad
    // byte is not counted. A reader that skipped only 3 would look for the next tag one byte
    // early.
    b.insert(b.end(), {'a', 'b', 'c', 0});  // odd size, padded
    PutTag(b, "fmt ");
    Put32(b, 16);
    Put16(b, format);
    Put16(b, channels);
    Put32(b, rate);
    Put32(b, rate * channels * bits / 8);
    // Bytes per frame over all channels: 2 channels of 16 bits give 4.
    Put16(b, channels * bits / 8);
    Put16(b, bits);
    PutTag(b, "data");
    Put32(b, static_cast<std::uint32_t>(data.size()));
    // No pad byte follows odd data, so the 8-bit case below, with 3 bytes, also needs the reader
    // to accept a file that ends there.
    b.insert(b.end(), data.begin(), data.end());
    // The RIFF size leaves out its own tag and size field, hence the 8.
    const std::uint32_t riff = static_cast<std::uint32_t>(b.size() - 8);
    std::memcpy(b.data() + 4, &riff, 4);
    return b;
}

TEST(WavReader, ReadsSixteenBitStereo) {
    Bytes data;
    // Six samples over two channels make three frames. The cast keeps the bit pattern, so -100 is
    // written as 0xFF9C.
    for (std::int16_t s : {100, -100, 32767, -32768, 0, 1}) Put16(data, static_cast<std::uint16_t>(s));
    Engine::AudioClip clip;
    std::string error;
    ASSERT_TRUE(Engine::WavReader::Read(Wav(1, 2, 8000, 16, data), clip, error)) << error;
    EXPECT_EQ(clip.channels, 2);
    EXPECT_EQ(clip.sampleRate, 8000);
    EXPECT_EQ(clip.FrameCount(), 3u);
    EXPECT_EQ(clip.samples, (std::vector<std::int16_t>{100, -100, 32767, -32768, 0, 1}));
    EXPECT_FLOAT_EQ(clip.length, 3.0f / 8000.0f);
}

TEST(WavReader, ConvertsOtherSampleFormatsToSixteenBits) {
    struct Case {
        const char* what;
        std::uint16_t format;
        std::uint16_t bits;
        Bytes data;
        std::vector<std::int16_t> expected;
    };
    Bytes floats;
    for (float f : {0.5f, -1.0f, 2.0f}) {
        std::uint32_t raw;
        // Copies the bits of the float; a plain conversion would turn 0.5 into 0.
        std::memcpy(&raw, &f, 4);
        Put32(floats, raw);
    }
    // 8-bit samples are centred on 128, so 255 gives (255 - 128) * 256 = 32512. Wider integers
    // keep their top 16 bits: 0x123400 becomes 0x1234. Floats are limited to -1..1 and scaled by
    // 32767, so 0.5 gives 16383.5, rounded to 16384, and -1 gives -32767 rather than -32768.
    const Case cases[] = {
        {"8-bit unsigned", 1, 8, {128, 255, 0}, {0, 127 * 256, -32768}},
        {"24-bit", 1, 24, {0x00, 0x34, 0x12, 0xFF, 0xFF, 0xFF}, {0x1234, -1}},
        {"32-bit", 1, 32, {0, 0, 0x34, 0x12}, {0x1234}},
        {"32-bit float, clipped", 3, 32, floats, {16384, -32767, 32767}},
    };
    for (const Case& c : cases) {
        Engine::AudioClip clip;
        std::string error;
        ASSERT_TRUE(Engine::WavReader::Read(Wav(c.format, 1, 44100, c.bits, c.data), clip, error)) << c.what << error;
        EXPECT_EQ(clip.samples, c.expected) << c.what;
    }
}

TEST(WavReader, RefusesDamagedFilesWithAReason) {
    Bytes data(8, 0);
    Bytes truncated = Wav(1, 1, 8000, 16, data);
    // The data chunk still declares 8 bytes, but only 5 are left.
    truncated.resize(truncated.size() - 3);
    Bytes noData = Wav(1, 1, 8000, 16, {});
    // With empty data the last 8 bytes are the data chunk's tag and size, so cutting them removes
    // the whole chunk.
    noData.resize(noData.size() - 8);
    Bytes badAlign = Wav(1, 2, 8000, 16, data);
    // 12 bytes of RIFF header, 8 + 4 of LIST chunk, 8 of format header and 12 into its body make
    // offset 44. The value there was 4.
    badAlign[12 + 8 + 4 + 8 + 12] = 3;  // block size of the format chunk

    struct Case {
        Bytes bytes;
        const char* reason;
    };
    const Case cases[] = {
        {{'n', 'o', 'p', 'e'}, "not a WAV file"},
        {truncated, "runs past the end"},
        {noData, "no data chunk"},
        {Wav(2, 1, 8000, 4, data), "unsupported sample format"},
        {Wav(1, 0, 8000, 16, data), "channel count"},
        {Wav(1, 1, 0, 16, data), "sample rate"},
        {badAlign, "block size"},
    };
    for (const Case& c : cases) {
        Engine::AudioClip clip;
        std::string error;
        EXPECT_FALSE(Engine::WavReader::Read(c.bytes, clip, error)) << c.reason;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(WavReader, ALeftoverPartialFrameIsDropped) {
    Engine::AudioClip clip;
    std::string error;
    // A frame takes 4 bytes here, so 10 bytes hold two frames and 2 spare bytes.
    ASSERT_TRUE(Engine::WavReader::Read(Wav(1, 2, 8000, 16, Bytes(10, 0)), clip, error)) << error;
    EXPECT_EQ(clip.FrameCount(), 2u);
}

TEST(AudioClipAsset, LoadsFromTheSoundsFolderAndInline) {
    const std::filesystem::path root = std::filesystem::path(::testing::TempDir()) / "audio-assets";
    std::filesystem::create_directories(root / "sounds");
    Bytes data;
    for (int i = 0; i < 4000; ++i) Put16(data, 0);
    const Bytes wav = Wav(1, 1, 8000, 16, data);
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // store opens it.
    std::ofstream(root / "sounds" / "tap.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    std::ofstream(root / "sounds" / "broken.wav") << "RIFF";

    Engine::World world({root.string(), ""});
    std::string error;
    auto clip = world.Assets().Get<Engine::AudioClip>("sound/tap", &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->name, "tap");
    // 4000 mono samples at 8000 per second last half a second.
    EXPECT_FLOAT_EQ(clip->length, 0.5f);
    EXPECT_FALSE(world.Assets().Get<Engine::AudioClip>("sound/broken", &error));
    EXPECT_NE(error.find("broken.wav"), std::string::npos) << error;

    auto silent = world.Assets().Inline<Engine::AudioClip>({{"length", 1.5}}, &error);
    ASSERT_TRUE(silent) << error;
    EXPECT_FLOAT_EQ(silent->length, 1.5f);
    EXPECT_FALSE(world.Assets().Inline<Engine::AudioClip>({{"length", -1}}, &error));
}

}  // namespace
