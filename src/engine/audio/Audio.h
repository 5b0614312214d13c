#pragma once

#include "engine/audio/AudioOutput.h"
#include "engine/scene/FrameSystem.h"
#include "engine/scene/Ref.h"

#include <memory>
#include <vector>

namespace Engine {

class AudioClip;
class AudioSource;
class World;

/// The world's sound service: holds the audio output and keeps the sources' own clips in step
/// with their on/off state.
///
/// Every world starts with a NullAudioOutput; a sound device (or a RecordingAudioOutput in tests
/// and the headless driver) is attached with SetOutput. Runs at the end of the Contacts phase:
/// a source whose `enabled` flag went off during the frame stops its own clip, one that came on
/// restarts it when `playOnAwake` is set, and a non-looping own clip that has run its length
/// stops counting as playing. Volumes passed to the output are clamped to [0, 1].
///
/// Muted, the output hears nothing at all: one-shots are dropped, own clips that start keep
/// their bookkeeping (they count as playing and end as usual) but reach no output, and the ones
/// already playing are stopped at once. Unmuting starts the looping own clips that are still
/// playing again; a one-shot or a non-looping clip that fell into the muted stretch stays unheard.
///
/// A pending clip (AudioClip::pending, its samples still on their way) reaches no output either,
/// with the same bookkeeping, until Arrived.
class Audio : public FrameSystem {
public:
    /// Creates the system for `world` with a silent output.
    explicit Audio(World& world);
    ~Audio() override;

    /// Follows `enabled` changes and ends finished own clips.
    void Process(double dt) override;
    /// Until the earliest own clip that does not loop ends (0 while a source's switch is unseen).
    double QuietFor() const override;

    /// Replaces the output (null: silence); looping own clips playing now go on on the new one,
    /// others are cut off.
    void SetOutput(std::unique_ptr<AudioOutput> output);
    /// The current output.
    AudioOutput& Output() const { return *output; }
    /// Silences (true) or restores (false) everything the world plays.
    void SetMuted(bool value);
    /// Whether everything is silenced.
    bool Muted() const { return muted; }

    /// `clip` was pending and has its samples now (SoundPackage): the looping own clips playing it
    /// start on the output, unless muted. A one-shot or a non-looping clip played while it was
    /// pending stays unheard.
    void Arrived(const AudioClip& clip);

    /// Plays `clip` once at `volume` for `source` (called by AudioSource).
    void PlayOneShot(AudioSource& source, const AudioClip& clip, float volume);
    /// Starts `source`'s own clip (called by AudioSource).
    void StartOwnClip(AudioSource& source);
    /// Stops `source`'s own clip (called by AudioSource).
    void StopOwnClip(AudioSource& source);
    /// Adds a live source (called by AudioSource).
    void Join(AudioSource& source);
    /// Removes a source (called by AudioSource).
    void Leave(AudioSource& source);

private:
    /// Whether `clip` played now reaches the output: not muted, and its samples are there.
    bool Heard(const AudioClip* clip) const;

    World& world;
    std::unique_ptr<AudioOutput> output;
    std::vector<Ref<AudioSource>> sources;
    int nextVoice = 1;
    bool muted = false;
};

}  // namespace Engine
