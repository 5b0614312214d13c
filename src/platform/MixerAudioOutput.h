#pragma once

#include "engine/audio/AudioOutput.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

struct Mix_Chunk;

namespace Engine {

/// Plays the game's sounds on the sound device through SDL2_mixer.
///
/// Clips are converted once to the device's format and kept while the clip's samples stay the
/// same. One-shots take a free mixer channel each, so they play on top of each other; a voice
/// (an audio source's own clip) keeps its channel until stopped, looping when asked. When every
/// channel is busy a one-shot is dropped rather than cutting another sound off.
class MixerAudioOutput : public AudioOutput {
public:
    /// Opens the default sound device; null (and `error` set) when there is none, so the caller
    /// can go on silent. SDL's audio subsystem is initialised here.
    static std::unique_ptr<MixerAudioOutput> Open(std::string& error);
    ~MixerAudioOutput() override;
    MixerAudioOutput(const MixerAudioOutput&) = delete;
    MixerAudioOutput& operator=(const MixerAudioOutput&) = delete;

    /// Plays `clip` once at `volume`.
    void PlayOneShot(const AudioClip& clip, float volume, double time) override;
    /// Starts voice `id`.
    void StartVoice(int id, const AudioClip& clip, float volume, bool loop, double time) override;
    /// Stops voice `id`.
    void StopVoice(int id, double time) override;

private:
    struct Converted {
        const std::int16_t* samples = nullptr;
        std::size_t count = 0;
        std::unique_ptr<std::uint8_t[]> bytes;
        Mix_Chunk* chunk = nullptr;
    };
    struct Voice {
        int channel = -1;
        Mix_Chunk* chunk = nullptr;
    };

    MixerAudioOutput(int rate, std::uint16_t format, int channels);
    Mix_Chunk* ChunkFor(const AudioClip& clip);
    int Play(const AudioClip& clip, float volume, int loops);

    int deviceRate;
    std::uint16_t deviceFormat;
    int deviceChannels;
    std::map<const AudioClip*, Converted> chunks;
    std::map<int, Voice> voices;
};

}  // namespace Engine
