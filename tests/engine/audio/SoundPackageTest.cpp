/*
 * Tests sounds that arrive after the game has started: clips are first known only from a table of
 * sizes and lengths, and get their samples when the package's bytes come in. The fixture builds a
 * small package in a temporary folder, loads a scene with one looping source and one for
 * one-shots, and keeps the bytes so that a test can damage them before unpacking. Until its
 * samples arrive a clip is pending: sources keep its timing, but nothing reaches the recording
 * output. Unpacking in one go and filling clip by clip are both covered, as are muting and broken
 * input.
 */
#include "engine/audio/SoundPackage.h"

#include "engine/assets/AssetStore.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioOutput.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using Bytes = std::vector<std::uint8_t>;
using Engine::AudioEventKind;

constexpr double Frame = 1.0 / 120.0;

// A mono 16-bit WAV file of `frames` frames at 8000 Hz.
Bytes Wav(std::uint32_t frames) {
    Bytes b;
    // Writes the lowest `bytes` bytes of a value with the least significant first, as WAV
    // requires: 8000 is 0x1F40 and becomes 40 1F 00 00.
    auto put = [&b](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto tag = [&b](const char* t) { b.insert(b.end(), t, t + 4); };
    tag("RIFF");
    // The RIFF size leaves out its own 8 bytes: a 44-byte header plus data, less 8. For 2000
    // frames that is 36 + 4000 = 4036.
    put(36 + frames * 2, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    // Format 1 is plain PCM, followed by one channel, the rate, 16000 bytes per second, 2 bytes
    // per frame and 16 bits per sample.
    put(1, 2);
    put(1, 2);
    put(8000, 4);
    put(16000, 4);
    put(2, 2);
    put(16, 2);
    tag("data");
    put(frames * 2, 4);
    // A rising ramp whose values wrap, since only the low 16 bits are written.
    for (std::uint32_t i = 0; i < frames; ++i) put(i * 37u, 2);
    return b;
}

/// An assets folder whose sounds are still in their package, as the browser build starts: the
/// package's table in sounds/, the WAV files only in the package's bytes, and a scene with a
/// sound controller (one-shots) and a vehicle whose engine loops while it is shown.
class SoundPackageTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetEcho(false);
        std::string pattern = (std::filesystem::temp_directory_path() / "lumo-sounds-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        std::filesystem::create_directories(root + "/sounds");
        nlohmann::json table = nlohmann::json::object();
        for (const auto& [name, frames] : {std::pair{"engine", 16000u}, {"tap", 2000u}, {"win", 4000u}}) {
            // The files lie end to end, and each offset is the package's size before its file is
            // added: engine at 0 with 32044 bytes, tap at 32044 with 4044, and win at 36088 with
            // 8044, 44132 in all.
            const Bytes wav = Wav(frames);
            table[name] = {
                {"at", package.size()}, {"bytes", wav.size()}, {"rate", 8000}, {"channels", 1}, {"frames", frames}};
            package.insert(package.end(), wav.begin(), wav.end());
        }
        std::ofstream(root + "/sounds/package.json") << nlohmann::json{{"size", package.size()}, {"sounds", table}};
        std::ofstream(root + "/scene.json") << R"({"format": "lumopark-scene", "version": 1, "name": "sounds",
          "objects": [
            {"name": "SoundController", "components": [{"type": "AudioSource", "playOnAwake": false}]},
            {"name": "Vehicle", "components": [{"type": "AudioSource", "clip": {"asset": "sound/engine"}}]}]})";

        // Built here and not as a plain member, because its root folder is known only once the
        // temporary folder exists.
        world = std::make_unique<Engine::World>(Engine::WorldOptions{root, ""});
        auto output = std::make_unique<Engine::RecordingAudioOutput>();
        recording = output.get();
        world->System<Engine::Audio>().SetOutput(std::move(output));
        // The log is shared by the whole program, so tests compare against this count instead of
        // expecting an empty log.
        logged = Engine::Log::Count();
        const auto errors = world->LoadSceneFileNow(root + "/scene.json");
        ASSERT_TRUE(errors.empty()) << errors.front();
        controller = world->Find("SoundController")->GetComponent<Engine::AudioSource>();
        vehicle = world->Find("Vehicle")->GetComponent<Engine::AudioSource>();
        // Loads tap before any package arrives, so it is a waiting clip; win is deliberately left
        // unloaded for the tests that need such a sound.
        tap = world->Assets().Get<Engine::AudioClip>("sound/tap");
        ASSERT_TRUE(controller && vehicle && tap);
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    std::size_t Count(AudioEventKind kind) const {
        std::size_t n = 0;
        for (const auto& e : recording->Events()) n += e.kind == kind ? 1 : 0;
        return n;
    }
    // Passes the package's current bytes, so whatever a test changed in them beforehand takes
    // effect.
    bool Unpack(std::string& error) {
        return Engine::SoundPackage::Unpack(package.data(), package.size(), *world, error);
    }

    std::string root;
    Bytes package;
    std::unique_ptr<Engine::World> world;
    Engine::RecordingAudioOutput* recording = nullptr;
    Engine::AudioSource* controller = nullptr;
    Engine::AudioSource* vehicle = nullptr;
    std::shared_ptr<Engine::AudioClip> tap;
    std::size_t logged = 0;
};

