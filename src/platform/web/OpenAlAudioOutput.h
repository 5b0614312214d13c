#pragma once

#include "engine/audio/AudioOutput.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

/// Plays the game's sounds through OpenAL, which the browser build maps onto Web Audio.
///
/// Each clip becomes one OpenAL buffer (mono or stereo 16-bit; clips with more channels are
/// mixed down to mono), kept while the clip's samples stay the same. One-shots take a free
/// source from a fixed pool, so they play on top of each other; when every source is busy a
/// one-shot is dropped rather than cutting another sound off. A voice keeps its own source until
/// stopped, looping when asked.
///
/// Browsers start audio only after the player's first touch, click or key: the context resumes
/// then, and again when the page returns from the background (it is suspended while hidden).
/// While it is suspended one-shots are dropped, since a suspended context holds its clock and
/// would play them all at once when it resumes; a one-shot of the gesture that resumes it (the
/// resume is under way) is kept and heard. Voices keep their sources and start with the context.
class OpenAlAudioOutput : public AudioOutput {
public:
    /// Sources kept for one-shots.
    static constexpr int kOneShotSources = 24;

    /// Opens the default device; null (and `error` set) when there is none, so the caller can go
    /// on silent.
    static std::unique_ptr<OpenAlAudioOutput> Open(std::string& error);
    ~OpenAlAudioOutput() override;
    OpenAlAudioOutput(const OpenAlAudioOutput&) = delete;
    OpenAlAudioOutput& operator=(const OpenAlAudioOutput&) = delete;

    /// Plays `clip` once at `volume`.
    void PlayOneShot(const AudioClip& clip, float volume, double time) override;
    /// Starts voice `id`.
    void StartVoice(int id, const AudioClip& clip, float volume, bool loop, double time) override;
    /// Stops voice `id`.
    void StopVoice(int id, double time) override;
    /// The page's audio context: "running", "resuming", "suspended" or "none" (not opened).
    static std::string PageState();
    /// Sounds started on a source so far (one-shots and voices).
    std::size_t Started() const { return started; }

private:
    struct Buffer {
        const std::int16_t* samples = nullptr;
        std::size_t count = 0;
        unsigned name = 0;
    };

    OpenAlAudioOutput(void* device, void* context);
    unsigned BufferFor(const AudioClip& clip);
    void Forget(unsigned buffer);
    static bool Playing(unsigned source);
    /// True when a one-shot played now is heard now (the context runs or is resuming).
    static bool Heard();

    void* device;
    void* context;
    std::vector<unsigned> oneShots;
    std::map<int, unsigned> voices;
    std::map<const AudioClip*, Buffer> buffers;
    std::size_t started = 0;
};

}  // namespace Engine
