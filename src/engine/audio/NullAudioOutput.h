#pragma once

#include "engine/audio/AudioOutput.h"

namespace Engine {

/// An output that plays nothing: the default of every world until a sound device is attached.
class NullAudioOutput : public AudioOutput {
public:
    /// Drops the sound.
    void PlayOneShot(const AudioClip&, float, double) override {}
    /// Drops the voice.
    void StartVoice(int, const AudioClip&, float, bool, double) override {}
    /// Nothing to stop.
    void StopVoice(int, double) override {}
};

}  // namespace Engine