TEST_F(SoundPackageTest, SoundsOnTheirWayKeepTheirTimingsAndAreHeardOnceTheyArrive) {
    // Before: the clips know their lengths, the engine counts as playing, nothing reaches the output.
    world->Process(Frame);
    EXPECT_TRUE(tap->pending);
    EXPECT_TRUE(tap->samples.empty());
    // There are no samples yet, so the length comes from the table: 2000 frames / 8000 per second
    // = 0.25 s.
    EXPECT_FLOAT_EQ(tap->length, 0.25f);
    EXPECT_TRUE(vehicle->IsPlaying());
    controller->PlayOneShot(tap);
    EXPECT_TRUE(recording->Events().empty());

    std::string error;
    ASSERT_TRUE(Unpack(error)) << error;
    // After: the looping engine starts where it is, the next tap is heard with its samples.
    EXPECT_FALSE(tap->pending);
    EXPECT_EQ(tap->samples.size(), 2000u);
    EXPECT_FLOAT_EQ(tap->length, 0.25f);
    ASSERT_EQ(Count(AudioEventKind::VoiceStart), 1u);
    // The first event of all: neither the loop nor the tap played while pending was recorded
    // earlier.
    EXPECT_EQ(recording->Events()[0].clip, "engine");
    EXPECT_TRUE(recording->Events()[0].loop);
    controller->PlayOneShot(tap);
    EXPECT_EQ(Count(AudioEventKind::OneShot), 1u) << "the tap played while it was on its way stays unheard";
    // Only the sounds no clip was loaded for get files; a sound first asked for after the package
    // came is read from the file it was written to.
    EXPECT_FALSE(std::filesystem::exists(root + "/sounds/tap.wav"));
    EXPECT_FALSE(std::filesystem::exists(root + "/sounds/engine.wav"));
    auto win = world->Assets().Get<Engine::AudioClip>("sound/win", &error);
    ASSERT_TRUE(win) << error;
    EXPECT_FALSE(win->pending);
    EXPECT_EQ(win->samples.size(), 4000u);
    vehicle->Stop();
    EXPECT_EQ(Count(AudioEventKind::VoiceStop), 1u);
    EXPECT_EQ(Engine::Log::Count(), logged) << "nothing to report on the way";
}

TEST_F(SoundPackageTest, TakenPackageFillsOneClipAtATime) {
    // The vehicle's source already uses this clip, and asking the store for it gives the test a
    // handle to watch it being filled.
    auto engine = world->Assets().Get<Engine::AudioClip>("sound/engine");
    Engine::SoundPackage arriving;
    std::string error;
    ASSERT_TRUE(arriving.Take(package.data(), package.size(), *world, error)) << error;
    package.assign(package.size(), 0);  // a copy was taken
    EXPECT_TRUE(engine->pending && tap->pending) << "taking fills nothing yet";
    // The loaded clips, engine and tap, in the order of their names; the engine loop starts with its samples.
    ASSERT_TRUE(arriving.FillNext(*world));
    EXPECT_FALSE(engine->pending);
    EXPECT_TRUE(tap->pending);
    EXPECT_EQ(Count(AudioEventKind::VoiceStart), 1u);
    ASSERT_TRUE(arriving.FillNext(*world));
    EXPECT_FALSE(tap->pending);
    EXPECT_EQ(tap->samples.size(), 2000u);
    // The package also holds win, but no clip of it is loaded, so two fills are all there is to
    // do.
    EXPECT_FALSE(arriving.FillNext(*world)) << "every loaded clip is filled";
    EXPECT_EQ(Engine::Log::Count(), logged);
}

