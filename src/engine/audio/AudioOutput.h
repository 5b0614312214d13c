#pragma once

namespace Engine {

class AudioClip;

/// Where the game's sounds go: a sound device, nothing, or a recording for tests.
///
/// The Audio system calls it; game code never does. A one-shot plays the clip once on top of
/// anything else. A voice is an audio source's own clip: started with an id chosen by the Audio
/// system, it loops until stopped when `loop` is set, and otherwise ends by itself after the
/// clip's length (stopping it earlier cuts it off). `time` is the world's game time of the call.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    /// Plays `clip` once at `volume` (0 to 1).
    virtual void PlayOneShot(const AudioClip& clip, float volume, double time) = 0;
    /// Starts voice `id` playing `clip` at `volume`, looping when `loop`.
    virtual void StartVoice(int id, const AudioClip& clip, float volume, bool loop, double time) = 0;
    /// Stops voice `id` (nothing when it already ended).
    virtual void StopVoice(int id, double time) = 0;
};

}  // namespace Engine
