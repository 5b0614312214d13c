#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"

#include <memory>

namespace Engine {

/// A sound emitter on a scene object: plays clips once on top of each other, and can carry its
/// own clip that plays while the source is switched on.
///
/// Stored fields: `clip` (the own clip), `volume` (0 to 1, default 1), `loop` (the own clip
/// repeats, default true), `playOnAwake` (the own clip starts whenever the source becomes live,
/// default true) and `enabled` (default true). The source is live while `enabled` and its object
/// is shown; switching it off or hiding it stops the own clip, and becoming live again restarts
/// it when `playOnAwake` is set (the world's Audio system notices `enabled` changes at the end
/// of each frame). Requests on a source that is not live play nothing.
class AudioSource : public Component {
public:
    /// The source's own clip (null: none).
    std::shared_ptr<AudioClip> clip;
    /// Volume factor of everything the source plays.
    float volume = 1.0f;
    /// Whether the own clip repeats until stopped.
    bool loop = true;
    /// Whether the own clip starts whenever the source becomes live.
    bool playOnAwake = true;
    /// Whether the source is switched on.
    bool enabled = true;

    /// Plays `oneShot` once at `volume` × `volumeScale`, on top of anything playing; a null clip
    /// writes a warning line and plays nothing.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);
    /// Starts (or restarts) the own clip.
    void Play();
    /// Stops the own clip.
    void Stop();
    /// True while the own clip plays.
    bool IsPlaying() const;
    /// True while switched on and on a shown object.
    bool IsLive() const;

    /// Joins the world's Audio system and starts the own clip when `playOnAwake`.
    void OnEnable() override;
    /// Stops the own clip and leaves the Audio system.
    void OnDisable() override;

    /// Declares the stored fields.
    static void DeclareFields(Fields<AudioSource>& f) {
        f.Add("clip", &AudioSource::clip)
            .Add("volume", &AudioSource::volume)
            .Add("loop", &AudioSource::loop)
            .Add("playOnAwake", &AudioSource::playOnAwake)
            .Add("enabled", &AudioSource::enabled);
    }

private:
    friend class Audio;
    /// Voice playing the own clip (0: none).
    int voice = 0;
    /// Whether that voice loops.
    bool voiceLoops = false;
    /// Game time at which a non-looping own clip ends.
    double voiceEnd = 0.0;
    /// `enabled` as the Audio system last saw it.
    bool seenEnabled = true;
};

}  // namespace Engine