TEST_F(SoundPackageTest, AMutedGameStaysSilentWhenTheSoundsArriveAndHearsThemWhenUnmuted) {
    world->System<Engine::Audio>().SetMuted(true);
    world->System<Engine::Audio>().SetMuted(false);
    // Leaves the game muted, so the arriving samples must not start the loop; the start comes with
    // the unmuting further down.
    world->System<Engine::Audio>().SetMuted(true);
    EXPECT_TRUE(recording->Events().empty()) << "muting and unmuting pending clips reaches no output";
    std::string error;
    ASSERT_TRUE(Unpack(error)) << error;
    EXPECT_TRUE(recording->Events().empty());
    world->System<Engine::Audio>().SetMuted(false);
    EXPECT_EQ(Count(AudioEventKind::VoiceStart), 1u);
}

TEST_F(SoundPackageTest, BytesThatAreNotThePackageLeaveTheClipsWaiting) {
    std::string error;
    package.pop_back();
    // One byte short of the size in the table. The mismatch is found before any clip is filled or
    // any file written, as the checks on tap show.
    EXPECT_FALSE(Unpack(error));
    EXPECT_NE(error.find("the sound package has"), std::string::npos) << error;
    package.push_back(0);
    EXPECT_TRUE(tap->pending);
    EXPECT_FALSE(std::filesystem::exists(root + "/sounds/tap.wav"));
    // A sound inside a package that is not a WAV file stays silent, said once; the others arrive.
    const std::size_t tapAt = 16000u * 2 + 44u;
    // Overwrites the tag at the start of tap's WAV file, just behind engine's 32044 bytes. The
    // total size stays right, so the package is accepted and only this sound fails.
    std::memcpy(package.data() + tapAt, "JUNK", 4);
    // Still counts as success: one unreadable sound is logged but does not fail the package.
    ASSERT_TRUE(Unpack(error)) << error;
    EXPECT_TRUE(tap->pending);
    EXPECT_EQ(Engine::Log::Count(), logged + 1);
    EXPECT_EQ(Count(AudioEventKind::VoiceStart), 1u);
    controller->PlayOneShot(tap);
    EXPECT_EQ(Count(AudioEventKind::OneShot), 0u);
}

TEST_F(SoundPackageTest, AStoreThatReadItsTablesAheadLoadsTheSameClips) {
    for (bool ahead : {false, true}) {
        SCOPED_TRACE(ahead);
        // A new world has an empty store, so neither round can profit from clips loaded by the
        // fixture or by the other round.
        Engine::World fresh(Engine::WorldOptions{root, ""});
        if (ahead) fresh.Assets().ReadAhead();
        auto clip = fresh.Assets().Get<Engine::AudioClip>("sound/win");
        ASSERT_TRUE(clip);
        EXPECT_TRUE(clip->pending);
        EXPECT_EQ(clip->sampleRate, 8000);
        // 4000 frames at 8000 per second. No package is unpacked here, so this too comes from the
        // table alone.
        EXPECT_FLOAT_EQ(clip->length, 0.5f);
        EXPECT_FALSE(fresh.Assets().Get<Engine::AudioClip>("sound/missing"));
    }
}

TEST_F(SoundPackageTest, ASoundNeitherInAFileNorInThePackageIsNotFound) {
    std::string error;
    EXPECT_FALSE(world->Assets().Get<Engine::AudioClip>("sound/missing", &error));
    EXPECT_NE(error.find("not found"), std::string::npos) << error;
    // Three tables that must be refused: text that is not JSON, a sound whose bytes 8 to 12 run
    // past the package's size of 10, and a sample rate of zero, which gives no usable length.
    for (const char* table : {"{oops", R"({"size": 10, "sounds": {"tap": {"at": 8, "bytes": 4, "rate": 8000,
                                "channels": 1, "frames": 2}}})",
                              R"({"size": 10, "sounds": {"tap": {"at": 0, "bytes": 4, "rate": 0, "channels": 1,
                                "frames": 2}}})"}) {
        std::ofstream(root + "/sounds/package.json") << table;
        Engine::SoundPackage read;
        EXPECT_FALSE(read.Read(root + "/sounds", error)) << table;
        EXPECT_FALSE(error.empty()) << table;
    }
}

}  // namespace
