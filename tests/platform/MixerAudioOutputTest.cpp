/*
 * Checks the SDL_mixer sound output by counting the channels SDL_mixer reports as playing, not by
 * listening. The fixture opens a fresh output for each of its tests, and Tone supplies generated
 * samples, so no sound file is loaded. The last test stands outside the fixture, because it needs
 * an opening that fails and so sets the driver itself.
 */
#include "platform/MixerAudioOutput.h"

#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// The sample count follows from length times rate, with one equal value per channel in each frame:
// 0.5 s at 44100 Hz in stereo gives 22050 frames and 44100 samples.
Engine::AudioClip Tone(float seconds, int rate = 22050, int channels = 1) {
    Engine::AudioClip clip;
    clip.name = "tone";
    clip.sampleRate = rate;
    clip.channels = channels;
    const int frames = static_cast<int>(seconds * rate);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            clip.samples.push_back(static_cast<std::int16_t>(8000.0 * std::sin(i * 0.05)));
    clip.length = seconds;
    return clip;
}

/// Plays on SDL's dummy driver, a device that accepts sound and plays it nowhere, so the tests need
/// no sound card even when the binary is run by hand (an SDL_AUDIODRIVER in the environment wins).
class MixerAudioOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        std::string error;
        output = Engine::MixerAudioOutput::Open(error);
        ASSERT_NE(output, nullptr) << error;
    }
    void TearDown() override {
        // The output goes first, while SDL is still up; SDL_Quit would otherwise shut the audio
        // down under it.
        output.reset();
        SDL_Quit();
    }
    std::unique_ptr<Engine::MixerAudioOutput> output;
};

TEST_F(MixerAudioOutputTest, OneShotsPlayOnTopOfEachOther) {
    Engine::AudioClip clip = Tone(2.0f);
    output->PlayOneShot(clip, 1.0f, 0.0);
    output->PlayOneShot(clip, 0.5f, 0.0);
    EXPECT_EQ(Mix_Playing(-1), 2);
}

TEST_F(MixerAudioOutputTest, AVoiceLoopsUntilStoppedAndStopsOnlyItself) {
    Engine::AudioClip loop = Tone(0.5f, 44100, 2), shot = Tone(2.0f);
    output->StartVoice(7, loop, 0.8f, true, 0.0);
    output->PlayOneShot(shot, 1.0f, 0.0);
    EXPECT_EQ(Mix_Playing(-1), 2);
    output->StopVoice(7, 0.1);
    EXPECT_EQ(Mix_Playing(-1), 1);
    // Stopping voice 7 again, or a voice 99 that was never started, must leave the one-shot
    // playing.
    output->StopVoice(7, 0.2);
    output->StopVoice(99, 0.2);
    EXPECT_EQ(Mix_Playing(-1), 1);
}

TEST_F(MixerAudioOutputTest, ASilentClipPlaysNothing) {
    Engine::AudioClip silent;
    silent.length = 1.0f;
    output->PlayOneShot(silent, 1.0f, 0.0);
    output->StartVoice(1, silent, 1.0f, true, 0.0);
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST(MixerAudioOutputOpenTest, NoDeviceGivesNoOutputAndAReason) {
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    // Copied because setenv may invalidate the pointer getenv returned.
    std::string saved = previous ? previous : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::string error;
    auto output = Engine::MixerAudioOutput::Open(error);
    EXPECT_EQ(output, nullptr);
    EXPECT_NE(error.find("no sound"), std::string::npos) << error;
    if (previous)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    SDL_Quit();
}

}  // namespace
