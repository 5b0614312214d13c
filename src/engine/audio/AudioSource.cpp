/*
 * Checks a source's requests and hands them to the world's Audio system, which owns the output and
 * sets the voice fields read here. Without that system, requests do nothing.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/Audio.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace Engine {

bool AudioSource::IsLive() const { return enabled && gameObject && gameObject->ActiveInHierarchy(); }

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) {
        Log::Warning("PlayOneShot without a clip on " + Describe());
        return;
    }
    if (!IsLive()) return;
    // The product may exceed 1, as 0.8 × 1.5 = 1.2 does; Audio clamps it.
    if (Audio* audio = GetWorld().GetSystem<Audio>()) audio->PlayOneShot(*this, *oneShot, volume * volumeScale);
}

void AudioSource::Play() {
    if (!clip || !IsLive()) return;
    if (Audio* audio = GetWorld().GetSystem<Audio>()) audio->StartOwnClip(*this);
}

// Liveness is not asked for, since a source just switched off or hidden must still be able to stop
// its voice.
void AudioSource::Stop() {
    if (voice == 0) return;
    if (Audio* audio = GetWorld().GetSystem<Audio>()) audio->StopOwnClip(*this);
}

bool AudioSource::IsPlaying() const {
    if (voice == 0) return false;
    return voiceLoops || GetWorld().Time() < voiceEnd;
}

void AudioSource::OnEnable() {
    Audio* audio = GetWorld().GetSystem<Audio>();
    if (!audio) return;
    audio->Join(*this);
    // Recording the flag now keeps the next Process from taking it for a change and starting the
    // clip a second time.
    seenEnabled = enabled;
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Audio* audio = GetWorld().GetSystem<Audio>();
    if (!audio) return;
    // Stopping comes before leaving; a looping voice left running would no longer be reached by
    // Process, SetMuted or SetOutput.
    Stop();
    audio->Leave(*this);
}

}  // namespace Engine
