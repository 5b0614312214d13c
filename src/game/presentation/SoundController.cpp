#include "game/presentation/SoundController.h"

#include "engine/tween/Tweens.h"

namespace Lumo::Scripts {

Engine::Ref<SoundController> SoundController::Instance;

void SoundController::Awake() { Instance = this; }

void SoundController::PlayOneShot(const std::shared_ptr<Engine::AudioClip>& clip) { audioSource->PlayOneShot(clip); }

void SoundController::PlayOneShot(const std::shared_ptr<Engine::AudioClip>& clip, float volume) {
    audioSource->PlayOneShot(clip, volume);
}

void SoundController::PlayFullSound() {
    if (isFullSoundPlaying) return;
    PlayOneShot(full);
    // Without a clip nothing plays (the source has said so), so there is nothing to wait for.
    if (!full) return;
    isFullSoundPlaying = true;
    Engine::Tweens::Of(*this).DelayedCall(
        full->length, [this] { isFullSoundPlaying = false; }, this);
}

}  // namespace Lumo::Scripts
